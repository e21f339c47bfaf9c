#include "app/AppScreens.h"

#include "checks/sensors/PlacedownViewController.h"
#include "checks/sensors/ProximityViewController.h"
#include "core/ApplicationDelegate.h"
#include "core/BaseViewController.h"
#include "main/SplashViewController.h"
#include "results/CompleteViewController.h"
#include "results/DeviceInfoViewController.h"

void registerAppScreens() {
    // The main screen joins both lists once it exists; until then the splash stays after its
    // animation.
    ApplicationDelegate::registerFirstScenes(&SplashViewController::createScene, nullptr);
    BaseViewController::registerDeviceInfoScene(&DeviceInfoViewController::createScene);
    ProximityViewController::registerScreen();
    PlacedownViewController::registerScreen();
    CompleteViewController::registerScreen();
}
