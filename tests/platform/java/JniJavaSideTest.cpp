#include "platform/java/JniJavaSide.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/TestJavaVM.h"

namespace java {
namespace {

using Texts = std::vector<std::string>;

constexpr std::string_view CLASS_PATH = "com/base/NativeUtilsAndroid";
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";

class JniJavaSideTest : public testing::Test {
protected:
    // The side must be installed first, because takeRecordedCalls itself goes through it. The two
    // takes throw away calls and JVM output left from before, so that a test sees only its own.
    void SetUp() override {
        setJavaSide(&side);
        takeRecordedCalls();
        test::takeJavaVMOutput();
    }

    // A pending exception or a JNI warning fails the test that caused it, even if its results were
    // right.
    void TearDown() override {
        setJavaSide(nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(test::takeJavaVMOutput(), "") << "the JVM reported a misuse of JNI";
    }

    // What the stand-in class recorded since the last take, one call per line.
    static std::string takeRecordedCalls() {
        return callString(CLASS_PATH, "takeRecordedCalls", "()Ljava/lang/String;");
    }

    JNIEnv* env = test::getTestEnv();
    JniJavaSide side{test::getTestJavaVM()};
};

TEST_F(JniJavaSideTest, EveryArgumentTypeReachesJava) {
    // 1099511627779 is 2^40 + 3, so a long cut to 32 bits would arrive as 3. The list has an empty
    // and a non-ASCII element, to show that neither is lost on the way.
    const JavaArgument arguments[] = {std::string("text"),    true, int32_t{-7},
                                      int64_t{1099511627779}, 1.5f, Texts{"a", "", "é"}};
    callVoid(CLASS_PATH, "probeArguments", "(Ljava/lang/String;ZIJF[Ljava/lang/String;)V",
             arguments);
    EXPECT_EQ(takeRecordedCalls(),
              R"(probeArguments("text", true, -7, 1099511627779, 1.5, ["a", "", "é"]))");
}

TEST_F(JniJavaSideTest, EveryResultTypeComesBack) {
    struct Case {
        std::string_view method;
        std::string_view signature;
        JavaResult expected;
    };
    const Case cases[] = {
        {"probeVoid", "()V", JavaResult{}},
        {"probeBool", "()Z", true},
        {"probeInt", "()I", int32_t{-2147483647}},
        {"probeFloat", "()F", 2.5f},
        {"probeString", "()Ljava/lang/String;", std::string("probe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Called on the side itself, since a typed call would turn a result of the wrong type into
        // a default and hide the difference.
        EXPECT_EQ(side.callStatic(CLASS_PATH, c.method, c.signature, {}), c.expected);
        EXPECT_EQ(takeRecordedCalls(), std::string(c.method) + "()");
    }
}

TEST_F(JniJavaSideTest, CallsThatCannotBeMadeGiveTheDefaultAndLeaveNoException) {
    struct Case {
        std::string_view classPath;
        std::string_view method;
        std::string_view signature;
        std::vector<JavaArgument> arguments;
        JavaResult expected;
        const char* reason;
    };
    // The default follows the signature and not the Java method: probeBool asked for as "()I"
    // gives int 0. Most rows use a name that does exist, so a sloppy lookup would show.
    // "probeBool\0" with length 10 is the nine letters and the NUL; cut at the NUL it would find
    // probeBool and answer true instead of false.
    const Case cases[] = {
        {"com/base/Missing", "probeBool", "()Z", {}, false, "missing class"},
        {"com.base.NativeUtilsAndroid", "probeBool", "()Z", {}, false, "dots in the class path"},
        {CLASS_PATH, "missing", "()Ljava/lang/String;", {}, std::string(), "missing method"},
        {CLASS_PATH, "probeBool", "()I", {}, int32_t{0}, "wrong return type in the signature"},
        {CLASS_PATH,
         "probeEcho",
         "(Z)Ljava/lang/String;",
         {true},
         std::string(),
         "wrong parameter type in the signature"},
        {CLASS_PATH,
         "probeEcho",
         TEXT_TO_TEXT,
         {int32_t{1}},
         std::string(),
         "arguments that do not fit the signature are never passed"},
        {CLASS_PATH, "probeVoid", "()V ", {}, JavaResult{}, "malformed signature"},
        {"com/base/NativeUtilsAndroid\xFF",
         "probeBool",
         "()Z",
         {},
         false,
         "a class path that is no plain name is never looked up"},
        {CLASS_PATH,
         std::string_view("probeBool\0", 10),
         "()Z",
         {},
         false,
         "nor is a method name with a NUL in it"},
        {CLASS_PATH,
         "takeRecordedCalls",
         "()Ljava/lang/Object;",
         {},
         JavaResult{},
         "a result type the seam does not give"},
        {CLASS_PATH, "probeThrowingVoid", "()V", {}, JavaResult{}, "throws, void"},
        {CLASS_PATH, "probeThrowingBool", "()Z", {}, false, "throws, boolean"},
        {CLASS_PATH, "probeThrowingInt", "()I", {}, int32_t{0}, "throws, int"},
        {CLASS_PATH, "probeThrowingFloat", "()F", {}, 0.0f, "throws, float"},
        {CLASS_PATH,
         "probeThrowingString",
         "()Ljava/lang/String;",
         {},
         std::string(),
         "throws, String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(side.callStatic(c.classPath, c.method, c.signature, c.arguments), c.expected);
        // An exception left pending would break the next JNI call on this thread, so it must be
        // gone as soon as callStatic returns.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(takeRecordedCalls(), "") << "nothing may reach Java";
    }
    // And the next call works as usual.
    EXPECT_TRUE(callBool(CLASS_PATH, "probeBool", "()Z"));
}

TEST_F(JniJavaSideTest, NullStringReadsAsEmptyText) {
    EXPECT_EQ(side.callStatic(CLASS_PATH, "probeNullString", "()Ljava/lang/String;", {}),
              JavaResult{std::string()});
    // The record shows that the method did run, so the empty text is its null result and not the
    // default of a call that failed.
    EXPECT_EQ(takeRecordedCalls(), "probeNullString()");
}

// Java reads the code points itself, so a text that Java got in modified UTF-8 or as Latin-1
// would show different ones.
TEST_F(JniJavaSideTest, TextsReachJavaAsTheirCodePoints) {
    struct Case {
        std::string text;
        std::string expectedCodePoints;
        const char* reason;
    };
    // The expected text is the code points in hex with a space between them. In "a\xFF\xF0\x9F"
    // the lone FF becomes one U+FFFD and the cut-off sequence F0 9F another, which gives "61 fffd
    // fffd".
    const Case cases[] = {
        {"Az", "41 7a", "ASCII"},
        {"é€", "e9 20ac", "two- and three-byte sequences"},
        {"😀", "1f600", "an emoji needs a surrogate pair"},
        {"\xF4\x8F\xBF\xBF", "10ffff", "the last code point"},
        {std::string("a\0b", 3), "61 0 62", "NUL inside a text"},
        {"a\xFF\xF0\x9F", "61 fffd fffd", "malformed UTF-8 becomes U+FFFD"},
        {"", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const JavaArgument text[] = {c.text};
        EXPECT_EQ(callString(CLASS_PATH, "probeCodePoints", TEXT_TO_TEXT, text),
                  c.expectedCodePoints);
    }
}

TEST_F(JniJavaSideTest, TextsComeBackFromJavaAsUtf8) {
    struct Case {
        std::string codeUnits;
        std::string expected;
        const char* reason;
    };
    // The input is a list of UTF-16 code units in hex, which Java turns into a string, so a row
    // can hold a lone surrogate that UTF-8 cannot carry. The last expected text is written as two
    // literals because "\xBD" followed directly by A would be read as one longer hex escape.
    const Case cases[] = {
        {"41 e9 20ac", "Aé€", "one-, two- and three-byte sequences"},
        {"d83d de00", "😀", "a surrogate pair is one four-byte sequence"},
        {"0 41", std::string("\0A", 2), "NUL stays one byte"},
        {"d83d 41",
         "\xEF\xBF\xBD"
         "A",
         "an unpaired surrogate becomes U+FFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const JavaArgument codeUnits[] = {c.codeUnits};
        EXPECT_EQ(callString(CLASS_PATH, "probeFromCodeUnits", TEXT_TO_TEXT, codeUnits),
                  c.expected);
    }
}

TEST_F(JniJavaSideTest, TextSurvivesTheRoundTrip) {
    const std::string text = "Grüße, 你好, 😀👍🏽 and a\ttab";
    const JavaArgument argument[] = {text};
    EXPECT_EQ(callString(CLASS_PATH, "probeEcho", TEXT_TO_TEXT, argument), text);
}

TEST_F(JniJavaSideTest, StringArraysArriveElementByElement) {
    struct Case {
        Texts texts;
        std::string expected;
    };
    // Java puts a comma between elements, so "a,😀," ends in a comma only because the empty third
    // element arrived too.
    const Case cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"a", "😀", ""}, "a,😀,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const JavaArgument texts[] = {c.texts};
        EXPECT_EQ(
            callString(CLASS_PATH, "probeJoin", "([Ljava/lang/String;)Ljava/lang/String;", texts),
            c.expected);
    }
}

TEST_F(JniJavaSideTest, ThreadOutsideTheVMIsAttachedOnlyForTheCall) {
    JavaVM* vm = test::getTestJavaVM();
    JavaResult result;
    // Starts as the opposite of what is expected, so the check cannot pass unless the thread has
    // set it.
    jint stateAfterCall = JNI_OK;
    std::thread caller([&] {
        result = side.callStatic(CLASS_PATH, "probeString", "()Ljava/lang/String;", {});
        void* threadEnv = nullptr;
        stateAfterCall = vm->GetEnv(&threadEnv, JNI_VERSION_1_6);
    });
    // The thread writes to these locals by reference, so they may be read only after the join.
    caller.join();
    EXPECT_EQ(result, JavaResult{std::string("probe")});
    // GetEnv does not attach a thread, it only reports, so JNI_EDETACHED means that callStatic had
    // already undone its own attachment.
    EXPECT_EQ(stateAfterCall, JNI_EDETACHED);
}

TEST_F(JniJavaSideTest, ThreadThatAttachedItselfStaysAttached) {
    JavaVM* vm = test::getTestJavaVM();
    JavaResult result;
    jint stateAfterCall = JNI_EDETACHED;
    std::thread caller([&] {
        void* threadEnv = nullptr;
        // Without an attachment there is nothing to test; the early return leaves both values as
        // they started, and the checks below fail.
        if (vm->AttachCurrentThread(&threadEnv, nullptr) != JNI_OK) {
            return;
        }
        result = side.callStatic(CLASS_PATH, "probeBool", "()Z", {});
        stateAfterCall = vm->GetEnv(&threadEnv, JNI_VERSION_1_6);
        // JNI requires a thread that attached itself to detach before it exits, and callStatic
        // must not have done so for it.
        vm->DetachCurrentThread();
    });
    caller.join();
    EXPECT_EQ(result, JavaResult{true});
    EXPECT_EQ(stateAfterCall, JNI_OK);
}

// Every call makes local references (class, texts, arrays, result); one left behind per call
// makes -Xcheck:jni warn once the thread holds more than its capacity, which TearDown reports.
TEST_F(JniJavaSideTest, CallsLeaveNoLocalReferencesBehind) {
    // The loop takes a different way out of callStatic with each call: an array argument, a text
    // argument, a null result, a thrown exception, a missing method and a missing class. Each has
    // its own references to release.
    const JavaArgument texts[] = {Texts{"a", "é😀"}};
    const JavaArgument text[] = {std::string("é😀")};
    // The results are gathered with &=, which evaluates its right side even after a wrong answer,
    // so no call is skipped. One check after the loop replaces hundreds of thousands inside it.
    bool isEveryAnswerRight = true;
    // Stops at the first warning, since a leaking loop slows down as the references pile up.
    std::string javaVMOutput;
    for (int call = 0; call < 100000 && javaVMOutput.empty(); ++call) {
        isEveryAnswerRight &=
            callString(CLASS_PATH, "probeJoin", "([Ljava/lang/String;)Ljava/lang/String;", texts) ==
            "a,é😀";
        isEveryAnswerRight &= callString(CLASS_PATH, "probeEcho", TEXT_TO_TEXT, text) == "é😀";
        isEveryAnswerRight &=
            callString(CLASS_PATH, "probeNullString", "()Ljava/lang/String;", {}) == "";
        isEveryAnswerRight &= !callBool(CLASS_PATH, "probeThrowingBool", "()Z");
        isEveryAnswerRight &= !callBool(CLASS_PATH, "missing", "()Z");
        isEveryAnswerRight &= !callBool("com/base/Missing", "missing", "()Z");
        javaVMOutput = test::takeJavaVMOutput();
    }
    EXPECT_TRUE(isEveryAnswerRight);
    EXPECT_EQ(javaVMOutput, "");
    takeRecordedCalls();
}

TEST_F(JniJavaSideTest, NoVMGivesDefaults) {
    // The fixture's side stays installed, so takeRecordedCalls below still reaches Java and can
    // show that this object did not.
    JniJavaSide withoutVM(nullptr);
    EXPECT_EQ(withoutVM.callStatic(CLASS_PATH, "probeBool", "()Z", {}), JavaResult{false});
    EXPECT_EQ(takeRecordedCalls(), "");
}

}  // namespace
}  // namespace java
