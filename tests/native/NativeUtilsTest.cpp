/*
 * Checks both directions of the Java bridge with a recording side in place of a JVM. An outgoing
 * operation must become one call with the right name, signature and arguments, or no call where
 * Java has no part in it. Incoming answers are played by calling the didFinish functions and their
 * like, either after a request or from within it through answerInside(), because Java may answer
 * before its method returns. Callbacks and delegates sit in static slots of NativeUtils, so the
 * tests also fix how long each receiver stays reachable, and TearDown empties the slots.
 */
#include "native/NativeUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "EveryBridgeCall.h"
#include "core/SettingManager.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"

namespace {

using java::JavaArgument;
using java::JavaResult;
using Texts = std::vector<std::string>;

constexpr const char* CLASS_PATH = "com/base/NativeUtilsAndroid";

// Records each answer it receives as one line.
class RecordingPicker : public ImagePickerDelegate {
public:
    void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                       int height) override {
        // Pixels are noted only as present or null, next to the size as received, so a test can
        // see when data was withheld while the answer still came through.
        events.push_back("data " + std::to_string(code) + (bytes ? " bytes " : " null ") +
                         std::to_string(width) + "x" + std::to_string(height));
    }
    void didFinishPickingMediaWithFile(int code, const char* path) override {
        events.push_back("file " + std::to_string(code) + " " + path);
    }
    void didCancelImagePickerController() override { events.push_back("cancel"); }
    void didTimeoutImagePickerController() override { events.push_back("timeout"); }

    Texts events;
};

class RecordingCamera : public BufferCameraDelegate {
public:
    void captureImageBufferCameraOutput(unsigned char* bytes, int width, int height) override {
        frames.push_back((bytes ? "bytes " : "null ") + std::to_string(width) + "x" +
                         std::to_string(height));
    }

    Texts frames;
};

class NativeUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // Made first, because its settings rows ask the Java side for the store link.
        SettingManager::getInstance();
        // Were the settings made after this line, their request for the store link would land in
        // the record and upset the tests that expect one call or none.
        java::setJavaSide(&side);
    }

    void TearDown() override {
        // Detached before the slots are emptied, so closing the picker and camera cannot run
        // handlers that refer to local variables of the finished test.
        java::setJavaSide(nullptr);
        NativeUtils::closeImagePicker();
        NativeUtils::stopBufferCamera();
        // Stored callbacks may capture the test's local variables by reference and must not be
        // reached after it.
        NativeUtils::_callbackGetHistoryFiles = nullptr;
        NativeUtils::_callbackReadTextFromSharing = nullptr;
        NativeUtils::_callbackWriteTextToSharing = nullptr;
    }

    // Makes the Java method answer by running `answer` inside the call.
    void answerInside(const char* method, const char* signature, std::function<void()> answer) {
        // The answer is copied into the handler, which runs long after this function has returned.
        // The empty result fits methods that return nothing, which is what the requests answered
        // this way are.
        side.setHandler(method, signature, [answer](std::span<const JavaArgument>) {
            answer();
            return JavaResult{};
        });
    }

    java::RecordingJavaSide side;
};

TEST_F(NativeUtilsTest, BridgeCallsPassTheirArgumentsWithTheirSignature) {
    // The picker and camera rows hand these over as delegates. No answer is sent in this test, so
    // nothing is recorded in them.
    RecordingPicker picker;
    RecordingCamera camera;
    struct Case {
        std::function<void()> call;
        std::string method;
        std::string signature;
        std::vector<JavaArgument> arguments;
        const char* reason;
    };
    // Where C++ takes more than Java does, the row fixes what is left out, such as the flag of
    // getMicrophones() or the floats of shareURL(). Neighbouring flags differ in the picker and
    // camera rows, so swapping two of them shows. An enum travels as an int: the camera source
    // arrives as 1.
    const Case cases[] = {
        {[] { NativeUtils::isShakeNotSupported(2); },
         "isShakeNotSupported",
         "(I)Z",
         {2},
         "the shake kind is passed"},
        {[] { NativeUtils::hasTopNotch(); }, "hasTopNotch", "()Z", {}, "a plain query"},
        {[] { NativeUtils::setShakeDetector(true, 1); },
         "setShakeDetector",
         "(ZI)V",
         {true, 1},
         "switch and kind"},
        {[] { NativeUtils::setVolumeButtonDetector(true, true); },
         "setVolumeButtonDetector",
         "(Z)V",
         {true},
         "the second flag is not passed"},
        {[] { NativeUtils::setTouchIDDetector(false, true); },
         "setTouchIDDetector",
         "(ZZ)V",
         {false, true},
         "switch and semi"},
        {[] { NativeUtils::stopFlashLightDetector(); },
         "stopFlashLightDetector",
         "()V",
         {},
         "a detector stop without arguments"},
        {[] { NativeUtils::goToSetting(DEVICE_CHECK_TOUCH_ID); },
         "goToSettingTouchID",
         "()V",
         {},
         "the one operation whose Java method has another name"},
        {[] { NativeUtils::connectToWifi("Station", "secret"); },
         "connectToWifi",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("Station"), std::string("secret")},
         "name before password"},
        {[] { NativeUtils::startSoundOnEarphone("sounds/tone.mp3", true, 1.0f); },
         "startSoundOnEarphone",
         "(Ljava/lang/String;ZF)V",
         {std::string("sounds/tone.mp3"), true, 1.0f},
         "path, loop and volume"},
        {[&] {
             NativeUtils::openImagePicker(&picker, IMAGE_PICKER_SOURCE_CAMERA, true, false, true);
         },
         "openImagePicker",
         "(IZZZ)V",
         {1, true, false, true},
         "the source as an int and the three flags"},
        {[&] {
             NativeUtils::openImagePickerPlus(&picker, IMAGE_PICKER_SOURCE_CAMERA, "2", true,
                                              "Rear camera", 15);
         },
         "openImagePickerPlus",
         "(ILjava/lang/String;ZLjava/lang/String;I)V",
         {1, std::string("2"), true, std::string("Rear camera"), 15},
         "the camera's identifier, option, title and seconds"},
        {[&] { NativeUtils::startBufferCamera(&camera, false, true, false, true); },
         "startBufferCamera",
         "(ZZZZ)V",
         {false, true, false, true},
         "the four flags in order"},
        {[] { NativeUtils::getMicrophones({}, true); },
         "getMicrophones",
         "()V",
         {},
         "the flag is not passed"},
        {[] { NativeUtils::getAppURL(); },
         "getAppURL",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {std::string("quillfen.plovex.android")},
         "the application id"},
        {[] { NativeUtils::getTotalCapacity(0, false, true); },
         "getTotalCapacity",
         "(IZZ)Ljava/lang/String;",
         {0, false, true},
         "the result builder's arguments"},
        {[] { NativeUtils::getInUseMemory(5, true); },
         "getInUseMemory",
         "(IZ)Ljava/lang/String;",
         {5, true},
         "unit and flag"},
        {[] { NativeUtils::writeTextToSharing("{}", "result.json", {}); },
         "writeTextToSharing",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("{}"), std::string("result.json")},
         "content before name"},
        {[] { NativeUtils::readTextFromFolder("languages", "base.json"); },
         "readTextFromFolder",
         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
         {std::string("languages"), std::string("base.json")},
         "folder before name"},
        {[] { NativeUtils::writeTextToFolder("{}", "languages", "fr.json"); },
         "writeTextToFolder",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("{}"), std::string("languages"), std::string("fr.json")},
         "three texts"},
        {[] { NativeUtils::shareURL("https://store.example/app", 10, 20); },
         "shareURL",
         "(Ljava/lang/String;)V",
         {std::string("https://store.example/app")},
         "the link only, not the floats"},
        {[] { NativeUtils::shareImage("/tmp/sharing.png", 0, 0); },
         "shareImage",
         "(Ljava/lang/String;)V",
         {std::string("/tmp/sharing.png")},
         "the path only"},
        {[] { NativeUtils::setLocalNotificationBadgeNumber(0); },
         "setLocalNotificationBadgeNumber",
         "(I)V",
         {0},
         "an int argument"},
        {[] {
             NativeUtils::runTest({"a", "", "c"});
         },
         "runTest",
         "([Ljava/lang/String;)V",
         {Texts{"a", "", "c"}},
         "a list of texts, empty elements kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The record grows with every call, so without this the check for exactly one call would
        // fail from the second row on.
        side.clearCalls();
        c.call();
        // Stops the test here, because front() on an empty record is undefined.
        ASSERT_EQ(side.getCalls().size(), 1u);
        const java::JavaCall& call = side.getCalls().front();
        EXPECT_EQ(call.classPath, CLASS_PATH);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.arguments, c.arguments);
        // Compares the arguments with the signature instead of with the table, which catches a row
        // whose expected values repeat a mismatch in the code.
        EXPECT_TRUE(java::canCall(call.signature, call.arguments));
    }
}

TEST_F(NativeUtilsTest, OperationsWithoutJavaMethodMakeNoCall) {
    // One flag serves all callbacks of the remote data rows and is read after the last row, so a
    // report arriving late in the test is noticed too.
    bool isCallbackCalled = false;
    struct Case {
        std::function<void()> call;
        const char* reason;
    };
    // The device information row relies on the option being off, so a test that switches it on has
    // to switch it off again.
    const Case cases[] = {
        {[] { NativeUtils::goToSetting(DEVICE_CHECK_HEADSET_SPEAKER); },
         "settings open for the fingerprint check only"},
        {[] { NativeUtils::goToSetting(DEVICE_CHECK_NONE); }, "nor for kind 0"},
        {[] { NativeUtils::startReadDeviceInfo(); }, "the device information option is off"},
        {[] { NativeUtils::setMuteSwitchDetector(true); }, "no mute switch on this platform"},
        {[] { NativeUtils::setTakeScreenshotDetector(true); }, "no screenshot events"},
        {[] { NativeUtils::applicationDidEnterBackground(); }, "the background needs no call"},
        {[] { NativeUtils::updateOriginalSystemVolume(); }, "the volume is kept by Java"},
        {[] { NativeUtils::enablePlayingSoundEvenInSilentMode(); }, "silent mode"},
        {[] { NativeUtils::disablePlayingSoundEvenInSilentMode(); }, "silent mode off"},
        {[] { NativeUtils::shareLocation(1, 2, 3, 4); }, "no location sharing"},
        {[] { NativeUtils::openShopMap(); }, "no shop map"},
        {[] { EXPECT_FALSE(NativeUtils::isIphonePlus()); }, "never an iPhone"},
        {[] { EXPECT_FALSE(NativeUtils::isAllPermissionsRequesting()); }, "never requesting"},
        {[] { EXPECT_EQ(NativeUtils::getPlatformType(), "2"); }, "the platform type text"},
        {[&] {
             // Both callbacks set the flag, so neither a result nor the other outcome may be
             // reported. Stopping is part of the row because it must not reach Java either.
             NativeUtils::startGetFirebaseDatas(
                 "micItems", 10, [&](const std::string&) { isCallbackCalled = true; },
                 [&] { isCallbackCalled = true; });
             NativeUtils::stopGetFirebaseDatas();
         },
         "remote reads go nowhere"},
        {[&] {
             NativeUtils::startAddOneFirebaseData(
                 "micItems", {"model", "portrait", ""}, "{}", false,
                 [&] { isCallbackCalled = true; }, [&] { isCallbackCalled = true; });
             NativeUtils::stopAddFirebaseDatas();
         },
         "remote records go nowhere and never report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        side.clearCalls();
        c.call();
        EXPECT_TRUE(side.getCalls().empty());
    }
    EXPECT_FALSE(isCallbackCalled);
}

TEST_F(NativeUtilsTest, DeviceInformationIsReadOnlyWhenTheOptionIsOn) {
    SettingManager* settings = SettingManager::getInstance();
    settings->isDeviceInfoReadEnabled = true;
    NativeUtils::startReadDeviceInfo();
    // Switched off before the assertion below, which would leave the test early on failure and
    // pass the option on to later tests.
    settings->isDeviceInfoReadEnabled = false;
    ASSERT_EQ(side.getCalls().size(), 1u);
    EXPECT_EQ(side.getCalls().front().method, "startReadDeviceInfo");
}

TEST_F(NativeUtilsTest, AnswersComeBackAsPlainValuesAndMissingOnesAsDefaults) {
    // An answer is registered under name and signature together, so a different signature in the
    // code would miss it and give the default.
    side.setAnswer("isCharging", "()Z", true);
    side.setAnswer("getDeviceId", "()Ljava/lang/String;", std::string("device-7"));
    side.setAnswer("readTextFromSharing", "(Ljava/lang/String;)Ljava/lang/String;",
                   std::string("{\"list_func\":[]}"));
    EXPECT_TRUE(NativeUtils::isCharging());
    EXPECT_EQ(NativeUtils::getDeviceId(), "device-7");
    // The text is returned directly, so the callback can be left empty.
    EXPECT_EQ(NativeUtils::readTextFromSharing("request.json", {}), "{\"list_func\":[]}");
    // No answer: what a missing Java method gives.
    EXPECT_FALSE(NativeUtils::isBluetoothEnabled());
    EXPECT_EQ(NativeUtils::getAppName(), "");
    // No Java side at all.
    java::setJavaSide(nullptr);
    // This was true with the recording side, so false here also shows that answers are not
    // remembered between calls.
    EXPECT_FALSE(NativeUtils::isCharging());
    EXPECT_EQ(NativeUtils::getDeviceId(), "");
}

// Every kind of list answer; the first two, the camera and microphone lists, reach their
// receiver only during its request call.
struct ListKind {
    // Serves as the trace text and as the name under which the handler is registered. The handlers
    // for these methods use the signature ()V.
    const char* method;
    std::function<void(NativeUtils::ListCallback)> request;
    // Plays Java's part by delivering a list to whichever callback is stored at that moment.
    std::function<void(const Texts&)> answer;
};

// The order matters: REQUEST_LISTS takes the first two rows, so the camera and microphone lists
// must stay in front of the history list.
const ListKind LIST_KINDS[] = {
    {"getCameras", [](NativeUtils::ListCallback c) { NativeUtils::getCameras(std::move(c)); },
     [](const Texts& list) { NativeUtils::didFinishGetCameras(list); }},
    {"getMicrophones",
     [](NativeUtils::ListCallback c) { NativeUtils::getMicrophones(std::move(c), false); },
     [](const Texts& list) { NativeUtils::didFinishGetMicrophones(list); }},
    {"getHistoryFiles",
     [](NativeUtils::ListCallback c) { NativeUtils::getHistoryFiles(std::move(c)); },
     [](const Texts& list) { NativeUtils::didFinishGetHistoryFiles(list); }},
};

// A view into the table and not a copy. These two kinds drop their callback when the request
// returns, which the history list does not.
const std::span<const ListKind> REQUEST_LISTS = std::span(LIST_KINDS).first(2);

TEST_F(NativeUtilsTest, RequestListReachesItsCallbackOnlyDuringTheRequest) {
    for (const ListKind& kind : REQUEST_LISTS) {
        SCOPED_TRACE(kind.method);
        // The list arrives while the request is still running, the only time at which a callback
        // of these kinds can be reached.
        answerInside(kind.method, "()V", [&] {
            kind.answer({"{\"id\":\"0\"}", "{\"id\":\"1\"}"});
        });
        std::vector<Texts> received;
        kind.request([&](const Texts& list) { received.push_back(list); });
        // The request has returned and its callback is gone, so this list is dropped. Otherwise a
        // second entry would appear in the result.
        kind.answer({"late"});
        EXPECT_EQ(received, (std::vector<Texts>{{"{\"id\":\"0\"}", "{\"id\":\"1\"}"}}));
    }
}

TEST_F(NativeUtilsTest, SecondRequestReplacesTheFirstCallback) {
    for (const ListKind& kind : REQUEST_LISTS) {
        SCOPED_TRACE(kind.method);
        int answers = 0;
        // Each request is answered with the next number. The first callback must hold 1 and the
        // second 2; had the first stayed in the slot, it would have received both.
        answerInside(kind.method, "()V", [&] { kind.answer({std::to_string(++answers)}); });
        Texts first;
        Texts second;
        kind.request([&](const Texts& list) { first.push_back(list.at(0)); });
        kind.request([&](const Texts& list) { second.push_back(list.at(0)); });
        kind.answer({"late"});
        EXPECT_EQ(first, Texts{"1"});
        EXPECT_EQ(second, Texts{"2"});
    }
}

TEST_F(NativeUtilsTest, EmptyListAnswerReachesTheCallbackAsAnEmptyList) {
    answerInside("getCameras", "()V", [] { NativeUtils::didFinishGetCameras({}); });
    // The check inside the callback proves nothing if the callback never runs, so the calls are
    // counted. An empty list is still an answer and must be delivered once.
    int calls = 0;
    NativeUtils::getCameras([&](const Texts& list) {
        ++calls;
        EXPECT_TRUE(list.empty());
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeUtilsTest, CallbackThatRequestsAgainInsideItsAnswerRunsToItsEnd) {
    for (const ListKind& kind : LIST_KINDS) {
        SCOPED_TRACE(kind.method);
        int answers = 0;
        // The request below makes this handler answer 1, the outer callback then requests again,
        // and the handler answers 2 to the inner one before the outer callback finishes. The log
        // must show that nesting.
        answerInside(kind.method, "()V",
                     [&] { kind.answer({"answer " + std::to_string(++answers)}); });
        Texts log;
        bool isFirst = true;
        // The label lives on the heap, so a callback destroyed while it runs is caught.
        const std::string label = "outer callback with a label too long for inline storage";
        // The label is captured by value, so the copy belongs to the callback and dies with it.
        // The inner request replaces the stored callback while this one runs, and the last line
        // here reads the label again. That works only if the running callback does not live in the
        // slot being overwritten.
        kind.request([&, label](const Texts& list) {
            log.push_back(label + ": " + list.at(0));
            // Limits the nesting to one level even if this callback were reached a second time.
            if (isFirst) {
                isFirst = false;
                kind.request([&](const Texts& inner) { log.push_back("inner: " + inner.at(0)); });
            }
            log.push_back(label + ": done");
        });
        EXPECT_EQ(log, (Texts{label + ": answer 1", "inner: answer 2", label + ": done"}));
    }
}

TEST_F(NativeUtilsTest, HistoryListCallbackStaysUntilReplaced) {
    Texts received;
    NativeUtils::getHistoryFiles([&](const Texts& list) { received.push_back(list.at(0)); });
    // Both answers come after the request has returned and reach the same callback, so neither the
    // end of the request nor an answer empties this slot.
    NativeUtils::didFinishGetHistoryFiles({"20240101120000_3_4_1.json"});
    NativeUtils::didFinishGetHistoryFiles({"20240102120000_4_4_1.json"});
    // An empty callback takes the place of the old one. The next answer must then be dropped,
    // since calling an empty std::function throws.
    NativeUtils::getHistoryFiles({});
    NativeUtils::didFinishGetHistoryFiles({"dropped"});
    EXPECT_EQ(received, (Texts{"20240101120000_3_4_1.json", "20240102120000_4_4_1.json"}));
}

TEST_F(NativeUtilsTest, SharedFileOutcomesReachTheStoredCallback) {
    std::vector<std::pair<bool, std::string>> written;
    std::vector<std::pair<bool, std::string>> read;
    // No callback is stored yet, so this outcome goes nowhere and does not show up later when one
    // is.
    NativeUtils::didFinishWriteTextToSharing(true, "before any request");
    NativeUtils::writeTextToSharing("Started", "status.txt", [&](bool ok, const std::string& m) {
        written.emplace_back(ok, m);
    });
    NativeUtils::readTextFromSharing(
        "language.txt", [&](bool ok, const std::string& text) { read.emplace_back(ok, text); });
    // Both requests are waiting at this point. Writing and reading have separate slots, so each
    // outcome must reach its own callback, with the success flag and the text unchanged.
    NativeUtils::didFinishWriteTextToSharing(false, "disk full");
    NativeUtils::didFinishReadTextFromSharing(true, "fr");
    EXPECT_EQ(written, (std::vector<std::pair<bool, std::string>>{{false, "disk full"}}));
    EXPECT_EQ(read, (std::vector<std::pair<bool, std::string>>{{true, "fr"}}));
}

TEST_F(NativeUtilsTest, PickerAnswersReachTheDelegateFromOpenUntilClosed) {
    RecordingPicker picker;
    // This answer comes from within the open call. It arrives only if the delegate is stored
    // before Java is called, which is why the expected events begin with cancel.
    answerInside("openImagePicker", "(IZZZ)V",
                 [] { NativeUtils::didCancelImagePickerController(); });
    NativeUtils::openImagePicker(&picker, IMAGE_PICKER_SOURCE_CAMERA, false, false, false);
    // Two by three pixels of four bytes each, 24 bytes in all.
    unsigned char pixels[2 * 3 * 4] = {};
    NativeUtils::didFinishPickingMediaWithData(4, pixels, 2, 3);
    // A size that is zero or negative describes no pixels. The delegate still gets its answer with
    // the size as received, but with null in place of the bytes.
    NativeUtils::didFinishPickingMediaWithData(4, pixels, 0, 3);
    NativeUtils::didFinishPickingMediaWithData(4, pixels, 2, -1);
    NativeUtils::didFinishPickingMediaWithFile(5, "/tmp/photo.jpg");
    // A null path is dropped without an event, so the expected list holds a single file entry
    // before the timeout.
    NativeUtils::didFinishPickingMediaWithFile(5, nullptr);
    // An answer while the close call runs still finds the delegate.
    answerInside("closeImagePicker", "()V", [] { NativeUtils::didTimeoutImagePickerController(); });
    // The timeout sent from within this call is still delivered, so the delegate may be let go
    // only after the Java call has returned.
    NativeUtils::closeImagePicker();
    // From here on each kind of answer is sent once more and must be dropped, because a delegate
    // may no longer exist once it has closed its picker.
    NativeUtils::didCancelImagePickerController();
    NativeUtils::didTimeoutImagePickerController();
    NativeUtils::didFinishPickingMediaWithData(4, pixels, 2, 3);
    NativeUtils::didFinishPickingMediaWithFile(5, "/tmp/late.jpg");
    EXPECT_EQ(picker.events, (Texts{"cancel", "data 4 bytes 2x3", "data 4 null 0x3",
                                    "data 4 null 2x-1", "file 5 /tmp/photo.jpg", "timeout"}));
}

TEST_F(NativeUtilsTest, PickerPlusStoresItsDelegateBeforeTheCall) {
    RecordingPicker picker;
    // The only answer comes while the call is running, so a delegate stored after the call would
    // receive nothing.
    answerInside("openImagePickerPlus", "(ILjava/lang/String;ZLjava/lang/String;I)V",
                 [] { NativeUtils::didTimeoutImagePickerController(); });
    NativeUtils::openImagePickerPlus(&picker, IMAGE_PICKER_SOURCE_CAMERA, "2", false, "", -1);
    EXPECT_EQ(picker.events, Texts{"timeout"});
}

TEST_F(NativeUtilsTest, FrameDelegateIsStoredAfterTheStartCallAndEmptiedByStop) {
    RecordingCamera first;
    RecordingCamera second;
    unsigned char pixels[4] = {};
    answerInside("startBufferCamera", "(ZZZZ)V",
                 [&] { NativeUtils::captureImageBufferCameraOutput(pixels, 1, 1); });
    // The handler sends a frame during this call, but the delegate is stored only afterwards, so
    // that frame is lost. The picker works the other way round.
    NativeUtils::startBufferCamera(&first, false, false, false, false);
    NativeUtils::captureImageBufferCameraOutput(pixels, 1, 1);
    // During this call the slot still holds the first camera, which therefore gets the handler's
    // frame as its second. Frames after the call go to the second camera.
    NativeUtils::startBufferCamera(&second, false, false, false, false);
    NativeUtils::captureImageBufferCameraOutput(nullptr, 1, 1);
    // A frame without any area is passed on with null bytes although the pointer is valid, just as
    // picker data is.
    NativeUtils::captureImageBufferCameraOutput(pixels, 0, 0);
    NativeUtils::stopBufferCamera();
    // Stopping has emptied the slot, so this frame must not appear in either list.
    NativeUtils::captureImageBufferCameraOutput(pixels, 1, 1);
    EXPECT_EQ(first.frames, (Texts{"bytes 1x1", "bytes 1x1"}));
    EXPECT_EQ(second.frames, (Texts{"null 1x1", "null 0x0"}));
}

TEST_F(NativeUtilsTest, ExitEndsTheDirectorAndLinksGoToTheApplication) {
    class TestApplication : public engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
    };
    engine::Application::clearOpenedURLs();
    // No application exists yet, so this link is dropped. The list checked below therefore holds
    // only the one opened inside the block.
    NativeUtils::openURL("https://udid.quillfen.example/laravel/udid?key");
    {
        // Lives only for this block, as its existence is what gives openURL() somewhere to send
        // the link.
        TestApplication application;
        NativeUtils::openURL("https://udid.quillfen.example/laravel/udid?key");
    }
    EXPECT_EQ(engine::Application::getOpenedURLs(),
              Texts{"https://udid.quillfen.example/laravel/udid?key"});
    // The list of opened links is static and would otherwise still be filled in the next test that
    // reads it.
    engine::Application::clearOpenedURLs();

    NativeUtils::exitApp();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // The director is a singleton, so the ended state must be cleared for the tests that follow.
    engine::Director::getInstance()->reset();
    EXPECT_TRUE(side.getCalls().empty());
}

TEST_F(NativeUtilsTest, OnlyHttpAndHttpsLinksReachTheBrowser) {
    class TestApplication : public engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
    };
    struct Case {
        std::string link;
        bool isOpened;
        const char* reason;
    };
    // A link passes if it starts with http or https in either case, followed by the colon and two
    // slashes, has something after them, and contains no blank or control character. The row with
    // the NUL is given its full length of 33: 27 characters, the NUL and 5 more. Built without the
    // length it would end at the NUL and be an acceptable link.
    const Case cases[] = {
        {"http://www.plovex.example/privacy-policy", true, "http"},
        {"HTTPS://udid.quillfen.example/laravel/udid?key", true,
         "the scheme's case does not matter"},
        {"javascript:alert(document.cookie)", false, "a script"},
        {"javascript://%0Aalert(1)", false, "a script that looks like it has an authority"},
        {"file:///data/data/quillfen.plovex.android/shared_prefs/a.xml", false, "a local file"},
        {"intent://scan/#Intent;scheme=zxing;end", false, "an intent"},
        {"market://details?id=quillfen.plovex.android", false, "another app's scheme"},
        {"https://", false, "nothing after the scheme"},
        {"www.plovex.example", false, "no scheme"},
        {"", false, "empty"},
        {" https://www.plovex.example/", false, "a leading blank"},
        {"https://www.plovex.example/a b", false, "a blank inside"},
        {"https://www.plovex.example/\n", false, "a line break"},
        {"https://www.plovex.example/\t", false, "a tab"},
        {"https://www.plovex.example/\x7f", false, "a delete character"},
        {std::string("https://www.plovex.example/\0.evil", 33), false, "a NUL that would cut it"},
    };
    // Without an application openURL() drops everything, and the rows for refused links would pass
    // without testing the rule.
    TestApplication application;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        side.clearCalls();
        engine::Application::clearOpenedURLs();

        // The two functions take different routes, the first through Java and the second through
        // the application. Both must apply the same rule, so every link is tried on each.
        NativeUtils::openWebBrowser(c.link);
        NativeUtils::openURL(c.link);

        if (c.isOpened) {
            ASSERT_EQ(side.getCalls().size(), 1u);
            EXPECT_EQ(side.getCalls().front().method, "openWebBrowser");
            // The link goes on exactly as given, including an upper-case scheme.
            EXPECT_EQ(side.getCalls().front().arguments, std::vector<JavaArgument>{c.link});
            EXPECT_EQ(engine::Application::getOpenedURLs(), Texts{c.link});
        } else {
            EXPECT_TRUE(side.getCalls().empty()) << "nothing reaches the Java side";
            EXPECT_TRUE(engine::Application::getOpenedURLs().empty()) << "nor the engine";
        }
    }
    engine::Application::clearOpenedURLs();
}

TEST_F(NativeUtilsTest, EveryBridgeCallReachesAMethodOfItsOwnThatTheSimulatedDeviceAnswers) {
    native_test::callEveryBridgeOperation();
    std::set<std::string> methods;
    for (const java::JavaCall& call : side.getCalls()) {
        SCOPED_TRACE(call.method);
        EXPECT_EQ(call.classPath, CLASS_PATH);
        EXPECT_TRUE(java::canCall(call.signature, call.arguments));
        // Inserting a name that is already present reports false, so an operation that shares a
        // Java method with another is named here and not merely missing from the total.
        EXPECT_TRUE(methods.insert(call.method).second) << "reached twice";
    }
    EXPECT_EQ(methods.size(), static_cast<size_t>(native_test::BRIDGE_METHOD_COUNT));

    // Takes over as the Java side for the second run, while the calls of the first stay in the
    // recording side.
    device::SimulatedDevice simulatedDevice{device::DeviceProfile{}};
    java::setJavaSide(&simulatedDevice);
    native_test::callEveryBridgeOperation();
    // Both runs use the same sequence, and the names were shown above to be distinct, so the
    // simulated device must have received as many calls as there are methods.
    EXPECT_EQ(simulatedDevice.getCalls().size(), methods.size());
    // Each unanswered call is reported with its name and signature, so one run of the test lists
    // every method the simulated device still needs.
    for (const java::JavaCall& call : simulatedDevice.getMissingCalls()) {
        ADD_FAILURE() << "the simulated device does not answer " << call.method << " "
                      << call.signature;
    }
}

}  // namespace
