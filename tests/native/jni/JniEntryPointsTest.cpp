/*
 * Calls the jni functions directly, without a JVM, and checks what the app receives. Device events
 * take a queued path: the call only posts the event, and the screen or data manager sees it when
 * director->step runs a frame, in the order of posting. Images take a direct path: they reach the
 * delegates stored in NativeUtils before the call returns, so their cases step no frame. A
 * RecordingScreen keeps the events as text, while ImageReceiver keeps the images as a byte sum and
 * a size.
 */
#include "native/JniEntryPoints.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "native/BufferCameraDelegate.h"
#include "native/ImagePickerDelegate.h"
#include "tests/support/AppFixture.h"

namespace {

using Entries = std::vector<std::string>;

// Reads every byte of the images it gets, so that an image passed on with too few bytes is an
// overrun that the sanitizers report.
class ImageReceiver : public ImagePickerDelegate, public BufferCameraDelegate {
public:
    void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                       int height) override {
        receive("picked " + std::to_string(code), bytes, width, height);
    }
    void didFinishPickingMediaWithFile(int, const char*) override {}
    void didCancelImagePickerController() override {}
    void didTimeoutImagePickerController() override {}
    void captureImageBufferCameraOutput(unsigned char* bytes, int width, int height) override {
        receive("frame", bytes, width, height);
    }

    std::vector<std::string> received;

private:
    // The delegate interface carries no byte count, so the length can only come from the sizes:
    // 2x3 means 2 * 3 * 4 = 24 bytes. Null bytes are recorded as a result of their own and are not
    // read, whatever the sizes say.
    void receive(const std::string& what, const unsigned char* bytes, int width, int height) {
        unsigned sum = 0;
        if (bytes) {
            const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            for (size_t index = 0; index < size; ++index) {
                sum += bytes[index];
            }
        }
        received.push_back(what +
                           (bytes ? " bytes summing to " + std::to_string(sum) : " no bytes") +
                           " " + std::to_string(width) + "x" + std::to_string(height));
    }
};

class JniEntryPointsTest : public AppFixture {};

TEST_F(JniEntryPointsTest, EveryEventReachesTheScreenAtTheNextFrameInOrder) {
    struct Case {
        std::function<void()> post;
        const char* expected;
    };
    // The float values are exact in binary, so their text has no rounding digits. didVolumeUp is
    // listed twice in a row to show that equal events are delivered separately and not merged into
    // one.
    const Case cases[] = {
        {[] { jni::didUpdateLocation(47.25f, 8.5f, 410); }, "didUpdateLocation(47.25, 8.5, 410)"},
        {[] { jni::didProximitySensor(true); }, "didProximitySensor(true)"},
        {[] { jni::didShakeThePhone(2); }, "didShakeThePhone(2)"},
        {[] { jni::didUpdateHeading(271.5f); }, "didUpdateHeading(271.5)"},
        {[] { jni::didUpdateAccelerometer(0.25f, -9.75f, 1); },
         "didUpdateAccelerometer(0.25, -9.75, 1)"},
        {[] { jni::didEnableBluetooth(); }, "didEnableBluetooth()"},
        {[] { jni::didPhoneCallConnected(); }, "didPhoneCallConnected()"},
        {[] { jni::didPhoneCallDisconnected(); }, "didPhoneCallDisconnected()"},
        {[] { jni::didVolumeDown(); }, "didVolumeDown()"},
        {[] { jni::didVolumeUp(); }, "didVolumeUp()"},
        {[] { jni::didVolumeUp(); }, "didVolumeUp()"},
        {[] { jni::didHomeButton(); }, "didHomeButton()"},
        {[] { jni::didPowerButton(); }, "didPowerButton()"},
        {[] { jni::didTouchID(); }, "didTouchID()"},
        {[] { jni::didTouchIDNotEnrolled(); }, "didTouchIDNotEnrolled()"},
        {[] { jni::didTouchIDCancelled(); }, "didTouchIDCancelled()"},
        {[] { jni::did3DTouch(0.75f); }, "did3DTouch(0.75)"},
        {[] { jni::didAudioFrequencyDetection(1000.5f); }, "didAudioFrequencyDetection(1000.5)"},
        {[] { jni::didWifiReached(); }, "didWifiReached()"},
        {[] { jni::didCellularReached(); }, "didCellularReached()"},
        {[] { jni::didNetworkNotReached(); }, "didNetworkNotReached()"},
        {[] { jni::didHeadsetPlugged(); }, "didHeadsetPlugged()"},
        {[] { jni::didHeadsetUnplugged(); }, "didHeadsetUnplugged()"},
        {[] { jni::didPopupCancelled(); }, "didPopupCancelled()"},
        {[] { jni::didChargeDetector(false); }, "didChargeDetector(false)"},
        {[] { jni::didUpdateBarometer(1013.25f); }, "didUpdateBarometer(1013.25)"},
        {[] { jni::didUpdateBrightness(120.5f); }, "didUpdateBrightness(120.5)"},
    };
    RecordingScreen* screen = showRecordingScreen();
    ASSERT_NE(screen, nullptr);
    Entries expected;
    for (const Case& c : cases) {
        c.post();
        expected.push_back(c.expected);
    }
    EXPECT_EQ(screen->events, Entries{}) << "nothing arrives inside the entry point";
    // A single step must deliver the whole queue, since the cases above post without a frame in
    // between.
    director->step(0);
    EXPECT_EQ(screen->events, expected);
}

TEST_F(JniEntryPointsTest, EventsFromAnotherThreadArriveInTheOrderTheyWerePosted) {
    constexpr int EVENT_COUNT = 200;
    RecordingScreen* screen = showRecordingScreen();
    // The lambda can use EVENT_COUNT without capturing it because it is a constexpr whose value is
    // known at compile time.
    std::thread javaThread([] {
        for (int kind = 0; kind < EVENT_COUNT; ++kind) {
            jni::didShakeThePhone(kind);
        }
    });
    // Joining before the step means that the 200 posts are complete when the frame runs, so one
    // frame must yield exactly 200 events.
    javaThread.join();
    director->step(0);
    // A fatal check, because the loop below indexes the events up to EVENT_COUNT.
    ASSERT_EQ(screen->events.size(), static_cast<size_t>(EVENT_COUNT));
    for (int kind = 0; kind < EVENT_COUNT; ++kind) {
        EXPECT_EQ(screen->events[static_cast<size_t>(kind)],
                  "didShakeThePhone(" + std::to_string(kind) + ")");
    }
}

TEST_F(JniEntryPointsTest, EventsWaitWhileTheAppIsInTheBackground) {
    RecordingScreen* screen = showRecordingScreen();
    getDelegate()->applicationDidEnterBackground();
    jni::didVolumeUp();
    // A frame that runs in the background must hold the volume event back without losing it. It
    // arrives after the foreground event, although it was posted first.
    director->step(0);
    EXPECT_EQ(screen->events, (Entries{"applicationDidEnterBackground()"}));

    getDelegate()->applicationWillEnterForeground();
    director->step(0);
    EXPECT_EQ(screen->events, (Entries{"applicationDidEnterBackground()",
                                       "applicationWillEnterForeground()", "didVolumeUp()"}));
}

TEST_F(JniEntryPointsTest, EventsReachTheDelegateWithoutAScreen) {
    DeviceCheckObject* check = makeCheck(DEVICE_CHECK_LIGHT);
    dataManager->lightCheck = check;
    jni::didUpdateBrightness(40);
    // Still 0 here, because the entry point only queues the value and the step applies it.
    EXPECT_EQ(check->initialBrightness, 0);
    director->step(0);
    EXPECT_EQ(check->initialBrightness, 40);
}

TEST_F(JniEntryPointsTest, EventsQueuedBeforeANewDelegateReachTheNewOne) {
    RecordingScreen* screen = showRecordingScreen();
    jni::didHomeButton();
    // Replaces the delegate while the event is still queued. The queue must outlive the old
    // delegate, and the screen shown earlier must still be the one that receives the event.
    initApplication(nullptr);
    director->step(0);
    EXPECT_EQ(screen->events, (Entries{"didHomeButton()"}));
}

TEST_F(JniEntryPointsTest, PassesTheBytesOnlyWhenTheyHoldTheWholeImage) {
    struct Case {
        size_t size;
        bool isNull;
        int width;
        int height;
        bool isPassed;
        const char* reason;
    };
    // The last rows catch size arithmetic that is too narrow. 65536 * 65536 is 2^32 pixels, and (1
    // << 30) * 4 * 4 is 2^34 bytes; both wrap to 0 in 32 bits, which 16 bytes would seem to
    // satisfy. INT_MAX * INT_MAX * 4 wraps to 4 in 32 bits and turns negative in signed 64 bits.
    // The negative height gives -24, which also passes a plain signed comparison with 24.
    const Case cases[] = {
        {24, false, 2, 3, true, "exactly width x height x 4"},
        {25, false, 2, 3, true, "more than needed"},
        {23, false, 2, 3, false, "one byte short"},
        {0, true, 2, 3, false, "no array"},
        {24, false, 0, 3, false, "no width"},
        {24, false, 2, -3, false, "a negative height"},
        {16, false, 65536, 65536, false, "a pixel count whose bytes overflow 32 bits"},
        {16, false, 1 << 30, 4, false, "a byte count that wraps to 0 in 32 bits"},
        {16, false, INT_MAX, INT_MAX, false, "the largest sizes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Exactly `size` bytes, so that reading past them is an overrun.
        std::vector<unsigned char> bytes(c.size, 1);
        unsigned char* data = c.isNull ? nullptr : bytes.data();
        ImageReceiver receiver;
        NativeUtils::_delegateImagePicker = &receiver;
        NativeUtils::_delegateBufferCamera = &receiver;

        // One receiver serves both roles, so each row checks the picker and the camera entry
        // points against the same size rule.
        jni::didFinishPickingMediaWithData(9, data, c.size, c.width, c.height);
        jni::didCaptureImageBufferCameraOutput(data, c.size, c.width, c.height);

        const std::string sizes = " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        // The bytes are ones, so the sum equals the number read: 24 even when 25 were supplied. A
        // refused image still arrives, with null bytes and its sizes unchanged.
        const std::string image = c.isPassed ? " bytes summing to 24" : " no bytes";
        EXPECT_EQ(receiver.received,
                  (Entries{"picked 9" + image + sizes, "frame" + image + sizes}));
        // The receiver dies at the end of this round, so the stored raw pointers must be cleared
        // before then.
        NativeUtils::_delegateImagePicker = nullptr;
        NativeUtils::_delegateBufferCamera = nullptr;
    }
}

}  // namespace
