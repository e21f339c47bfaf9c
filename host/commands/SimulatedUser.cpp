/*
 * Plays the person holding the simulated phone: given the current screen and time, it makes at
 * most one move per call and returns a text that tells it. A call to act finds the check at hand,
 * answerCheck picks the wanted answer, and pass or fail carries it out through touches sent to the
 * engine's dispatcher or phone events sent through the jni entry points. What has been done for
 * the current check is kept in members that act clears when the screen or the main screen's own
 * check changes. A check therefore gets its answer over several calls, such as a Start tap, then
 * the phone event, then the Passed button.
 */
#include "host/commands/SimulatedUser.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "catalogue/RequestText.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "main/MainViewController.h"
#include "native/JniEntryPoints.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/ZyButton.h"

namespace host {

namespace {

// The two ids must differ, because putTwoFingersDown holds both touches at once and the id is what
// tells them apart.
constexpr int FINGER = 1;
constexpr int SECOND_FINGER = 2;
// Finger positions across the shorter side of the screen while drawing.
constexpr float DRAWING_STEPS = 60;
constexpr float QUARTER_TURN_DEGREES = 90;
constexpr float FULL_TURN_DEGREES = 360;
// A lamp switched on over the phone.
constexpr float BRIGHTNESS_CHANGE = 100;
constexpr float FULL_PRESS_FORCE = 1;
constexpr const char* POPUP_PASS_IMAGE = "ico_check_passed";

bool isDashboardReady(const MainViewController& main) {
    return main.isDeviceChecksLoaded && main.contentLayer->isVisible() &&
           main.autoTestBarLayer->isVisible();
}

// The check that the main screen runs itself while the test goes on outside guided mode.
DeviceCheckObject* findInlineCheck(BaseViewController* screen) {
    // The cast gives null for a null screen as well as for another kind of screen, so act may call
    // this before its own null test.
    auto* main = dynamic_cast<MainViewController*>(screen);
    const DataManager* data = DataManager::getInstance();
    if (!main || !data->isAutoTestRunning || !main->currentCheck ||
        main->currentCheck->isFinished()) {
        // A finished check counts as none, so act sees a change as soon as the check ends and
        // clears its state before the next one.
        return nullptr;
    }
    return main->currentCheck;
}

engine::EventDispatcher* getDispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

void tapAt(engine::Vec2 point) {
    getDispatcher()->injectTouch(engine::TouchPhase::BEGAN, FINGER, point);
    getDispatcher()->injectTouch(engine::TouchPhase::ENDED, FINGER, point);
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    // Half the content size is a point in the node's own space, (50, 20) for a node of 100 by 40;
    // the conversion turns it into the world point that the touch is sent to.
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Whether one of the node's own pictures that shows has an image path holding `image`.
bool showsPicture(const engine::Node& node, const char* image) {
    // Looks at direct children only, and the name may stand anywhere in the path, so folder and
    // file ending do not matter.
    const engine::RefVector<engine::Node>& children = node.getChildren();
    return std::any_of(children.begin(), children.end(), [image](engine::Node* child) {
        const auto* picture = dynamic_cast<const engine::Sprite*>(child);
        return picture && picture->isVisible() &&
               picture->getTexturePath().find(image) != std::string::npos;
    });
}

// A tap area of the screen that shows, holds a picture whose image path holds `image` and is
// not among `tapped`.
ZyButton* findShownButton(BaseViewController& screen, const char* image,
                          const engine::RefVector<ZyButton>& tapped) {
    // The static cast holds because the predicate accepts a node only after the dynamic cast to
    // ZyButton worked. Leaving out the tapped buttons keeps a button that stays on screen from
    // being tapped at every turn, and lets several buttons with the same picture be tapped one
    // after another.
    return static_cast<ZyButton*>(screen.findNode([&](engine::Node* node) {
        auto* button = dynamic_cast<ZyButton*>(node);
        return button && button->isVisibleOnStage() &&
               std::find(tapped.begin(), tapped.end(), button) == tapped.end() &&
               showsPicture(*button, image);
    }));
}

// The pass button of the inline check's popup on the main screen, when it shows.
engine::ui::Button* findPopupPassButton(BaseViewController& main) {
    // The search for the button starts at the popup, so a button elsewhere on the main screen with
    // the same picture is not taken for it.
    engine::Node* popup = main.findNode(
        [](engine::Node* node) { return dynamic_cast<AutoTestPopup*>(node) != nullptr; });
    if (!popup) {
        return nullptr;
    }
    return static_cast<engine::ui::Button*>(popup->findNode([](engine::Node* node) {
        auto* button = dynamic_cast<engine::ui::Button*>(node);
        return button && button->isVisibleOnStage() && showsPicture(*button, POPUP_PASS_IMAGE);
    }));
}

// One finger drawn row by row over the whole visible area, close enough to touch every cell.
void drawOverTheScreen() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The shorter side sets the step for both directions. On an area of 360 by 640 the step is 6:
    // the rows lie at 3, 9, 15 and so on, and each has 60 positions from 3 to 357.
    const float step = std::min(size.width, size.height) / DRAWING_STEPS;
    bool isRightward = true;
    getDispatcher()->injectTouch(engine::TouchPhase::BEGAN, FINGER, origin + engine::Vec2(1, 1));
    for (float y = step / 2; y < size.height; y += step, isRightward = !isRightward) {
        for (float i = step / 2; i < size.width; i += step) {
            // Every other row is mirrored, so the finger goes on from where the last row ended
            // instead of jumping across the screen. With a width of 360, a row that ends at 357 is
            // followed by one that starts at 357.
            const float x = isRightward ? i : size.width - i;
            getDispatcher()->injectTouch(engine::TouchPhase::MOVED, FINGER,
                                         origin + engine::Vec2(x, y));
        }
    }
    getDispatcher()->injectTouch(engine::TouchPhase::ENDED, FINGER,
                                 origin + engine::Vec2(size.width - 1, size.height - 1));
}

void putTwoFingersDown() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Vec2 left = origin + engine::Vec2(size.width / 3, size.height / 2);
    const engine::Vec2 right = origin + engine::Vec2(size.width * 2 / 3, size.height / 2);
    // Both fingers are down between the second BEGAN and the first ENDED, which is what makes this
    // more than two separate taps. On an area 900 wide they stand at 300 and 600, halfway up.
    getDispatcher()->injectTouch(engine::TouchPhase::BEGAN, FINGER, left);
    getDispatcher()->injectTouch(engine::TouchPhase::BEGAN, SECOND_FINGER, right);
    getDispatcher()->injectTouch(engine::TouchPhase::ENDED, SECOND_FINGER, right);
    getDispatcher()->injectTouch(engine::TouchPhase::ENDED, FINGER, left);
}

// The name of the phone's key that a check of that kind wants pressed, or null.
const char* findKeyName(ENUM_DEVICE_CHECK_INDEX type) {
    switch (type) {
        case DEVICE_CHECK_VOLUME_UP:
            return "volumeUp";
        case DEVICE_CHECK_VOLUME_DOWN:
            return "volumeDown";
        case DEVICE_CHECK_HOME_BUTTON:
            return "home";
        case DEVICE_CHECK_POWER_BUTTON:
            return "power";
        default:
            return nullptr;
    }
}

// These checks have no text in describeAnswer and no case in answer: the headset goes in as a
// gesture, from answerPopup or touchScreen.
bool needsHeadset(ENUM_DEVICE_CHECK_INDEX type) {
    return type == DEVICE_CHECK_HEADSET_BUTTONS || type == DEVICE_CHECK_HEADSET_SPEAKER;
}

}  // namespace

// The empty text is more than a missing description: pass reads it as "no phone event for this
// check" and then skips the early Start tap and the call to answer. A kind added to answer
// therefore needs a text here too, or its event is never sent.
std::string SimulatedUser::describeAnswer(ENUM_DEVICE_CHECK_INDEX type) {
    switch (type) {
        case DEVICE_CHECK_GPS:
            return "goes outdoors for a location fix";
        case DEVICE_CHECK_BLUETOOTH:
            return "switches Bluetooth on";
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_PLACEDOWN:
            return "covers the proximity sensor";
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
            return "shakes the phone";
        case DEVICE_CHECK_COMPASS:
            return "turns the phone a quarter turn";
        case DEVICE_CHECK_VOLUME_UP:
            return "presses volume up";
        case DEVICE_CHECK_VOLUME_DOWN:
            return "presses volume down";
        case DEVICE_CHECK_HOME_BUTTON:
            return "presses the home key";
        case DEVICE_CHECK_POWER_BUTTON:
            return "presses the power key";
        case DEVICE_CHECK_CALL:
            return "places the call";
        case DEVICE_CHECK_TOUCH_ID:
            return "puts a finger on the sensor";
        case DEVICE_CHECK_TOUCH_3D:
            return "presses the screen hard";
        case DEVICE_CHECK_WIFI:
            return "joins a Wi-Fi network";
        case DEVICE_CHECK_CELLULAR:
            return "switches mobile data on";
        case DEVICE_CHECK_CHARGE:
        case DEVICE_CHECK_WIRELESS_CHARGE:
            return "plugs the charger in";
        case DEVICE_CHECK_BAROMETER:
            return "waits for a pressure reading";
        case DEVICE_CHECK_LIGHT:
            return "switches a lamp on over the phone";
        default:
            return "";
    }
}

// Meant to be called again and again with a clock that moves on. An empty result means that there
// is nothing to report at this turn.
std::string SimulatedUser::act(BaseViewController* screen, double now) {
    DeviceCheckObject* inlineCheck = findInlineCheck(screen);
    // The main screen stays the same while it runs one check after another, so the screen alone
    // would not show that a new check has begun.
    if (screen != watchedScreen.get() || inlineCheck != watchedInlineCheck.get()) {
        // Done before the state is cleared, so the next check does not start with the headset that
        // was plugged in for the last one.
        if (hasPluggedHeadset) {
            setHeadsetPlugged(false);
        }
        // Everything kept for one check is cleared here, and the first move waits a full
        // THINK_SECONDS. hasTappedStart is left alone because it holds across screens.
        watchedScreen = screen;
        watchedInlineCheck = inlineCheck;
        tappedButtons.clear();
        dueTime = now + THINK_SECONDS;
        isEventGiven = false;
        isGestureMade = false;
        isWaitingSaid = false;
        headsetKeysPressed = 0;
    }
    if (!screen || now < dueTime) {
        return "";
    }
    // Set before the move is chosen, so a turn that finds nothing to do also waits THINK_SECONDS
    // before it looks again.
    dueTime = now + THINK_SECONDS;
    // Comes before the main screen's branch: an inline check is found on that same screen, and the
    // branch below would return without answering it.
    if (inlineCheck) {
        return answerCheck(*screen, *inlineCheck);
    }
    if (auto* main = dynamic_cast<MainViewController*>(screen)) {
        // Once: after the test the same button submits or starts again.
        if (hasTappedStart || !isDashboardReady(*main) ||
            DataManager::getInstance()->isAutoTestRunning) {
            return "";
        }
        hasTappedStart = true;
        tapAt(centreOf(*main->autoTestButton));
        return "taps the start button";
    }
    if (!screen->check) {
        return "";
    }
    return answerCheck(*screen, *screen->check);
}

std::string SimulatedUser::answerCheck(BaseViewController& screen, const DeviceCheckObject& check) {
    const auto type = static_cast<ENUM_DEVICE_CHECK_INDEX>(check.type);
    switch (findAnswer(check.key)) {
        case UserAnswer::PASS:
            return pass(screen, type);
        case UserAnswer::FAIL:
            return fail(screen);
        case UserAnswer::NONE:
            break;
    }
    // Said once for each check; later turns stay silent until act clears the mark.
    if (isWaitingSaid) {
        return "";
    }
    isWaitingSaid = true;
    return "gives no answer";
}

// A check without an entry is passed. The key is put in lower case before the lookup, so the
// entries need lower-case keys to be found.
UserAnswer SimulatedUser::findAnswer(const std::string& checkKey) const {
    const auto found = userAnswers.find(requesttext::toLowerAscii(checkKey));
    return found == userAnswers.end() ? UserAnswer::PASS : found->second;
}

// Works in a fixed order, one move per call: the Start button, the phone event, the headset's
// keys, then the popup or the screen's own buttons. Each stage that makes a move returns, and the
// members tell the next call where to go on.
std::string SimulatedUser::pass(BaseViewController& screen, ENUM_DEVICE_CHECK_INDEX type) {
    const bool isInline = dynamic_cast<MainViewController*>(&screen) != nullptr;
    if (!isEventGiven) {
        std::string description = describeAnswer(type);
        // A screen that waits for its Start button measures nothing before it.
        for (const char* image : {"btn_start_round", "btn_start_left"}) {
            // Only checks with a phone event need Start tapped this early. For the others
            // touchScreen has the same two pictures in its list, after the more decisive ones.
            ZyButton* button = description.empty() || isInline
                                   ? nullptr
                                   : findShownButton(screen, image, tappedButtons);
            if (button) {
                tappedButtons.pushBack(button);
                tapAt(centreOf(*button));
                // Returns with isEventGiven still false, so the event follows at a later turn,
                // when this button is in tappedButtons and is passed over.
                return "taps Start";
            }
        }
        isEventGiven = true;
        if (!description.empty()) {
            // A stuck key gets its report but no event. isEventGiven is already set, so the press
            // is not tried again, and later turns go on to the buttons.
            if (const char* key = findKeyName(type);
                key && device::isKeyStuck(phone.getProfile(), key)) {
                return description + ", but the key is stuck";
            }
            answer(type);
            return description;
        }
    }
    // The keys check asks for its keys once the headset is in.
    if (type == DEVICE_CHECK_HEADSET_BUTTONS && phone.getProfile().isHeadsetPluggedIn &&
        phone.isDetectorOn("setVolumeButtonDetector")) {
        if (std::string pressed = pressHeadsetKey(); !pressed.empty()) {
            return pressed;
        }
    }
    if (isInline) {
        return answerPopup(screen, type);
    }
    return touchScreen(screen, type);
}

std::string SimulatedUser::pressHeadsetKey() {
    // Volume down, then volume up.
    constexpr int KEY_COUNT = 2;
    if (headsetKeysPressed >= KEY_COUNT) {
        return "";
    }
    const device::HeadsetKeys keys = phone.getProfile().headsetKeys;
    if (keys == device::HeadsetKeys::ABSENT) {
        // Jumps to the end of the count, so the missing keys are reported once and not at both
        // presses.
        headsetKeysPressed = KEY_COUNT;
        return "looks for the headset's keys, but it has none";
    }
    // The count goes up even when the key turns out to be stuck. The first call sees 0 and means
    // volume down, the second sees 1 and means volume up, and the third returns above.
    const bool isVolumeDown = headsetKeysPressed++ == 0;
    const std::string description = isVolumeDown ? "presses the headset's volume-down key"
                                                 : "presses the headset's volume-up key";
    if (keys == device::HeadsetKeys::STUCK) {
        return description + ", but the key is stuck";
    }
    if (isVolumeDown) {
        jni::didVolumeDown();
    } else {
        jni::didVolumeUp();
    }
    return description;
}

std::string SimulatedUser::answerPopup(BaseViewController& main, ENUM_DEVICE_CHECK_INDEX type) {
    // The pass button goes first, so a popup that already offers it is answered without plugging a
    // headset in.
    if (engine::ui::Button* pass = findPopupPassButton(main)) {
        tapAt(centreOf(*pass));
        return "taps Passed";
    }
    if (needsHeadset(type) && !isGestureMade) {
        isGestureMade = true;
        setHeadsetPlugged(true);
        return "plugs a headset in";
    }
    return "";
}

// Taps at most one button per call, the red cross before the skip. With neither in sight it sends
// no event at all and says so once, but later calls still look for the buttons, which may show up
// only after a while.
std::string SimulatedUser::fail(BaseViewController& screen) {
    // The guided skip button wears the Failed button's cross.
    static constexpr std::pair<const char*, const char*> ANSWERS[] = {
        {"btn_fail_round", "taps the red cross"},
        {"btn_skip", "skips the check"},
    };
    for (const auto& [image, description] : ANSWERS) {
        if (ZyButton* button = findShownButton(screen, image, tappedButtons)) {
            tappedButtons.pushBack(button);
            tapAt(centreOf(*button));
            return description;
        }
    }
    if (isWaitingSaid) {
        return "";
    }
    isWaitingSaid = true;
    return "does not do what the check asks and lets its time run out";
}

// Buttons go before gestures: drawing, two fingers or the headset come only when no listed button
// is left to tap. The buttons are looked for again at each turn, so a Passed button that shows up
// after the gesture is still tapped.
std::string SimulatedUser::touchScreen(BaseViewController& screen, ENUM_DEVICE_CHECK_INDEX type) {
    // The screen's answers, most decisive first.
    static constexpr std::pair<const char*, const char*> ANSWERS[] = {
        {"btn_pass_round", "taps Passed"},       {"btn_optional_select_off", "picks an option"},
        {"btn_switcher_off", "picks an option"}, {"btn_next_round", "taps Next"},
        {"btn_start_round", "taps Start"},       {"btn_start_left", "taps Start"},
    };
    // The mirror check's picture is never judged here, so only a skip ends it.
    static constexpr std::pair<const char*, const char*> SKIP[] = {
        {"btn_skip", "skips the check, which the phone cannot pass"}};
    // The two lists differ in length and so in type, and the conditional needs one common type,
    // hence the spans. The arrays are static, so a span never outlives its list.
    const std::span<const std::pair<const char*, const char*>> answers =
        type == DEVICE_CHECK_LCD_SCREEN
            ? std::span<const std::pair<const char*, const char*>>(SKIP)
            : std::span<const std::pair<const char*, const char*>>(ANSWERS);
    for (const auto& [image, description] : answers) {
        if (ZyButton* button = findShownButton(screen, image, tappedButtons)) {
            tappedButtons.pushBack(button);
            tapAt(centreOf(*button));
            return description;
        }
    }
    if (isGestureMade) {
        return "";
    }
    // Set before the kind is looked at, so a kind without a gesture is also done here after one
    // pass.
    isGestureMade = true;
    switch (type) {
        case DEVICE_CHECK_DIGITIZER:
            drawOverTheScreen();
            return "draws over the whole screen";
        case DEVICE_CHECK_MULTITOUCH:
            putTwoFingersDown();
            return "puts two fingers on the screen";
        case DEVICE_CHECK_HEADSET_BUTTONS:
        case DEVICE_CHECK_HEADSET_SPEAKER:
            setHeadsetPlugged(true);
            return "plugs a headset in";
        default:
            return "";
    }
}

void SimulatedUser::setHeadsetPlugged(bool isPlugged) {
    // Remembers that the headset is the user's own doing. act unplugs only on this mark, so a
    // headset that the profile had from the start is not pulled out by a change of screen.
    hasPluggedHeadset = isPlugged;
    // The profile changes before the app is told, so whatever reads it while handling the event
    // finds the new state. answer keeps the same order for Bluetooth, Wi-Fi and mobile data.
    phone.getProfile().isHeadsetPluggedIn = isPlugged;
    if (isPlugged) {
        jni::didHeadsetPlugged();
    } else {
        jni::didHeadsetUnplugged();
    }
}

// Sends the event that describeAnswer puts into words. pass calls it at most once for each check,
// so a kind that needs two readings gets both in this one call.
void SimulatedUser::answer(ENUM_DEVICE_CHECK_INDEX type) {
    device::DeviceProfile& profile = phone.getProfile();
    const device::SensorReadings& sensors = profile.sensors;
    switch (type) {
        case DEVICE_CHECK_GPS:
            jni::didUpdateLocation(sensors.latitude, sensors.longitude, sensors.altitude);
            break;
        case DEVICE_CHECK_BLUETOOTH:
            profile.isBluetoothEnabled = true;
            jni::didEnableBluetooth();
            break;
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_PLACEDOWN:
            jni::didProximitySensor(true);
            break;
        case DEVICE_CHECK_MOTION:
            jni::didShakeThePhone(1);
            break;
        case DEVICE_CHECK_ACCELEROMETER:
            jni::didShakeThePhone(2);
            break;
        case DEVICE_CHECK_COMPASS:
            // The compass reports where the phone points before the turn and after it.
            jni::didUpdateHeading(sensors.heading);
            // The remainder keeps the heading below a full turn: from 300 the quarter turn gives
            // 390, which is reported as 30.
            jni::didUpdateHeading(
                std::fmod(sensors.heading + QUARTER_TURN_DEGREES, FULL_TURN_DEGREES));
            break;
        case DEVICE_CHECK_VOLUME_UP:
            jni::didVolumeUp();
            break;
        case DEVICE_CHECK_VOLUME_DOWN:
            jni::didVolumeDown();
            break;
        case DEVICE_CHECK_HOME_BUTTON:
            jni::didHomeButton();
            break;
        case DEVICE_CHECK_POWER_BUTTON:
            jni::didPowerButton();
            break;
        case DEVICE_CHECK_CALL:
            jni::didPhoneCallConnected();
            break;
        case DEVICE_CHECK_TOUCH_ID:
            jni::didTouchID();
            break;
        case DEVICE_CHECK_TOUCH_3D:
            jni::did3DTouch(FULL_PRESS_FORCE);
            break;
        case DEVICE_CHECK_WIFI:
            profile.isWifiReachable = true;
            jni::didWifiReached();
            break;
        case DEVICE_CHECK_CELLULAR:
            profile.isCellularReachable = true;
            jni::didCellularReached();
            break;
        case DEVICE_CHECK_CHARGE:
        case DEVICE_CHECK_WIRELESS_CHARGE:
            jni::didChargeDetector(true);
            break;
        case DEVICE_CHECK_BAROMETER:
            jni::didUpdateBarometer(sensors.pressure);
            break;
        case DEVICE_CHECK_LIGHT:
            // Two readings, so that there is a change to see: a profile brightness of 50 is
            // followed by 150. The profile itself keeps its value.
            jni::didUpdateBrightness(sensors.brightness);
            jni::didUpdateBrightness(sensors.brightness + BRIGHTNESS_CHANGE);
            break;
        default:
            break;
    }
}

}  // namespace host
