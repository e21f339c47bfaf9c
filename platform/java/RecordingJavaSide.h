#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/JavaSide.h"

namespace java {

// One call that reached the Java side, with copies of its arguments.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<JavaArgument> arguments;
};

// Computes the answer to one call from its arguments. It may call into the core, and so into
// this side again, before it returns; that is how list answers arrive inside their request.
using JavaHandler = std::function<JavaResult(std::span<const JavaArgument> arguments)>;

// An in-process Java side for tests and the host: it records every call and answers from a
// table keyed by method name and signature. A call with no answer in the table, or whose
// arguments do not fit its signature, gives the default and is also recorded as missing.
// Both records keep the latest calls only (platform/CallRecord.h).
class RecordingJavaSide : public JavaSide {
public:
    JavaResult callStatic(std::string_view classPath, std::string_view method,
                          std::string_view signature,
                          std::span<const JavaArgument> arguments) override;

    // An answer replaces any earlier one for the same method and signature; an empty handler
    // removes it.
    void setAnswer(std::string_view method, std::string_view signature, JavaResult result);
    void setHandler(std::string_view method, std::string_view signature, JavaHandler handler);

    // The calls, in the order they began (an outer call before the calls its handler made).
    const std::vector<JavaCall>& getCalls() const { return calls; }
    const std::vector<JavaCall>& getMissingCalls() const { return missingCalls; }
    void clearCalls();

private:
    std::map<std::pair<std::string, std::string>, JavaHandler> answers;
    std::vector<JavaCall> calls;
    std::vector<JavaCall> missingCalls;
};

}  // namespace java
