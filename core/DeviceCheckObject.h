#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "core/ENUM_DEVICE_CHECK_STATE.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

// One check of a test: its kind, the options its request gave it, its state, and the readings
// and verdicts that screens, background detectors and the automatic rules write into it. The
// fields are read and written directly by their users; a kind uses only the fields listed for
// it and the others keep their first values. Main thread only.
class DeviceCheckObject : public engine::Ref {
public:
    // A new check of that kind with every other field zero, false or empty. The caller owns the
    // one reference; the check is not autoreleased. Null when memory runs out.
    static DeviceCheckObject* create(ENUM_DEVICE_CHECK_INDEX type);

    // States 1 to 3: a finished check ignores every further verdict.
    bool isFinished() const;
    // States 1 to 4.
    bool isOver() const;
    // A camera check made from a camera of the platform's list, whose description always
    // names a type; the shared check of the camera entries has neither a type nor an id.
    bool isListedCamera() const;

    // All kinds.
    const ENUM_DEVICE_CHECK_INDEX type;
    ENUM_DEVICE_CHECK_STATE state = DEVICE_CHECK_STATE_UNTESTED;
    // The request key the result files report; checks made from the camera and microphone
    // lists carry the kind word followed by the list index.
    std::string key;
    // Translation key of the title.
    std::string title;
    bool isNotSupported = false;
    // Seconds left in the running phase of the check's screen; never below 0.
    int secondsLeft = 0;
    // Time limit in seconds.
    int seconds = 0;
    // Time limit in seconds of a screen's second phase (the user's verdict or a wait).
    int answerSeconds = 0;
    // The note an automatic rule stored with the state (the RESULT_TEXT_ texts); else empty.
    std::string resultText;
    // The main screen's inline automatic test runs this check now.
    bool isInProgress = false;
    // The flash, vibration or fingerprint check is judged by the user.
    bool isManual = false;
    // The screen was left through the base screen's close operation.
    bool isClosed = false;

    // Location (and the start check, which the background detector may settle too).
    bool isLocationReceived = false;
    float longitude = 0;
    float latitude = 0;
    float altitude = 0;

    // Bluetooth and the start check.
    bool isBluetoothTriggered = false;

    // Compass, in degrees. The reference is the first non-zero heading; 0 while none arrived.
    float headingTolerance = 0;
    float initialHeading = 0;
    bool isHeadingTriggered = false;

    // Screen checks.
    // Step of the full-screen colour sequence, 0 to 5.
    int lcdStep = 0;
    std::array<engine::Color3B, 5> lcdColors{};
    // Shown as "Not scratched" for -1, "Not detected" for 0, else as the count; nothing sets it.
    int scratchCount = 0;
    // The grid is the border cells plus both diagonals.
    bool isDigitizerCross = false;
    // Wanted cell size in design units.
    float digitizerCellWidth = 0;
    float digitizerCellHeight = 0;
    engine::Color3B digitizerCellColor;
    engine::Color3B digitizerTouchedColor;
    int digitizerSeconds = 0;
    // Cells not yet touched; none left passes the check.
    int digitizerCellsLeft = 0;

    // Phone call.
    std::string phoneNumber;
    // The user must place a call; such a check is never settled automatically.
    bool isCallAdvance = false;
    int callSeconds = 0;

    // Speaker, microphone, ear and microphone.
    // Listening time per tone in seconds; a speaker check keeps 0.
    int loopbackSeconds = 0;
    // Data-source id of the microphone the check uses; empty when not bound to one.
    std::string microphoneId;
    // Index of that microphone in the platform's list.
    std::string microphoneIndex;

    // Background detectors.
    bool isMotionTriggered = false;
    bool isAccelerometerTriggered = false;
    bool isProximityTriggered = false;
    bool isBarometerTriggered = false;
    // The change of the light reading that passes the check. The reference is the first reading;
    // 0 while none arrived.
    float brightnessThreshold = 0;
    float initialBrightness = 0;
    bool isLightTriggered = false;

    // Touch checks.
    int multiTouchSeconds = 0;
    int touch3DSeconds = 0;

    // Cameras.
    bool isBothCamerasWanted = false;
    bool isFrontCameraWanted = false;
    bool isRearCameraWanted = false;
    bool isFrontCameraPassed = false;
    bool isRearCameraPassed = false;
    // Keys reported for the both-cameras, front and rear entries, as the request wrote them.
    std::string bothCamerasKey;
    std::string frontCameraKey;
    std::string rearCameraKey;
    bool isCameraManual = false;
    bool isFrontCameraAutomatic = false;
    bool isRearCameraAutomatic = false;
    int cameraSeconds = 0;
    // A camera of the platform's list: its type name (which picks the icon), its id for the
    // image picker (empty for the front and rear entries) and its index in the list.
    std::string cameraDeviceType;
    std::string cameraId;
    std::string cameraIndex;
    bool isFrontCamera = false;
    bool isPickerManual = false;
    // Seconds handed to the image picker; -1 for none.
    int pickerSeconds = 0;
    // Failure reasons offered after a time-out, and which of them the user chose.
    std::vector<std::string> cameraOptions;
    std::vector<bool> cameraOptionAnswers;

    // Headset keys.
    bool isHeadsetVolumeUpPressed = false;
    bool isHeadsetVolumeDownPressed = false;
    int headsetButtonsSeconds = 0;

    // Fingerprint.
    bool isTouchIDNotEnrolled = false;
    bool isTouchIDAdvance = false;
    bool isTouchIDSemi = false;
    // The verdict comes from the station's file, waited for touchIDLinuxSeconds.
    bool isTouchIDLinux = false;
    int touchIDLinuxSeconds = 0;

    // Wi-Fi network to join.
    std::string wifiName;
    std::string wifiPassword;

    // Appearance: option texts (translation keys) and which the user chose. With
    // isOptionRequired exactly one must be chosen.
    bool isOptionRequired = false;
    std::vector<std::string> options;
    std::vector<bool> optionAnswers;

    // Glass: the full-screen colour as six hexadecimal digits, red first.
    std::string glassColor;

    // Place-down screen.
    std::string placedownText;
    std::string placedownSubtext;
    bool isPlacedownLeft = false;

    // The holder of a test's audio passes only.
    // A speaker or loop-back check passed in this test.
    bool isLoopbackPassed = false;
    bool isEarAndMicPassed = false;
    // The microphone proven by the first loop-back pass, and by the ear-and-mic pass.
    std::string loopbackMicrophoneId;
    std::string earAndMicMicrophoneId;

private:
    explicit DeviceCheckObject(ENUM_DEVICE_CHECK_INDEX kind) : type(kind) {}
};
