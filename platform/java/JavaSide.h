#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace java {

// One argument of a static Java call: String, boolean, int, long, float or String[].
using JavaArgument =
    std::variant<std::string, bool, int32_t, int64_t, float, std::vector<std::string>>;

// The result of a static Java call, by the return type of its signature:
// void, boolean, int, float or String. A call that could not be made gives the
// default of its return type (false, 0, 0.0f or an empty text).
using JavaResult = std::variant<std::monostate, bool, int32_t, float, std::string>;

// The one road from the core to the app's Java side: a static method looked up by
// class path ("com/base/NativeUtilsAndroid"), method name and JNI signature.
class JavaSide {
public:
    virtual ~JavaSide() = default;
    virtual JavaResult callStatic(std::string_view classPath, std::string_view method,
                                  std::string_view signature,
                                  std::span<const JavaArgument> arguments) = 0;
};

// The default result of a signature's return type: false, 0, 0.0f, an empty text, or nothing
// for void and for a return type that the seam does not give.
JavaResult getDefaultResult(std::string_view signature);

// Whether a call with these arguments fits the signature: one argument per parameter, each of
// its parameter's type, and a return type that the seam gives. A call that does not fit is not
// made and gives the default.
bool canCall(std::string_view signature, std::span<const JavaArgument> arguments);

// The process-wide Java side, picked when the program starts. Without one every call
// gives its default.
void setJavaSide(JavaSide* side);
JavaSide* getJavaSide();

// Typed calls over the current Java side.
void callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
              std::span<const JavaArgument> arguments = {});
bool callBool(std::string_view classPath, std::string_view method, std::string_view signature,
              std::span<const JavaArgument> arguments = {});
int32_t callInt(std::string_view classPath, std::string_view method, std::string_view signature,
                std::span<const JavaArgument> arguments = {});
float callFloat(std::string_view classPath, std::string_view method, std::string_view signature,
                std::span<const JavaArgument> arguments = {});
std::string callString(std::string_view classPath, std::string_view method,
                       std::string_view signature, std::span<const JavaArgument> arguments = {});

}  // namespace java
