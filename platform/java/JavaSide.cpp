/*
 * Routes typed static calls to the one current JavaSide and holds the signature rules for them.
 * The calls that return a value go through callAs, which turns a missing side or a result of
 * another type into the default of the wanted type. canCall and getDefaultResult split the
 * signature in the same way and judge the return code by the same function, so they agree on which
 * return types exist. The current side is not owned and must stay alive while it is set.
 */
#include "platform/java/JavaSide.h"

#include <optional>
#include <utility>

namespace java {

namespace {

JavaSide* currentSide = nullptr;

template <typename T>
bool holds(const JavaArgument& argument) {
    return std::holds_alternative<T>(argument);
}

// Pairs a parameter's JNI code with the test for the variant alternative that carries it.
struct ParameterType {
    std::string_view code;
    bool (*isOfType)(const JavaArgument&);
};

// No code here is a prefix of another, so the order of the rows does not affect the prefix match
// in canCall.
constexpr ParameterType PARAMETER_TYPES[] = {
    {"Ljava/lang/String;", holds<std::string>},
    {"Z", holds<bool>},
    {"I", holds<int32_t>},
    {"J", holds<int64_t>},
    {"F", holds<float>},
    {"[Ljava/lang/String;", holds<std::vector<std::string>>},
};

// The parameter codes between the parentheses and the return code after them.
struct SignatureParts {
    std::string_view parameters;
    std::string_view result;
};

// For "(IZ)V" the closing parenthesis is at 3, which gives the parameters "IZ" and the result "V".
// Both are views into the caller's text.
std::optional<SignatureParts> splitSignature(std::string_view signature) {
    const size_t close = signature.find(')');
    if (signature.empty() || signature.front() != '(' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return SignatureParts{signature.substr(1, close - 1), signature.substr(close + 1)};
}

// The alternative held tells the return type and its value is the default. A code such as "J"
// gives nullopt: long is accepted as a parameter but not as a result.
std::optional<JavaResult> getResultOfCode(std::string_view code) {
    if (code == "V") {
        return JavaResult{};
    }
    if (code == "Z") {
        return JavaResult{false};
    }
    if (code == "I") {
        return JavaResult{int32_t{0}};
    }
    if (code == "F") {
        return JavaResult{0.0f};
    }
    if (code == "Ljava/lang/String;") {
        return JavaResult{std::string()};
    }
    return std::nullopt;
}

template <typename T>
T callAs(std::string_view classPath, std::string_view method, std::string_view signature,
         std::span<const JavaArgument> arguments) {
    if (currentSide == nullptr) {
        return T{};
    }
    JavaResult result = currentSide->callStatic(classPath, method, signature, arguments);
    if (T* value = std::get_if<T>(&result)) {
        return std::move(*value);
    }
    return T{};
}

}  // namespace

JavaResult getDefaultResult(std::string_view signature) {
    const std::optional<SignatureParts> parts = splitSignature(signature);
    if (!parts) {
        return JavaResult{};
    }
    // Void and an unsupported code give the same empty result here; canCall is what tells them
    // apart.
    return getResultOfCode(parts->result).value_or(JavaResult{});
}

// Walks codes and arguments in step. With "(IZ)V" and a single int, "I" takes argument 0, then "Z"
// finds count already equal to the size 1 and the call is refused.
bool canCall(std::string_view signature, std::span<const JavaArgument> arguments) {
    const std::optional<SignatureParts> parts = splitSignature(signature);
    if (!parts || !getResultOfCode(parts->result)) {
        return false;
    }
    std::string_view codes = parts->parameters;
    size_t count = 0;
    while (!codes.empty()) {
        const ParameterType* type = nullptr;
        for (const ParameterType& candidate : PARAMETER_TYPES) {
            if (codes.starts_with(candidate.code)) {
                type = &candidate;
                break;
            }
        }
        // The count is compared before the argument is read, so a missing argument is never
        // indexed.
        if (type == nullptr || count == arguments.size() || !type->isOfType(arguments[count])) {
            return false;
        }
        codes.remove_prefix(type->code.size());
        ++count;
    }
    // The codes can run out first; leftover arguments are refused here.
    return count == arguments.size();
}

void setJavaSide(JavaSide* side) {
    currentSide = side;
}

JavaSide* getJavaSide() {
    return currentSide;
}

void callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
              std::span<const JavaArgument> arguments) {
    if (currentSide != nullptr) {
        currentSide->callStatic(classPath, method, signature, arguments);
    }
}

bool callBool(std::string_view classPath, std::string_view method, std::string_view signature,
              std::span<const JavaArgument> arguments) {
    return callAs<bool>(classPath, method, signature, arguments);
}

int32_t callInt(std::string_view classPath, std::string_view method, std::string_view signature,
                std::span<const JavaArgument> arguments) {
    return callAs<int32_t>(classPath, method, signature, arguments);
}

float callFloat(std::string_view classPath, std::string_view method, std::string_view signature,
                std::span<const JavaArgument> arguments) {
    return callAs<float>(classPath, method, signature, arguments);
}

std::string callString(std::string_view classPath, std::string_view method,
                       std::string_view signature, std::span<const JavaArgument> arguments) {
    return callAs<std::string>(classPath, method, signature, arguments);
}

}  // namespace java
