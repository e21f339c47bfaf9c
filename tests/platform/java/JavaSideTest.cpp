/*
 * Tests the typed calls into Java, getDefaultResult and canCall without a JVM. The typed calls go
 * to the side installed with setJavaSide and turn its result into a plain C++ value, falling back
 * to false, 0, 0.0f or "" when there is no side or the result has another type. getDefaultResult
 * goes by the return type in a JNI signature, and canCall checks arguments against the whole
 * signature. The installed side is state shared between tests, so a test that sets one removes it
 * before it ends.
 */
#include "platform/java/JavaSide.h"

#include <gtest/gtest.h>

#include "platform/java/RecordingJavaSide.h"

namespace java {
namespace {

constexpr std::string_view CLASS_PATH = "com/base/NativeUtilsAndroid";

TEST(JavaSideTest, EveryTypedCallGivesItsDefaultWithoutASide) {
    // Clears any side still installed, so the calls below have nowhere to go.
    setJavaSide(nullptr);
    const JavaArgument arguments[] = {std::string("text")};
    callVoid(CLASS_PATH, "callTheNumber", "(Ljava/lang/String;)V", arguments);
    EXPECT_FALSE(callBool(CLASS_PATH, "isCharging", "()Z"));
    EXPECT_EQ(callInt(CLASS_PATH, "getLevel", "()I"), 0);
    EXPECT_EQ(callFloat(CLASS_PATH, "getVolume", "()F"), 0.0f);
    EXPECT_EQ(callString(CLASS_PATH, "getAppName", "()Ljava/lang/String;"), "");
}

TEST(JavaSideTest, TypedCallsGiveTheAnswerOnlyWhenItsTypeMatches) {
    struct Case {
        JavaResult answer;
        bool expectedBool;
        int32_t expectedInt;
        float expectedFloat;
        std::string expectedString;
        const char* reason;
    };
    // Each row is one answer and what the four typed calls must make of it: int -5 gives -5 from
    // callInt, but false, 0.0f and "" from the others, with no conversion to true or -5.0f.
    const Case cases[] = {
        {true, true, 0, 0.0f, "", "a bool reaches only the bool call"},
        {int32_t{-5}, false, -5, 0.0f, "", "an int reaches only the int call"},
        {1.5f, false, 0, 1.5f, "", "a float reaches only the float call"},
        {std::string("text"), false, 0, 0.0f, "text", "a text reaches only the text call"},
        {JavaResult{}, false, 0, 0.0f, "", "nothing gives every default"},
    };
    RecordingJavaSide side;
    setJavaSide(&side);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The same answer under each signature, so only the typed call's check tells them apart.
        side.setAnswer("probe", "()Z", c.answer);
        side.setAnswer("probe", "()I", c.answer);
        side.setAnswer("probe", "()F", c.answer);
        side.setAnswer("probe", "()Ljava/lang/String;", c.answer);
        EXPECT_EQ(callBool(CLASS_PATH, "probe", "()Z"), c.expectedBool);
        EXPECT_EQ(callInt(CLASS_PATH, "probe", "()I"), c.expectedInt);
        EXPECT_EQ(callFloat(CLASS_PATH, "probe", "()F"), c.expectedFloat);
        EXPECT_EQ(callString(CLASS_PATH, "probe", "()Ljava/lang/String;"), c.expectedString);
    }
    // The side is a local object, so its pointer must be taken out before the test returns.
    setJavaSide(nullptr);
}

TEST(JavaSideTest, DefaultResultFollowsTheReturnType) {
    struct Case {
        std::string_view signature;
        JavaResult expected;
        const char* reason;
    };
    const Case cases[] = {
        {"()V", JavaResult{}, "void"},
        {"(Z)Z", false, "boolean"},
        {"(Ljava/lang/String;)I", int32_t{0}, "int"},
        {"()F", 0.0f, "float"},
        {"([Ljava/lang/String;)Ljava/lang/String;", std::string(), "String"},
        {"()J", JavaResult{}, "long is no result the seam gives"},
        {"()Ljava/lang/Object;", JavaResult{}, "neither is Object"},
        {"Z", JavaResult{}, "no parameter list"},
        {"", JavaResult{}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The comparison covers the type held as well as the value, so an int 0 would not pass for
        // the float 0.0f.
        EXPECT_EQ(getDefaultResult(c.signature), c.expected);
    }
}

TEST(JavaSideTest, CanCallOnlyWhenTheArgumentsFitTheSignature) {
    using Texts = std::vector<std::string>;
    struct Case {
        std::string_view signature;
        std::vector<JavaArgument> arguments;
        bool expected;
        const char* reason;
    };
    // A row is callable only if the signature is well formed, its result type is one the seam
    // gives, and the arguments match in number, order and exact type. Nothing is widened or
    // narrowed: int64_t 1 does not fit I, nor int32_t 1 J. "()J" fails on its result alone, since
    // it takes no arguments.
    const Case cases[] = {
        {"()V", {}, true, "no arguments"},
        {"(Ljava/lang/String;ZIJF[Ljava/lang/String;)V",
         {std::string("a"), true, int32_t{1}, int64_t{2}, 3.0f, Texts{"b"}},
         true,
         "every parameter type once"},
        {"(Ljava/lang/String;ZF)V", {std::string("a"), false, 1.0f}, true, "sound on earpiece"},
        {"(ZI)V", {true}, false, "one argument short"},
        {"(Z)V", {true, true}, false, "one argument too many"},
        {"(I)Z", {int64_t{1}}, false, "a long where an int is wanted"},
        {"(J)Z", {int32_t{1}}, false, "an int where a long is wanted"},
        {"(Ljava/lang/String;)V", {Texts{"a"}}, false, "a list where a text is wanted"},
        {"([Ljava/lang/String;)V", {std::string("a")}, false, "a text where a list is wanted"},
        {"(D)V", {1.0f}, false, "double is no parameter type the seam passes"},
        {"([I)V", {int32_t{1}}, false, "nor is int[]"},
        {"(Ljava/lang/String)V", {std::string("a")}, false, "class name without its ';'"},
        {"()J", {}, false, "a result the seam does not give"},
        {"(Z", {true}, false, "no closing parenthesis"},
        {"Z)V", {true}, false, "no opening parenthesis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(canCall(c.signature, c.arguments), c.expected);
    }
}

}  // namespace
}  // namespace java
