#pragma once

// The kind of a check. It picks the check's screen, icon, result group and automatic rules.
// Values 12 and 33 to 35 are reserved: no check has them.
enum ENUM_DEVICE_CHECK_INDEX : int {
    // A request key that names no check; such an entry is skipped everywhere.
    DEVICE_CHECK_NONE = 0,
    // The start check (location services, Bluetooth, fingerprint readiness); always first.
    DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID = 1,
    DEVICE_CHECK_GPS = 2,
    DEVICE_CHECK_BLUETOOTH = 3,
    DEVICE_CHECK_PROXIMITY = 4,
    // Shake events of kind 1.
    DEVICE_CHECK_MOTION = 5,
    // Shake events of kind 2.
    DEVICE_CHECK_ACCELEROMETER = 6,
    DEVICE_CHECK_COMPASS = 7,
    // Dead pixels as a full-screen colour sequence.
    DEVICE_CHECK_LCD = 8,
    // Dead pixels as five colour tiles (guided mode).
    DEVICE_CHECK_LCD_GUIDED = 9,
    // Screen scratches.
    DEVICE_CHECK_LCD_SCREEN = 10,
    DEVICE_CHECK_DIGITIZER = 11,
    DEVICE_CHECK_VOLUME_UP = 13,
    DEVICE_CHECK_VOLUME_DOWN = 14,
    // Never supported on this platform.
    DEVICE_CHECK_MUTE_SWITCH = 15,
    DEVICE_CHECK_HOME_BUTTON = 16,
    DEVICE_CHECK_POWER_BUTTON = 17,
    DEVICE_CHECK_FLASH = 18,
    DEVICE_CHECK_VIBRATION = 19,
    DEVICE_CHECK_CALL = 20,
    // The loudspeaker, heard by a microphone.
    DEVICE_CHECK_SPEAKER = 21,
    // A microphone that hears the loudspeaker (loop-back).
    DEVICE_CHECK_MICROPHONE = 22,
    // Never supported on this platform.
    DEVICE_CHECK_HEADSET_BUTTONS = 23,
    DEVICE_CHECK_HEADSET_SPEAKER = 24,
    DEVICE_CHECK_TOUCH_ID = 25,
    DEVICE_CHECK_MULTITOUCH = 26,
    DEVICE_CHECK_TOUCH_3D = 27,
    // The earpiece receiver.
    DEVICE_CHECK_EARPHONE = 28,
    // The earpiece, heard by a microphone.
    DEVICE_CHECK_EAR_AND_MIC = 29,
    DEVICE_CHECK_CAMERA = 30,
    DEVICE_CHECK_WIFI = 31,
    DEVICE_CHECK_CELLULAR = 32,
    // Charging by cable.
    DEVICE_CHECK_CHARGE = 36,
    DEVICE_CHECK_WIRELESS_CHARGE = 37,
    // The user's answers on the device's appearance.
    DEVICE_CHECK_APPEARANCE = 38,
    DEVICE_CHECK_BAROMETER = 39,
    // The ambient light reading changes.
    DEVICE_CHECK_LIGHT = 40,
    DEVICE_CHECK_GLASS = 41,
    DEVICE_CHECK_PLACEDOWN = 42,
    // Not a check: the holder of a test's audio passes, kept outside the lists.
    DEVICE_CHECK_AUDIO_RESULTS = 43,
    // The completion marker; always last in a list.
    DEVICE_CHECK_COMPLETE = 44,
};
