/*
 * Ties the layers that need screens to the concrete screen classes, in one plain run of static
 * calls. Screens opened by a known caller are handed over as createScene addresses, so nothing is
 * built through them here; the check screens and the completion screen each make their own
 * registration through registerScreen. The calls return nothing that is checked, and what they
 * register is held by the classes called.
 */
#include "app/AppScreens.h"

#include "checks/audio/EarphoneViewController.h"
#include "checks/audio/HeadsetViewController.h"
#include "checks/audio/HomeAndPowerViewController.h"
#include "checks/audio/MuteSwitchViewController.h"
#include "checks/audio/PhoneCallViewController.h"
#include "checks/audio/SpeakerAndMicViewController.h"
#include "checks/audio/VibrationViewController.h"
#include "checks/audio/VolumeButtonsViewController.h"
#include "checks/display/AppearanceViewController.h"
#include "checks/display/CameraViewController.h"
#include "checks/display/DigitizerViewController.h"
#include "checks/display/FlashLightViewController.h"
#include "checks/display/GlassViewController.h"
#include "checks/display/LCDTestViewController.h"
#include "checks/display/MultiTouchViewController.h"
#include "checks/display/Touch3DViewController.h"
#include "checks/sensors/BarometerViewController.h"
#include "checks/sensors/BluetoothViewController.h"
#include "checks/sensors/ChargeViewController.h"
#include "checks/sensors/CompassViewController.h"
#include "checks/sensors/GPSBluetoothTouchIDViewController.h"
#include "checks/sensors/GPSViewController.h"
#include "checks/sensors/LightViewController.h"
#include "checks/sensors/NetworkViewController.h"
#include "checks/sensors/PlacedownViewController.h"
#include "checks/sensors/ProximityViewController.h"
#include "checks/sensors/ShakeViewController.h"
#include "checks/sensors/TouchIDViewController.h"
#include "core/ApplicationDelegate.h"
#include "core/BaseViewController.h"
#include "main/MainViewController.h"
#include "main/SplashViewController.h"
#include "results/CompleteViewController.h"
#include "results/DeviceInfoViewController.h"
#include "results/HistoryViewController.h"
#include "results/ResultViewController.h"

void registerAppScreens() {
    // The two factories are told apart by position: the splash first, the main screen second.
    ApplicationDelegate::registerFirstScenes(&SplashViewController::createScene,
                                             &MainViewController::createScene);
    // The splash itself gets the main screen's factory too, because the pair above went to
    // ApplicationDelegate.
    SplashViewController::registerMainScene(&MainViewController::createScene);
    // Position matters here as well: the result screen's factory comes first, the history's
    // second.
    MainViewController::registerResultScenes(&ResultViewController::createScene,
                                             &HistoryViewController::createScene);
    // This is a static call on the base class, so it is made once and not repeated for each
    // derived screen.
    BaseViewController::registerDeviceInfoScene(&DeviceInfoViewController::createScene);

    // From here the calls follow the include folders: display, then sensors, then audio. A new
    // check screen needs both its include and its call here, or this function leaves it
    // unregistered.
    MultiTouchViewController::registerScreen();
    Touch3DViewController::registerScreen();
    AppearanceViewController::registerScreen();
    DigitizerViewController::registerScreen();
    CameraViewController::registerScreen();
    FlashLightViewController::registerScreen();
    LCDTestViewController::registerScreen();
    GlassViewController::registerScreen();

    // The combined screen is a class of its own; GPS, Bluetooth and Touch ID still make their
    // separate calls below.
    GPSBluetoothTouchIDViewController::registerScreen();
    GPSViewController::registerScreen();
    ProximityViewController::registerScreen();
    PlacedownViewController::registerScreen();
    BluetoothViewController::registerScreen();
    ShakeViewController::registerScreen();
    BarometerViewController::registerScreen();
    CompassViewController::registerScreen();
    LightViewController::registerScreen();
    NetworkViewController::registerScreen();
    ChargeViewController::registerScreen();
    TouchIDViewController::registerScreen();

    MuteSwitchViewController::registerScreen();
    VolumeButtonsViewController::registerScreen();
    HomeAndPowerViewController::registerScreen();
    PhoneCallViewController::registerScreen();
    VibrationViewController::registerScreen();
    SpeakerAndMicViewController::registerScreen();
    EarphoneViewController::registerScreen();
    HeadsetViewController::registerScreen();

    // This one comes from the results folder, yet it registers itself as the checks do instead of
    // handing over a factory.
    CompleteViewController::registerScreen();
}
