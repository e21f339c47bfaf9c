/*
 * Lists three services with ticks that follow the platform's state, and passes when the user
 * starts or when the request starts by itself. The rows are built once in init; from then on
 * updateContentLayers only shows or hides the ticks and repeats the Bluetooth request. It runs
 * again with each countdown step and after a return from a stop, so a service switched on
 * meanwhile gets its tick. The ticks inform the user and have no part in the verdict.
 */
#include "checks/sensors/GPSBluetoothTouchIDViewController.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/VersionManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Top band: the title centred across the frame.
constexpr const char* TITLE_KEY = "check_if_these_are_enabled";
constexpr engine::Vec2 TITLE_CENTRE{320, 785.8f};
constexpr float TITLE_FONT_SIZE = 42;
constexpr float TITLE_WIDTH = 410;

// Content band: one row a service, its icon, its numbered name and its tick.
constexpr float ROW_ICON_X = 111;
constexpr float ROW_TEXT_X = 191;
constexpr float ROW_TEXT_DROP = 3.5f;
constexpr float ROW_TICK_X = 572;
constexpr float ROW_FONT_SIZE = 35;
constexpr float ROW_TEXT_WIDTH = 340;
constexpr float GPS_ROW_Y = 602;
constexpr float BLUETOOTH_ROW_Y = 502;
constexpr float TOUCH_ID_ROW_Y = 402;
constexpr const char* GPS_ICON = "images/icos/ico_gps.png";
constexpr const char* BLUETOOTH_ICON = "images/icos/ico_bluetooth.png";
constexpr const char* TOUCH_ID_ICON = "images/icos/ico_touch_id.png";
constexpr const char* TICK_IMAGE = "images/icos/ico_checkbox_on.png";

// The information popup, for whoever taps the screen three times.
constexpr int TAPS_FOR_INFORMATION = 3;
constexpr const char* INFORMATION_TITLE = "App Info";
constexpr const char* VERSION_PREFIX = "version: ";

constexpr int ROW_Z_ORDER = 3;
constexpr int TITLE_Z_ORDER = 2;

}  // namespace

engine::Scene* GPSBluetoothTouchIDViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<GPSBluetoothTouchIDViewController>(shownCheck);
}

void GPSBluetoothTouchIDViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID,
                                                         &createScene);
}

bool GPSBluetoothTouchIDViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck)) {
        return false;
    }
    engine::Label* title =
        createTextLabel(translate(TITLE_KEY), ZyLabel::FONT_TYPE_TITLE, TITLE_FONT_SIZE,
                        TITLE_WIDTH, engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    // The title and the three row texts are required; icons and ticks may be missing without
    // failing the screen.
    if (!title) {
        return false;
    }
    title->setPosition(scaled(TITLE_CENTRE));
    contentLayer->addChild(title, TITLE_Z_ORDER);
    const Row gpsRow = addRow(1, GPS_ICON, "gps_location_services", GPS_ROW_Y);
    const Row bluetoothRow = addRow(2, BLUETOOTH_ICON, "bluetooth_services", BLUETOOTH_ROW_Y);
    const Row touchIDRow = addRow(3, TOUCH_ID_ICON, "touchid", TOUCH_ID_ROW_Y);
    if (!gpsRow.text || !bluetoothRow.text || !touchIDRow.text) {
        return false;
    }
    // A tick whose image is missing stays null here, which is why updateContentLayers tests each
    // one.
    gpsTick = gpsRow.tick;
    bluetoothTick = bluetoothRow.tick;
    touchIDTick = touchIDRow.tick;
    // A phone without a fingerprint sensor never shows the Touch ID row.
    if (NativeUtils::isTouchIDNotSupported()) {
        // The casts give the list one element type, since the row mixes sprites and a label. The
        // row is the last of the three, so hiding it leaves the numbering 1 and 2 without a gap.
        for (engine::Node* node : {static_cast<engine::Node*>(touchIDRow.icon),
                                   static_cast<engine::Node*>(touchIDRow.text),
                                   static_cast<engine::Node*>(touchIDRow.tick)}) {
            if (node) {
                node->setVisible(false);
            }
        }
    }
    return addTwoButtonBottomBar(FirstButton::START);
}

void GPSBluetoothTouchIDViewController::loadInterface() {
    // The base class finishes loading before an automatic start may pass the check.
    CheckViewController::loadInterface();
    const DataManager* dataManager = DataManager::getInstance();
    if (dataManager && dataManager->isAutoStart) {
        passChecking();
    }
}

void GPSBluetoothTouchIDViewController::updateContentLayers() {
    if (gpsTick) {
        gpsTick->setVisible(NativeUtils::isGPSLocationEnabled());
    }
    if (bluetoothTick) {
        bluetoothTick->setVisible(NativeUtils::isBluetoothEnabled());
    }
    // The support test is repeated here because showing the tick would bring it back alone on a
    // row that init has hidden.
    if (touchIDTick && !NativeUtils::isTouchIDNotSupported()) {
        touchIDTick->setVisible(NativeUtils::isTouchIDEnabled());
    }
    // Asks again on each refresh, so about once a second during the countdown, until the flag is
    // set on this check.
    if (!check->isBluetoothTriggered) {
        NativeUtils::enableBluetooth();
    }
}

void GPSBluetoothTouchIDViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // Passes whatever the ticks show; a service that is off does not hold the user back.
    passChecking();
}

void GPSBluetoothTouchIDViewController::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Touches are counted with no time limit between them. The first two only raise the count to 1
    // and 2; the third opens the popup and sets it back to 0.
    if (++tapCount >= TAPS_FOR_INFORMATION) {
        tapCount = 0;
        const VersionManager* versions = VersionManager::getInstance();
        // Without a version manager the popup still opens and shows the prefix alone.
        ZyPopup::show(INFORMATION_TITLE,
                      VERSION_PREFIX + (versions ? versions->versionText : std::string()));
    }
    // The touch is handed on in every case, so counting does not take it away from the base class.
    CheckViewController::onTouchEnded(touch, event);
}

void GPSBluetoothTouchIDViewController::applicationWillEnterForeground() {
    CheckViewController::applicationWillEnterForeground();
    // Returns that do not follow a real stop are left to the base class, and the ticks then wait
    // for the next countdown step.
    if (isBackFromStop()) {
        updateContentLayers();
    }
}

void GPSBluetoothTouchIDViewController::updateCountdownTimer(float /*delta*/) {
    // The test comes before the subtraction, so 0 is shown for a full step before the check fails.
    // From 2 the steps give 1, then 0, and the third one fails.
    if (check->secondsLeft < 1) {
        failChecking();
        return;
    }
    check->secondsLeft = std::max(check->secondsLeft - 1, 0);
    // The ticks are refreshed along with the time, which lets them follow changes that bring no
    // event to this screen.
    updateContentLayers();
    updateBottomLayers();
}

void GPSBluetoothTouchIDViewController::startDetectors() {
    // The permission is requested before the location detector is switched on, as the detector
    // depends on it for its readings.
    NativeUtils::enableGPSPermission();
    NativeUtils::setGPSDetector(true);
    NativeUtils::setBluetoothDetector(true);
    NativeUtils::enableBluetooth();
}

GPSBluetoothTouchIDViewController::Row GPSBluetoothTouchIDViewController::addRow(int number,
                                                                                 const char* icon,
                                                                                 const char* key,
                                                                                 float y) {
    Row row;
    row.icon = addPicture(contentLayer, ROW_Z_ORDER, icon, {ROW_ICON_X, y});
    // The anchor (0, 0.5) makes the position the text's left edge at mid-height, so the names line
    // up at one x however long their translations are.
    row.text = createTextLabel(std::to_string(number) + ". " + translate(key),
                               ZyLabel::FONT_TYPE_REGULAR, ROW_FONT_SIZE, ROW_TEXT_WIDTH,
                               engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
    if (row.text) {
        // The text sits slightly lower than its icon and tick: the row at 602 gets its text at
        // 598.5.
        row.text->setPosition(scaled(engine::Vec2(ROW_TEXT_X, y - ROW_TEXT_DROP)));
        contentLayer->addChild(row.text, ROW_Z_ORDER);
    }
    row.tick = addPicture(contentLayer, ROW_Z_ORDER, TICK_IMAGE, {ROW_TICK_X, y});
    if (row.tick) {
        // Hidden until updateContentLayers has asked the platform, so no service looks enabled too
        // early.
        row.tick->setVisible(false);
    }
    return row;
}
