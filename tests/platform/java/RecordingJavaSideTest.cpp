/*
 * Tests the Java side that stands in for Java: it records each call and answers it from values or
 * handlers that a test sets by method name and signature. A call without a matching answer, or
 * with arguments that do not fit its signature, gives the default for the return type and is
 * recorded a second time as missing. Handlers may call the side again or replace themselves while
 * they run. Both records are bounded, so a long run keeps only the latest calls. The fixture
 * installs the side so that the typed calls reach it.
 */
#include "platform/java/RecordingJavaSide.h"

#include <gtest/gtest.h>

#include "platform/CallRecord.h"

namespace java {
namespace {

constexpr std::string_view CLASS_PATH = "com/base/NativeUtilsAndroid";
constexpr std::string_view LIST_SIGNATURE = "()V";
constexpr std::string_view TEXT_SIGNATURE = "(Ljava/lang/String;)Ljava/lang/String;";

class RecordingJavaSideTest : public testing::Test {
protected:
    void SetUp() override { setJavaSide(&side); }
    void TearDown() override { setJavaSide(nullptr); }

    RecordingJavaSide side;
};

TEST_F(RecordingJavaSideTest, RecordsEveryCallWithItsArguments) {
    // One argument of each type the seam passes. The long is 2^40, which would become 0 if it were
    // cut to 32 bits.
    const std::vector<JavaArgument> arguments = {
        std::string("é😀"), true,  int32_t{-7},
        int64_t{1} << 40,  0.25f, std::vector<std::string>{"a", ""}};
    const std::string_view signature = "(Ljava/lang/String;ZIJF[Ljava/lang/String;)V";
    callVoid(CLASS_PATH, "probeArguments", signature, arguments);
    callBool("other/Class", "isCharging", "()Z");

    ASSERT_EQ(side.getCalls().size(), 2u);
    const JavaCall& first = side.getCalls()[0];
    EXPECT_EQ(first.classPath, CLASS_PATH);
    EXPECT_EQ(first.method, "probeArguments");
    EXPECT_EQ(first.signature, signature);
    EXPECT_EQ(first.arguments, arguments);
    EXPECT_EQ(side.getCalls()[1].classPath, "other/Class");
    EXPECT_TRUE(side.getCalls()[1].arguments.empty());

    // The two calls above had no answer set, so both records held something; clearing must empty
    // the missing calls as well.
    side.clearCalls();
    EXPECT_TRUE(side.getCalls().empty());
    EXPECT_TRUE(side.getMissingCalls().empty());
}

TEST_F(RecordingJavaSideTest, AnswersByMethodAndSignature) {
    side.setAnswer("getAppName", "()Ljava/lang/String;", std::string("Plovex"));
    side.setAnswer("isShakeNotSupported", "(I)Z", true);

    EXPECT_EQ(callString(CLASS_PATH, "getAppName", "()Ljava/lang/String;"), "Plovex");
    const JavaArgument kind[] = {int32_t{2}};
    EXPECT_TRUE(callBool(CLASS_PATH, "isShakeNotSupported", "(I)Z", kind));
    // The same name under another signature is another method.
    EXPECT_FALSE(callBool(CLASS_PATH, "isShakeNotSupported", "()Z"));
    // Only the "()Z" call is missing; the two answered calls before it are not counted.
    EXPECT_EQ(side.getMissingCalls().size(), 1u);

    // A second answer for the same method and signature replaces the first.
    side.setAnswer("getAppName", "()Ljava/lang/String;", std::string("Second"));
    EXPECT_EQ(callString(CLASS_PATH, "getAppName", "()Ljava/lang/String;"), "Second");
}

TEST_F(RecordingJavaSideTest, UnansweredCallsGiveTheDefaultAndAreRecordedMissing) {
    struct Case {
        std::string_view method;
        std::string_view signature;
        std::vector<JavaArgument> arguments;
        JavaResult expected;
        const char* reason;
    };
    // These two answers exist so that the last two rows can miss them, one by its signature and
    // the other by its arguments.
    side.setAnswer("isTouchIDEnabled", "()Z", true);
    side.setAnswer("getInUseMemory", "(IZ)Ljava/lang/String;", std::string("512"));
    const Case cases[] = {
        {"setGPSDetector", "(Z)V", {true}, JavaResult{}, "void"},
        {"isCharging", "()Z", {}, false, "bool"},
        {"getLevel", "()I", {}, int32_t{0}, "int"},
        {"getVolume", "()F", {}, 0.0f, "float"},
        {"getAppName", "()Ljava/lang/String;", {}, std::string(), "text"},
        {"isTouchIDEnabled", "(Z)Z", {true}, false, "answered only under another signature"},
        {"getInUseMemory",
         "(IZ)Ljava/lang/String;",
         {int32_t{5}},
         std::string(),
         "answered, but its arguments do not fit the signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The side lives through all the rows, so without this the counts of 1 below would hold
        // for the first row only.
        side.clearCalls();
        EXPECT_EQ(side.callStatic(CLASS_PATH, c.method, c.signature, c.arguments), c.expected);
        ASSERT_EQ(side.getMissingCalls().size(), 1u);
        EXPECT_EQ(side.getMissingCalls()[0].method, c.method);
        // The arguments are recorded as given, even when they do not fit the signature: the last
        // row keeps its single int although "(IZ)" wants two arguments.
        EXPECT_EQ(side.getMissingCalls()[0].arguments, c.arguments);
        EXPECT_EQ(side.getCalls().size(), 1u);
    }
}

TEST_F(RecordingJavaSideTest, HandlerComputesTheAnswerFromTheArguments) {
    // The call reaches the handler only after its arguments have been found to fit the signature,
    // so args[0] exists and holds a text.
    side.setHandler("getSharingFilePath", TEXT_SIGNATURE, [](std::span<const JavaArgument> args) {
        return JavaResult{"/shared/" + std::get<std::string>(args[0])};
    });
    const JavaArgument name[] = {std::string("request.json")};
    EXPECT_EQ(callString(CLASS_PATH, "getSharingFilePath", TEXT_SIGNATURE, name),
              "/shared/request.json");
}

// The list answer arrives inside the request call, and the core's answer path calls the Java
// side again; the handler also replaces itself, as a profile does when a list changes.
TEST_F(RecordingJavaSideTest, HandlerMayCallBackAndReplaceItselfInsideTheCall) {
    std::vector<std::string> deliveredLists;
    side.setAnswer("isCameraEnabled", "()Z", true);
    // The captured text puts the handler on the heap, so running a destroyed handler would
    // read freed memory.
    const auto handler = [&, capturedText = std::string("front camera, kept past the replacement")](
                             std::span<const JavaArgument>) {
        // Overwrites the stored handler while it is still running. The side must therefore run a
        // copy or otherwise keep the old one alive until it returns, since capturedText is read
        // after this.
        side.setHandler("getCameras", LIST_SIGNATURE,
                        [](std::span<const JavaArgument>) { return JavaResult{}; });
        // A call from inside a call: the side must be able to record and answer it before the
        // outer one has finished.
        if (callBool(CLASS_PATH, "isCameraEnabled", "()Z")) {
            deliveredLists.push_back(capturedText);
        }
        return JavaResult{};
    };
    side.setHandler("getCameras", LIST_SIGNATURE, handler);

    callVoid(CLASS_PATH, "getCameras", LIST_SIGNATURE);
    // Reaches the replacement, which delivers nothing, so the list below holds one text and not
    // two.
    callVoid(CLASS_PATH, "getCameras", LIST_SIGNATURE);

    EXPECT_EQ(deliveredLists, std::vector<std::string>{"front camera, kept past the replacement"});
    // The outer call is recorded before its handler runs, so getCameras comes ahead of the
    // isCameraEnabled call made inside it. The replacement makes no calls of its own and adds only
    // the third entry.
    ASSERT_EQ(side.getCalls().size(), 3u);
    EXPECT_EQ(side.getCalls()[0].method, "getCameras");
    EXPECT_EQ(side.getCalls()[1].method, "isCameraEnabled");
    EXPECT_EQ(side.getCalls()[2].method, "getCameras");
    // The replacement returns an empty result but still counts as an answer, so its call is not
    // missing.
    EXPECT_TRUE(side.getMissingCalls().empty());
}

TEST_F(RecordingJavaSideTest, EmptyHandlerRemovesTheAnswer) {
    side.setAnswer("isCharging", "()Z", true);
    // An empty handler must not be stored and called, as calling an empty std::function throws;
    // the method goes back to being unanswered.
    side.setHandler("isCharging", "()Z", JavaHandler());
    EXPECT_FALSE(callBool(CLASS_PATH, "isCharging", "()Z"));
    EXPECT_EQ(side.getMissingCalls().size(), 1u);
}

// A long run (the host's, a hundred tests on one phone) must not keep every call it made.
TEST_F(RecordingJavaSideTest, LongRunKeepsOnlyTheLatestCalls) {
    side.setAnswer("isCharging", "()Z", true);
    // Enough to fill the missing record three times over, with 7 more so that the run does not end
    // exactly on a multiple of the limit.
    const int32_t total = 3 * static_cast<int32_t>(platform::CALL_RECORD_LIMIT) + 7;
    for (int32_t index = 0; index < total; ++index) {
        const JavaArgument argument[] = {index};
        // This call goes into both records and the next only into the full one, so the two fill at
        // different rates. The index as argument tells later which calls were kept.
        callVoid(CLASS_PATH, "unanswered", "(I)V", argument);
        callBool(CLASS_PATH, "isCharging", "()Z");
    }

    // The size may swing between half the limit and the limit, which leaves room to drop old calls
    // in blocks instead of one at each call.
    for (const std::vector<JavaCall>* record : {&side.getCalls(), &side.getMissingCalls()}) {
        ASSERT_LE(record->size(), platform::CALL_RECORD_LIMIT);
        ASSERT_GE(record->size(), platform::CALL_RECORD_LIMIT / 2);
    }
    EXPECT_EQ(side.getCalls().back().method, "isCharging");
    // The missing calls kept are the latest ones, in order and without a gap.
    const std::vector<JavaCall>& missing = side.getMissingCalls();
    for (size_t index = 0; index < missing.size(); ++index) {
        // Counts back from the end, as the last call had the argument total - 1. With a total of
        // 307 and 100 calls kept, index 0 must hold 207 and index 99 must hold 306.
        const int32_t expected = total - static_cast<int32_t>(missing.size() - index);
        ASSERT_EQ(missing[index].arguments, std::vector<JavaArgument>{expected}) << index;
    }
}

}  // namespace
}  // namespace java
