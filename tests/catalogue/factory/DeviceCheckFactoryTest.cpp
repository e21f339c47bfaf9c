/*
 * Drives DataManager::getDeviceCheck with tables of keys, titles, seconds and options and compares
 * the fields of the check it returns. MadeCheck holds each result for one scope, and the later
 * tests pass it on to the icon lookup. Results also depend on state outside the arguments: guided
 * mode, the answers of the recording Java side and the assets path. A test that relies on one of
 * these sets it before the call that reads it. The factory in turn registers some kinds in
 * DataManager, which the background test resets between its rows.
 */
#include <string>
#include <vector>

#include "catalogue/RequestText.h"
#include "tests/catalogue/factory/CatalogueFixture.h"

namespace {

// A check made by the factory, released when the test ends.
class MadeCheck {
public:
    // The defaults describe a plain entry with a limit of 60 seconds and no options, so a test
    // spells out just the arguments it varies.
    MadeCheck(const std::string& key, const std::string& title = "", int seconds = 60,
              const std::string& mode = "", const std::string& extra = "")
        : check(DataManager::getDeviceCheck(key, title, seconds, mode, extra)) {}
    // Gives back the reference that came with the check. The null test lets a test report a
    // missing check through get() instead of crashing here.
    ~MadeCheck() {
        if (check != nullptr) {
            check->release();
        }
    }
    // A copy would hold the same pointer and release the check a second time.
    MadeCheck(const MadeCheck&) = delete;
    MadeCheck& operator=(const MadeCheck&) = delete;
    // Const applies to the holder and not to the check, so tests can write fields such as cameraId
    // through a const MadeCheck.
    DeviceCheckObject* operator->() const { return check; }
    // Needed for calls that take the pointer and for pointers to members, written
    // (*check.get()).*field, because the class has no ->* operator. The pointer must not be used
    // after the holder is gone.
    DeviceCheckObject* get() const { return check; }

private:
    // Holds one reference, released in the destructor and nowhere else.
    DeviceCheckObject* check;
};

// Gives these tests their own suite name. The fixture turns guided mode on before each of them.
class DeviceCheckFactoryTest : public CatalogueFixture {};

// The keys lcd, lcd-deadpixels and lcddeadpixels are left out on purpose: their kind depends on
// guided mode, which has a test further down.
TEST_F(DeviceCheckFactoryTest, EveryKeyGivesItsKindWhateverItsCase) {
    struct Case {
        const char* key;
        ENUM_DEVICE_CHECK_INDEX kind;
    };
    // Written in other cases than the key table, so that only a lower-cased match finds them.
    const Case cases[] = {
        {"GPS_Bluetooth_Touch_ID", DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID},
        {"GPS", DEVICE_CHECK_GPS},
        {"BlueTooth", DEVICE_CHECK_BLUETOOTH},
        {"ProximitySensor", DEVICE_CHECK_PROXIMITY},
        {"PROXIMITY-SENSOR", DEVICE_CHECK_PROXIMITY},
        {"Proximity", DEVICE_CHECK_PROXIMITY},
        {"MotionSensor", DEVICE_CHECK_MOTION},
        {"MOTION-SENSOR", DEVICE_CHECK_MOTION},
        {"Motion", DEVICE_CHECK_MOTION},
        {"GyroScope", DEVICE_CHECK_MOTION},
        {"AccelEROmeter", DEVICE_CHECK_ACCELEROMETER},
        {"Compass", DEVICE_CHECK_COMPASS},
        {"LCD2", DEVICE_CHECK_LCD},
        {"LCD_SCREEN", DEVICE_CHECK_LCD_SCREEN},
        {"Digitizer", DEVICE_CHECK_DIGITIZER},
        {"TouchScreen", DEVICE_CHECK_DIGITIZER},
        {"VolumeUp", DEVICE_CHECK_VOLUME_UP},
        {"VolumeDown", DEVICE_CHECK_VOLUME_DOWN},
        {"MuteSwitch", DEVICE_CHECK_MUTE_SWITCH},
        {"Home", DEVICE_CHECK_HOME_BUTTON},
        {"HomeButton", DEVICE_CHECK_HOME_BUTTON},
        {"POWER", DEVICE_CHECK_POWER_BUTTON},
        {"PowerButton", DEVICE_CHECK_POWER_BUTTON},
        {"Flash", DEVICE_CHECK_FLASH},
        {"Vibration", DEVICE_CHECK_VIBRATION},
        {"Call", DEVICE_CHECK_CALL},
        {"Speaker", DEVICE_CHECK_SPEAKER},
        {"RecordBack", DEVICE_CHECK_MICROPHONE},
        {"Audio-Loopback", DEVICE_CHECK_MICROPHONE},
        {"AudioLoopback", DEVICE_CHECK_MICROPHONE},
        {"Microphone", DEVICE_CHECK_MICROPHONE},
        {"Microphones", DEVICE_CHECK_MICROPHONE},
        {"MICTOP", DEVICE_CHECK_MICROPHONE},
        {"MICBOTTOM", DEVICE_CHECK_MICROPHONE},
        {"MICFRONT", DEVICE_CHECK_MICROPHONE},
        {"MICREAR", DEVICE_CHECK_MICROPHONE},
        {"Button_Headphone", DEVICE_CHECK_HEADSET_BUTTONS},
        {"Headset-Buttons", DEVICE_CHECK_HEADSET_BUTTONS},
        {"HeadsetButton", DEVICE_CHECK_HEADSET_BUTTONS},
        {"HeadsetBtnFunc", DEVICE_CHECK_HEADSET_BUTTONS},
        {"HeadsetButtons", DEVICE_CHECK_HEADSET_BUTTONS},
        {"HPhone", DEVICE_CHECK_HEADSET_SPEAKER},
        {"Headset-Speaker", DEVICE_CHECK_HEADSET_SPEAKER},
        {"HeadsetSpeaker", DEVICE_CHECK_HEADSET_SPEAKER},
        {"TouchID", DEVICE_CHECK_TOUCH_ID},
        {"MultiTouch", DEVICE_CHECK_MULTITOUCH},
        {"3DTouch", DEVICE_CHECK_TOUCH_3D},
        {"ThreeDTouch", DEVICE_CHECK_TOUCH_3D},
        {"Earphone", DEVICE_CHECK_EARPHONE},
        {"EarAndMic", DEVICE_CHECK_EAR_AND_MIC},
        {"Camera", DEVICE_CHECK_CAMERA},
        {"Camera_Manual", DEVICE_CHECK_CAMERA},
        {"Cameras", DEVICE_CHECK_CAMERA},
        {"CamFront", DEVICE_CHECK_CAMERA},
        {"CamRear", DEVICE_CHECK_CAMERA},
        {"CamWideAngle", DEVICE_CHECK_CAMERA},
        {"CAMWIDEANGLEFRONT", DEVICE_CHECK_CAMERA},
        {"CAMWIDEANGLEREAR", DEVICE_CHECK_CAMERA},
        {"CAMTELEPHOTO", DEVICE_CHECK_CAMERA},
        {"CamTelephotoFront", DEVICE_CHECK_CAMERA},
        {"CamTelephotoRear", DEVICE_CHECK_CAMERA},
        {"CAMULTRAWIDE", DEVICE_CHECK_CAMERA},
        {"CamUltraWideFront", DEVICE_CHECK_CAMERA},
        {"CamUltraWideRear", DEVICE_CHECK_CAMERA},
        {"CAMTRUEDEPTH", DEVICE_CHECK_CAMERA},
        {"CamTrueDepthFront", DEVICE_CHECK_CAMERA},
        {"CamTrueDepthRear", DEVICE_CHECK_CAMERA},
        {"WiFi", DEVICE_CHECK_WIFI},
        {"Cellular", DEVICE_CHECK_CELLULAR},
        {"Charge", DEVICE_CHECK_CHARGE},
        {"Wireless-Charge", DEVICE_CHECK_WIRELESS_CHARGE},
        {"WirelessCharge", DEVICE_CHECK_WIRELESS_CHARGE},
        {"Appearance", DEVICE_CHECK_APPEARANCE},
        {"Barometer", DEVICE_CHECK_BAROMETER},
        {"Light", DEVICE_CHECK_LIGHT},
        {"Brightness", DEVICE_CHECK_LIGHT},
        {"Glass", DEVICE_CHECK_GLASS},
        {"PlaceDown", DEVICE_CHECK_PLACEDOWN},
        {"Place-Down", DEVICE_CHECK_PLACEDOWN},
        {"Complete", DEVICE_CHECK_COMPLETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const MadeCheck check(c.key);
        // Stops before the lines below, which read through the pointer.
        ASSERT_NE(check.get(), nullptr);
        EXPECT_EQ(check->type, c.kind);
        // Lower-casing serves the match alone; the check keeps the spelling it was given, so GPS
        // stays GPS.
        EXPECT_EQ(check->key, c.key);
    }
}

TEST_F(DeviceCheckFactoryTest, KeysThatNameNoCheckGiveKindNone) {
    using namespace std::string_literals;
    // A key has to match as a whole: blanks, a line break or an added digit spoil it, and bytes
    // outside ASCII are not folded into letters. The s suffix gives "gps\0" four characters, so a
    // comparison that stops at the NUL would wrongly find gps. The hex escapes end where they
    // should because g and S are not hex digits; a letter from a to f in that place would be
    // swallowed.
    const std::string keys[] = {
        "",           " gps", "gps ",    "gps\n",       "Gps2",   "g ps",      "CAMTELEPHOTO2",
        "MICBOTTOM1", "lcd3", "unknown", "\xc3\x89gps", "gps\0"s, "G\xc3\x90S"};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const MadeCheck check(key);
        // An unknown or empty key still yields an object, of kind none, so callers tell the
        // failure by the type and not by a null pointer.
        EXPECT_EQ(check->type, DEVICE_CHECK_NONE);
        EXPECT_EQ(check->key, key);
    }
}

TEST_F(DeviceCheckFactoryTest, LcdKeysFollowGuidedModeExceptLcd2) {
    struct Case {
        const char* key;
        bool isGuided;
        ENUM_DEVICE_CHECK_INDEX kind;
    };
    // The three lcd spellings switch kind with guided mode, while lcd2 gives the plain kind in
    // both. It is therefore the key for a request that must not depend on the setting.
    const Case cases[] = {
        {"lcd", true, DEVICE_CHECK_LCD_GUIDED},
        {"LCD-DeadPixels", true, DEVICE_CHECK_LCD_GUIDED},
        {"lcddeadpixels", true, DEVICE_CHECK_LCD_GUIDED},
        {"lcd", false, DEVICE_CHECK_LCD},
        {"LCD-DeadPixels", false, DEVICE_CHECK_LCD},
        {"lcddeadpixels", false, DEVICE_CHECK_LCD},
        {"lcd2", true, DEVICE_CHECK_LCD},
        {"lcd2", false, DEVICE_CHECK_LCD},
    };
    // Red, green, blue, white and black; the order is part of the comparison. The outer braces
    // belong to std::array and the next ones to the array inside it.
    const std::array<engine::Color3B, 5> colors = {
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.isGuided ? " guided" : " not guided"));
        // Has to come before the check is made, since the kind is chosen during that call. The
        // fixture restores the setting afterwards.
        settings->isGuidedMode = c.isGuided;
        const MadeCheck check(c.key);
        EXPECT_EQ(check->type, c.kind);
        // The colours are the same for both kinds and in both modes.
        EXPECT_EQ(check->lcdColors, colors);
    }
}

TEST_F(DeviceCheckFactoryTest, TitleAndTimeLimits) {
    struct Case {
        const char* key;
        const char* title;
        int seconds;
        const char* expectedTitle;
        int expectedSeconds;
        const char* reason;
    };
    // Limits below 1 turn into 60: 0 and -5 do, 1 stays 1. Two kinds stand apart. The start check
    // keeps what it was given, even -3, and the complete marker drops its 90 for 0.
    const Case cases[] = {
        {"GPS", "", 30, "GPS", 30, "an empty title becomes the key as written"},
        {"gps", "Location Check", 30, "Location Check", 30, "a title stays as written"},
        {"", "", 0, "", 60, "an empty key"},
        {"gps", "", 0, "gps", 60, "no limit below one second"},
        {"gps", "", -5, "gps", 60, "a negative limit"},
        {"gps", "", 1, "gps", 1, "one second is a limit"},
        {"unknown", "", 0, "unknown", 60, "kind none follows the rule too"},
        {"gps_bluetooth_touch_id", "", 0, "gps_bluetooth_touch_id", 0, "the start check keeps 0"},
        {"GPS_BLUETOOTH_TOUCH_ID", "", -3, "GPS_BLUETOOTH_TOUCH_ID", -3, "and a negative limit"},
        {"complete", "", 90, "complete", 0, "the marker has no limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const MadeCheck check(c.key, c.title, c.seconds);
        EXPECT_EQ(check->title, c.expectedTitle);
        EXPECT_EQ(check->seconds, c.expectedSeconds);
        // The limit for answering starts out equal to the corrected limit, not to the number that
        // was passed.
        EXPECT_EQ(check->answerSeconds, c.expectedSeconds);
    }
}

TEST_F(DeviceCheckFactoryTest, PhaseLimitsTakeTheSecondsAsPassed) {
    struct Case {
        const char* key;
        // A pointer to a member lets each row name the field it is about, so one loop serves
        // several fields.
        int DeviceCheckObject::*phase;
        int seconds;
        int expectedSeconds;
    };
    // These kinds keep a second limit that skips the correction. For camera with 0 the phase limit
    // stays 0 while seconds becomes 60; for multitouch with -2 it stays -2. Code that reads a
    // phase limit must therefore cope with zero and negative values.
    const Case cases[] = {
        {"camera", &DeviceCheckObject::cameraSeconds, 0, 60},
        {"camera", &DeviceCheckObject::cameraSeconds, 45, 45},
        {"multitouch", &DeviceCheckObject::multiTouchSeconds, -2, 60},
        {"3dtouch", &DeviceCheckObject::touch3DSeconds, 20, 20},
        {"headsetbuttons", &DeviceCheckObject::headsetButtonsSeconds, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.seconds));
        const MadeCheck check(c.key, "", c.seconds);
        // Compared with the number passed in, whereas the two lines below use the corrected one.
        EXPECT_EQ((*check.get()).*c.phase, c.seconds);
        EXPECT_EQ(check->seconds, c.expectedSeconds);
        EXPECT_EQ(check->answerSeconds, c.expectedSeconds);
    }
}

TEST_F(DeviceCheckFactoryTest, ModeWordsSetFlagsOnlyWhenWholeInAnyCase) {
    struct Case {
        const char* key;
        const char* mode;
        const char* extra;
        bool DeviceCheckObject::*flag;
        bool expected;
    };
    // A word counts in any case but only as a whole: "manual " with its blank and "advanced" set
    // nothing. The position matters too. A call looks for advance in extra, since its mode is the
    // phone number, while touchid looks for it in mode. Kinds without a manual mode ignore the
    // word, as gps does.
    const Case cases[] = {
        {"flash", "MANUAL", "", &DeviceCheckObject::isManual, true},
        {"flash", "manual ", "", &DeviceCheckObject::isManual, false},
        {"flash", "auto", "", &DeviceCheckObject::isManual, false},
        {"vibration", "Manual", "", &DeviceCheckObject::isManual, true},
        {"gps", "manual", "", &DeviceCheckObject::isManual, false},
        {"call", "900", "ADVANCE", &DeviceCheckObject::isCallAdvance, true},
        {"call", "900", "advanced", &DeviceCheckObject::isCallAdvance, false},
        {"call", "advance", "basic", &DeviceCheckObject::isCallAdvance, false},
        {"touchid", "Advance", "", &DeviceCheckObject::isTouchIDAdvance, true},
        {"touchid", "manual", "", &DeviceCheckObject::isManual, true},
        {"touchid", "SEMI", "", &DeviceCheckObject::isTouchIDSemi, true},
        {"touchid", "linux", "", &DeviceCheckObject::isTouchIDLinux, true},
        {"touchid", "auto", "", &DeviceCheckObject::isManual, false},
        {"touchid", "semi", "", &DeviceCheckObject::isTouchIDLinux, false},
        {"touchid", "linux2", "", &DeviceCheckObject::isTouchIDLinux, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " [" + c.mode + "] [" + c.extra + "]");
        const MadeCheck check(c.key, "", 60, c.mode, c.extra);
        // Looks at the one flag that the row names. That semi leaves the linux flag alone needs a
        // row of its own, which the table has.
        EXPECT_EQ((*check.get()).*c.flag, c.expected);
    }
}

TEST_F(DeviceCheckFactoryTest, TextOptionsAreStoredAsWrittenOrLeftEmpty) {
    struct Case {
        const char* key;
        const char* mode;
        const char* extra;
        std::string DeviceCheckObject::*field;
        std::string expected;
        const char* reason;
    };
    // The options go straight to the factory, not through the text form with its ":" and ";", so
    // values may hold those signs. A phone number loses its separators but keeps a leading plus.
    // One with other content is dropped as a whole: "900;reboot" gives an empty number and not
    // 900.
    const Case cases[] = {
        {"call", "900", "", &DeviceCheckObject::phoneNumber, "900", "a number"},
        {"call", "", "", &DeviceCheckObject::phoneNumber, "", "no number"},
        {"call", "+1 (555) 010-9999", "", &DeviceCheckObject::phoneNumber, "+15550109999",
         "separators dropped"},
        {"call", "900;reboot", "", &DeviceCheckObject::phoneNumber, "", "not a number: none"},
        {"call", "*#06#", "", &DeviceCheckObject::phoneNumber, "", "a service code: none"},
        {"wifi", "Home Net", "pa:ss", &DeviceCheckObject::wifiName, "Home Net", "network name"},
        {"wifi", "Home Net", "pa:ss", &DeviceCheckObject::wifiPassword, "pa:ss", "password"},
        {"wifi", "", "", &DeviceCheckObject::wifiName, "", "no name"},
        {"glass", "FF00aa", "", &DeviceCheckObject::glassColor, "FF00aa", "a colour"},
        {"glass", "", "", &DeviceCheckObject::glassColor, "", "no colour"},
        {"gps", "Home", "secret", &DeviceCheckObject::wifiName, "", "other kinds ignore mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const MadeCheck check(c.key, "", 60, c.mode, c.extra);
        // Text fields that do not apply stay empty, which is also what a missing option gives, so
        // the two cannot be told apart by the field.
        EXPECT_EQ((*check.get()).*c.field, c.expected);
    }
}

TEST_F(DeviceCheckFactoryTest, NumbersOfTheKinds) {
    const MadeCheck call("call", "", 60, "900", "basic");
    // The length of the call is set by the kind and does not follow the limit of 60 passed here.
    EXPECT_EQ(call->callSeconds, 30);
    const MadeCheck compass("compass");
    // EXPECT_FLOAT_EQ allows a few units in the last place, which matters for fractions such as
    // 0.01 that a float cannot hold exactly.
    EXPECT_FLOAT_EQ(compass->headingTolerance, 5.0f);
    const MadeCheck light("brightness");
    EXPECT_FLOAT_EQ(light->brightnessThreshold, 0.01f);
    struct Case {
        const char* key;
        int loopbackSeconds;
    };
    // MICTOP stands for the named microphones and recordback for the general loopback; both are of
    // the microphone kind and share its 5 seconds. The speaker check leaves the value at 0.
    const Case loopbacks[] = {{"speaker", 0}, {"recordback", 5}, {"MICTOP", 5}, {"earandmic", 5}};
    for (const Case& c : loopbacks) {
        SCOPED_TRACE(c.key);
        const MadeCheck check(c.key);
        EXPECT_EQ(check->loopbackSeconds, c.loopbackSeconds);
    }
}

TEST_F(DeviceCheckFactoryTest, TouchIDWaitIsTheLeadingIntegerOfExtra) {
    struct Case {
        const char* mode;
        const char* extra;
        int expected;
        const char* reason;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "12abc" gives 12. Without digits the result is 0. A number too large for int, such as
    // 99999999999, ends at INT_MAX instead of wrapping round.
    const Case cases[] = {
        {"semi", "12abc", 12, "digits then letters"},
        {"semi", "abc", 0, "letters only"},
        {"linux", " -7", -7, "a blank and a sign"},
        {"other", "30", 30, "whatever the mode"},
        {"linux", "99999999999", INT_MAX, "beyond the int range"},
        {"linux", "", 0, "no extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const MadeCheck check("touchid", "", 60, c.mode, c.extra);
        // The value is stored for each mode in the table, including one that sets no flag, so its
        // presence alone does not tell the mode.
        EXPECT_EQ(check->touchIDLinuxSeconds, c.expected);
    }
}

TEST_F(DeviceCheckFactoryTest, SupportIsAskedOfTheJavaSideOnce) {
    struct Case {
        const char* key;
        const char* query;
        // The argument the query carries: 0 for none.
        int kindArgument;
        // hasHomeButton reports support, every other query its absence.
        bool isInverted;
    };
    // Motion and accelerometer share one query and are told apart by its argument, 1 or 2. The ear
    // checks share a query too, with nothing to separate them. Home asks whether the button
    // exists, so its answer has the opposite sense to the others.
    const Case cases[] = {
        {"proximity", "isProximityNotSupported", 0, false},
        {"motion", "isShakeNotSupported", 1, false},
        {"accelerometer", "isShakeNotSupported", 2, false},
        {"compass", "isCompassNotSupported", 0, false},
        {"home", "hasHomeButton", 0, true},
        {"flash", "isFlashLightNotSupported", 0, false},
        {"vibration", "isVibrationNotSupported", 0, false},
        {"call", "isPhoneCallNotSupported", 0, false},
        {"touchid", "isTouchIDNotSupported", 0, false},
        {"3dtouch", "is3DTouchNotSupported", 0, false},
        {"earphone", "isEarphoneNotSupported", 0, false},
        {"earandmic", "isEarphoneNotSupported", 0, false},
        {"cellular", "isCellularNotSupported", 0, false},
        {"wirelesscharge", "isWirelessChargeNotSupported", 0, false},
        {"barometer", "isBarometerNotSupported", 0, false},
        {"light", "isLightNotSupported", 0, false},
    };
    for (const Case& c : cases) {
        // Trying both answers catches a factory that ignores the reply: a fixed result could match
        // one of them but not both.
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (answer ? " answered true" : " answered false"));
            // Earlier rows have left calls in the record; without this the count below would
            // include them.
            javaSide.clearCalls();
            // The Java side tells methods apart by name and JNI signature. "(I)Z" takes an int and
            // returns a boolean, while QUERY takes nothing, so a wrong signature would script an
            // answer for another method.
            const char* signature = c.kindArgument != 0 ? "(I)Z" : QUERY;
            // Must be in place before the check is made, because the factory asks while it builds
            // the check.
            javaSide.setAnswer(c.query, signature, answer);
            const MadeCheck check(c.key);
            // On two bools the unequal sign flips the answer for inverted queries. A home button
            // reported as true gives true != true, which is false, so the check counts as
            // supported.
            EXPECT_EQ(check->isNotSupported, answer != c.isInverted);
            // Exactly one call: asking twice, or asking about another feature as well, fails here.
            // It is asserted because front() needs an element.
            ASSERT_EQ(javaSide.getCalls().size(), 1u);
            const java::JavaCall& call = javaSide.getCalls().front();
            EXPECT_EQ(call.method, c.query);
            if (c.kindArgument != 0) {
                ASSERT_EQ(call.arguments.size(), 1u);
                // std::get throws when the argument holds another type, so a kind passed as
                // something other than an int32_t fails the test too.
                EXPECT_EQ(std::get<int32_t>(call.arguments[0]), c.kindArgument);
            }
            // Returns the query to false, so that a true answer does not carry over into later
            // rows.
            javaSide.setAnswer(c.query, signature, false);
        }
    }
}

TEST_F(DeviceCheckFactoryTest, KindsWithoutSupportQueryAskNothing) {
    // The two kinds this platform never has are not asked about either.
    struct Case {
        const char* key;
        bool isNotSupported;
    };
    // The first two are marked as unsupported from the start. The others, including kind none,
    // count as supported without a question, so this flag says nothing about whether such a
    // feature was looked for.
    const Case cases[] = {
        {"muteswitch", true}, {"headsetbuttons", true}, {"gps", false},     {"bluetooth", false},
        {"lcd", false},       {"speaker", false},       {"camera", false},  {"wifi", false},
        {"charge", false},    {"placedown", false},     {"unknown", false}, {"complete", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        javaSide.clearCalls();
        const MadeCheck check(c.key);
        EXPECT_EQ(check->isNotSupported, c.isNotSupported);
        // The record was cleared just before the check was made, so a call of any kind, not just a
        // support query, would show up here.
        EXPECT_TRUE(javaSide.getCalls().empty());
    }
}

TEST_F(DeviceCheckFactoryTest, BackgroundChecksAreRegisteredLatestFirst) {
    using Pointer = DeviceCheckObject* DataManager::*;
    // Each row names the DataManager member where a check of that key is registered; gyroscope
    // lands in the motion one.
    struct Case {
        const char* key;
        Pointer pointer;
    };
    const Case cases[] = {
        {"gps", &DataManager::gpsCheck},
        {"bluetooth", &DataManager::bluetoothCheck},
        {"proximity", &DataManager::proximityCheck},
        {"gyroscope", &DataManager::motionCheck},
        {"accelerometer", &DataManager::accelerometerCheck},
        {"compass", &DataManager::compassCheck},
        {"wifi", &DataManager::wifiCheck},
        {"barometer", &DataManager::barometerCheck},
        {"light", &DataManager::lightCheck},
    };
    // The complete set of registered kinds. Each row is compared with all of them, so a check
    // stored under a wrong pointer is noticed as well. A new background kind belongs in both
    // tables.
    const Pointer all[] = {
        &DataManager::gpsCheck,    &DataManager::bluetoothCheck,     &DataManager::proximityCheck,
        &DataManager::motionCheck, &DataManager::accelerometerCheck, &DataManager::compassCheck,
        &DataManager::wifiCheck,   &DataManager::barometerCheck,     &DataManager::lightCheck};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops what the row before registered. Without it the pointers that should be null would
        // still show that row's check.
        dataManager->resetForTesting();
        const MadeCheck first(c.key);
        // A second check of the same key takes over the pointer. The first is still alive, so the
        // two addresses differ and the comparison shows which one is registered.
        const MadeCheck second(c.key);
        for (const Pointer pointer : all) {
            // The row's own pointer must hold the later check and the other eight must be null.
            EXPECT_EQ(dataManager->*pointer, pointer == c.pointer ? second.get() : nullptr);
        }
    }
    // Clears the registration of the last row, so that a pointer found set below must come from
    // the keys that follow.
    dataManager->resetForTesting();
    // Kinds that run without a place in DataManager. The start check is among them: despite its
    // name it fills neither the gps nor the bluetooth pointer.
    for (const char* key : {"gps_bluetooth_touch_id", "lcd", "charge", "cellular", "complete"}) {
        const MadeCheck other(key);
    }
    for (const Pointer pointer : all) {
        EXPECT_EQ(dataManager->*pointer, nullptr);
    }
}

TEST_F(DeviceCheckFactoryTest, IconsByKind) {
    struct Case {
        const char* key;
        const char* icon;
    };
    // Paths are relative to the assets folder, and kinds without an icon give an empty string.
    // Motion, accelerometer and headsetbuttons are absent because their icon depends on which
    // files exist; the next test covers them. The camera icon here is that of a check without a
    // camera id.
    const Case cases[] = {
        {"gps", "images/icos/ico_gps2.png"},
        {"bluetooth", "images/icos/ico_bluetooth2.png"},
        {"proximity", "images/icos/ico_proximity.png"},
        {"compass", "images/icos/ico_compass.png"},
        {"lcd", "images/icos/ico_lcd_test.png"},
        {"lcd2", "images/icos/ico_lcd_test.png"},
        {"lcd_screen", "images/icos/ico_lcd_test.png"},
        {"digitizer", "images/icos/ico_digitizer.png"},
        {"volumeup", "images/icos/ico_volume_up.png"},
        {"volumedown", "images/icos/ico_volume_down.png"},
        {"muteswitch", "images/icos/ico_mute_switch.png"},
        {"home", "images/icos/ico_home_button.png"},
        {"power", "images/icos/ico_power_button.png"},
        {"flash", "images/icos/ico_flash_light.png"},
        {"vibration", "images/icos/ico_vibration.png"},
        {"call", "images/icos/ico_phone_call.png"},
        {"speaker", "images/icos/ico_speaker.png"},
        {"recordback", "images/icos/ico_audio_loopback.png"},
        {"hphone", "images/icos/ico_headset.png"},
        {"touchid", "images/icos/ico_touch_id2.png"},
        {"multitouch", "images/icos/ico_multi_touch.png"},
        {"3dtouch", "images/icos/ico_3d_touch.png"},
        {"earphone", "images/icos/ico_earphone.png"},
        {"earandmic", "images/icos/ico_earphone.png"},
        {"camfront", "images/icos/ico_camera.png"},
        {"wifi", "images/icos/ico_wifi.png"},
        {"cellular", "images/icos/ico_cellular.png"},
        {"charge", "images/icos/ico_charge.png"},
        {"wirelesscharge", "images/icos/ico_wireless_charge.png"},
        {"appearance", "images/icos/ico_appearance.png"},
        {"barometer", "images/icos/ico_barometer.png"},
        {"light", "images/icos/ico_light.png"},
        {"glass", "images/icos/ico_glass.png"},
        {"placedown", "images/icos/ico_placedown.png"},
        {"unknown", ""},
        {"gps_bluetooth_touch_id", ""},
        {"complete", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const MadeCheck check(c.key);
        EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(check.get()), c.icon);
    }
    // This kind is made directly, not through a key, and so has to be released by hand once its
    // icon was asked for.
    DeviceCheckObject* holder = DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS);
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(holder), "");
    holder->release();
    // A null check is accepted and has no icon, so callers need no test of their own.
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(nullptr), "");
}

TEST_F(DeviceCheckFactoryTest, OptionalIconsFallBackWhenTheAssetIsMissing) {
    // A folder of the test's own, empty at first, makes the optional icons missing whatever the
    // real assets contain.
    const std::filesystem::path assets = root / "assets";
    std::filesystem::create_directories(assets / "images/icos");
    // The slash is added because string() returns the folder without one at its end.
    engine::FileUtils::getInstance()->setAssetsPath(assets.string() + "/");
    // The three checks are made while the icons are missing and are used again after these have
    // been added.
    const MadeCheck motion("motion");
    const MadeCheck accelerometer("accelerometer");
    const MadeCheck headsetButtons("headsetbuttons");
    // Motion and accelerometer fall back to the compass icon, headsetbuttons to the headset icon.
    // The fallback files are missing here too, so the lookup returns their paths without testing
    // for them.
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(motion.get()), "images/icos/ico_compass.png");
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(accelerometer.get()),
              "images/icos/ico_compass.png");
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(headsetButtons.get()),
              "images/icos/ico_headset.png");
    // Two files serve three checks, since the gyroscope icon is shared. The stream is a temporary
    // that closes at the end of the statement, so the file exists before the lookups below. Its
    // content is no real image; being there is enough.
    for (const char* icon : {"ico_gyroscope.png", "ico_headset_buttons.png"}) {
        std::ofstream(assets / "images/icos" / icon) << "png";
    }
    // The same check now gives another path, so the choice is made at each lookup and neither the
    // check nor the file search may remember the earlier miss.
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(motion.get()),
              "images/icos/ico_gyroscope.png");
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(accelerometer.get()),
              "images/icos/ico_gyroscope.png");
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(headsetButtons.get()),
              "images/icos/ico_headset_buttons.png");
}

TEST_F(DeviceCheckFactoryTest, ListedCamerasAndMicrophonesHaveIconsOfTheirOwn) {
    struct Case {
        const char* cameraId;
        const char* deviceType;
        bool isFront;
        const char* icon;
        const char* reason;
    };
    // The device type is looked at only when the check has a camera id, and it is compared with
    // its exact case. The side matters for the wide-angle type alone: facing the user it shows the
    // selfie icon, which true-depth shows even with the flag off. Other types fall back to the
    // plain camera icon.
    const Case cases[] = {
        {"0", "AVCaptureDeviceTypeBuiltInWideAngleCamera", true,
         "images/icos/ico_camera_selfie.png", "a wide-angle camera facing the user"},
        {"0", "AVCaptureDeviceTypeBuiltInWideAngleCamera", false, "images/icos/ico_camera.png",
         "a wide-angle camera facing away"},
        {"", "AVCaptureDeviceTypeBuiltInWideAngleCamera", true, "images/icos/ico_camera.png",
         "the same type without a camera id"},
        {"1", "AVCaptureDeviceTypeBuiltInTelephotoCamera", false,
         "images/icos/ico_camera_telephoto.png", "telephoto"},
        {"2", "AVCaptureDeviceTypeBuiltInUltraWideCamera", true,
         "images/icos/ico_camera_ultrawide.png", "ultra-wide"},
        {"3", "AVCaptureDeviceTypeBuiltInTrueDepthCamera", false,
         "images/icos/ico_camera_selfie.png", "true-depth"},
        {"4", "avcapturedevicetypebuiltintelephotocamera", false, "images/icos/ico_camera.png",
         "the type is compared with its case"},
        {"5", "SomethingElse", true, "images/icos/ico_camera.png", "an unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The key merely yields a check of the camera kind. The three fields below are then set by
        // hand, and they, not the FRONT in the key, decide the icon.
        const MadeCheck check("CAMWIDEANGLEFRONT");
        check->cameraId = c.cameraId;
        check->cameraDeviceType = c.deviceType;
        check->isFrontCamera = c.isFront;
        EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(check.get()), c.icon);
    }
    const MadeCheck microphone("MICTOP");
    // An id marks a microphone from the device's list. Without one, a check of the same kind shows
    // the audio loopback icon, as recordback does in the table of icons.
    microphone->microphoneId = "7";
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(microphone.get()),
              "images/icos/ico_microphone.png");
}

TEST_F(DeviceCheckFactoryTest, EveryIconThatACheckNamesIsAnAsset) {
    // Points at the app's real assets and has to come before the lookups, because the optional
    // icons depend on the files found there.
    engine::FileUtils::getInstance()->setAssetsPath(APP_ASSETS_FOLDER);
    // One key for each kind that has an icon, with lcd and lcd2 both present to cover the guided
    // and the plain kind. A new kind with an icon must be added here, or its missing file would go
    // unnoticed.
    const char* const keys[] = {"gps",        "bluetooth",      "proximity",
                                "motion",     "accelerometer",  "compass",
                                "lcd",        "lcd2",           "lcd_screen",
                                "digitizer",  "volumeup",       "volumedown",
                                "muteswitch", "home",           "power",
                                "flash",      "vibration",      "call",
                                "speaker",    "recordback",     "headsetbuttons",
                                "hphone",     "touchid",        "multitouch",
                                "3dtouch",    "earphone",       "earandmic",
                                "camera",     "wifi",           "cellular",
                                "charge",     "wirelesscharge", "appearance",
                                "barometer",  "light",          "glass",
                                "placedown"};
    std::vector<std::string> icons;
    for (const char* key : keys) {
        const MadeCheck check(key);
        icons.push_back(DataManager::getDeviceCheckIconFilePath(check.get()));
    }
    // The icon of a listed microphone needs an id and cannot be reached by key alone, so it is
    // added separately.
    const MadeCheck microphone("MICTOP");
    microphone->microphoneId = "1";
    icons.push_back(DataManager::getDeviceCheckIconFilePath(microphone.get()));
    for (const char* type :
         {"AVCaptureDeviceTypeBuiltInWideAngleCamera", "AVCaptureDeviceTypeBuiltInTelephotoCamera",
          "AVCaptureDeviceTypeBuiltInUltraWideCamera",
          "AVCaptureDeviceTypeBuiltInTrueDepthCamera"}) {
        // Both sides are tried for all four types, which gives eight lookups. Some paths repeat,
        // and that does no harm because each is just tested for its file.
        for (const bool isFront : {false, true}) {
            const MadeCheck camera("CAMWIDEANGLEREAR");
            // A non-empty id is what makes the lookup consider the device type; "0" is text here
            // and counts as an id.
            camera->cameraId = "0";
            camera->cameraDeviceType = type;
            camera->isFrontCamera = isFront;
            icons.push_back(DataManager::getDeviceCheckIconFilePath(camera.get()));
        }
    }
    for (const std::string& icon : icons) {
        SCOPED_TRACE(icon);
        // The paths are relative, so this looks for them under the assets path set at the start of
        // the test.
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(icon));
    }
    // With every asset present, the optional icons are the ones shown.
    const MadeCheck motion("motion");
    // The loop above cannot show this: with the gyroscope file missing, the lookup would return
    // the compass icon, which exists, and the loop would still pass.
    EXPECT_EQ(DataManager::getDeviceCheckIconFilePath(motion.get()),
              "images/icos/ico_gyroscope.png");
}

}  // namespace
