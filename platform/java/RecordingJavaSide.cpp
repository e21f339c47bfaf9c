/*
 * Records each call before answering it, then runs the handler stored for its method and
 * signature. Fixed answers are stored as handlers that return a copy of their result, so
 * callStatic treats both kinds alike. The class path is recorded but plays no part in the lookup,
 * so two classes with the same method and signature share an answer.
 */
#include "platform/java/RecordingJavaSide.h"

#include <utility>

#include "platform/CallRecord.h"

namespace java {

JavaResult RecordingJavaSide::callStatic(std::string_view classPath, std::string_view method,
                                         std::string_view signature,
                                         std::span<const JavaArgument> arguments) {
    JavaCall call{std::string(classPath), std::string(method), std::string(signature),
                  std::vector<JavaArgument>(arguments.begin(), arguments.end())};
    const auto answer = answers.find(std::make_pair(call.method, call.signature));
    const bool isAnswered = answer != answers.end() && canCall(signature, arguments);
    if (!isAnswered) {
        // Passed as a copy, because the same call is moved into the full record next.
        platform::addToCallRecord(missingCalls, call);
    }
    platform::addToCallRecord(calls, std::move(call));
    if (!isAnswered) {
        return getDefaultResult(signature);
    }
    // A copy, because the handler may replace or remove its own answer while it runs.
    const JavaHandler handler = answer->second;
    // The handler gets the caller's span, since the recorded copy has been moved away.
    return handler(arguments);
}

void RecordingJavaSide::setAnswer(std::string_view method, std::string_view signature,
                                  JavaResult result) {
    setHandler(method, signature,
               [result = std::move(result)](std::span<const JavaArgument>) { return result; });
}

void RecordingJavaSide::setHandler(std::string_view method, std::string_view signature,
                                   JavaHandler handler) {
    auto key = std::make_pair(std::string(method), std::string(signature));
    if (!handler) {
        answers.erase(key);
        return;
    }
    answers.insert_or_assign(std::move(key), std::move(handler));
}

void RecordingJavaSide::clearCalls() {
    calls.clear();
    missingCalls.clear();
}

}  // namespace java
