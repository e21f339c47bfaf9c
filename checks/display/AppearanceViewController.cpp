/*
 * Shows a check's options as table rows and turns the touched rows into the check's answers and
 * verdict. Each flip of a row comes back through optionChanged, which keeps a radio group to one
 * choice and copies the flags into the check. The option touched last is the shared state: the
 * next button reads its flag, the countdown only whether there is one. Options and answers are
 * matched by position, so both must keep the order of the check's list.
 */
#include "checks/display/AppearanceViewController.h"

#include <algorithm>
#include <initializer_list>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/SoundUtils.h"
#include "widgets/SelectorRowView.h"
#include "widgets/ZyPopup.h"

namespace {

// Content band: the option table above the bottom bar.
constexpr engine::Vec2 TABLE_ORIGIN{0, 250};
constexpr engine::Size TABLE_SIZE{640, 458};

// Bottom band, guided only: the next button in place of the guided skip button.
constexpr engine::Size NEXT_BUTTON_SIZE{150, 150};
// The button is centred on the 640-unit width, 245 + 150 / 2 = 320, and ends at 8 + 150 = 158,
// below the table's foot at 250.
constexpr engine::Vec2 NEXT_BUTTON_ORIGIN{245, 8};
constexpr const char* NEXT_BUTTON_IMAGE = "images/btns/btn_next_round2.png";

constexpr int OPTIONS_Z_ORDER = 3;
constexpr int BAR_Z_ORDER = 4;

constexpr float TICK_SECONDS = 1.0f;

}  // namespace

engine::Scene* AppearanceViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<AppearanceViewController>(shownCheck);
}

void AppearanceViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_APPEARANCE, &createScene);
}

bool AppearanceViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addThreeButtonBottomBar(ThirdButton::FAIL)) {
        return false;
    }
    optionsNode = engine::Node::create();
    optionsTable = engine::ui::TableView::create(this, TABLE_SIZE * scale);
    if (!optionsNode || !optionsTable) {
        return false;
    }
    contentLayer->addChild(optionsNode, OPTIONS_Z_ORDER);
    optionsTable->setDelegate(this);
    optionsTable->setBounceable(false);
    optionsTable->setPosition(scaled(TABLE_ORIGIN));
    optionsNode->addChild(optionsTable);
    if (!isGuidedMode()) {
        return true;
    }
    // The next button is the guided way on, so the bar made above is kept but hidden. Its buttons
    // exist by now, because a failed bar has already returned false.
    for (engine::Node* node : {skipButton, pauseButton, failButton}) {
        node->setVisible(false);
    }
    return addGuidedTimeLeftLabel() &&
           addTapArea(contentLayer, BAR_Z_ORDER, NEXT_BUTTON_SIZE, NEXT_BUTTON_ORIGIN,
                      NEXT_BUTTON_IMAGE, [this] { tapNext(); }) != nullptr;
}

engine::Size AppearanceViewController::tableCellSizeForIndex(engine::ui::TableView* /*table*/,
                                                             ssize_t index) {
    return SelectorRowView::optionCellSize(index, optionObjects.size(), scale);
}

engine::ui::TableViewCell* AppearanceViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                      ssize_t index) {
    return SelectorRowView::optionCell(
        table, index, optionObjects,
        [this](SelectorItemView* item, size_t optionIndex) { optionChanged(item, optionIndex); },
        scale);
}

ssize_t AppearanceViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    return static_cast<ssize_t>(optionObjects.size());
}

void AppearanceViewController::initData() {
    for (const std::string& option : check->options) {
        SelectorObject* made = SelectorObject::create(option, check->isOptionRequired);
        optionObjects.pushBack(made);
        if (made) {
            made->release();
        }
    }
}

void AppearanceViewController::loadInterface() {
    // The table was made in init, before initData filled the options, so it has to ask for its
    // rows again here.
    optionsTable->reloadData();
    CheckViewController::loadInterface();
}

void AppearanceViewController::tapNext() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    // Switches pass even with no row touched. A radio question needs the option touched last to be
    // on, which optionChanged ensures from the first touch.
    if (!check->isOptionRequired || (lastChangedOption && lastChangedOption->isOn)) {
        passChecking();
        return;
    }
    // The box stops the clock, so reading it costs no answer time; closing it goes through
    // resumeCountdown.
    unschedule(countdownSelector);
    ZyPopup::showWithOneOption(LanguageManager::getTranslation("notification"),
                               LanguageManager::getTranslation("please_select_an_option"));
    ZyPopup::getInstance()->callbackCancel = [this] { resumeCountdown(); };
}

// Zero still lasts one tick: from 2 the ticks give 1 and 0, and the third one decides.
void AppearanceViewController::updateCountdownTimer(float /*delta*/) {
    if (check->secondsLeft > 0) {
        --check->secondsLeft;
        updateBottomLayers();
        return;
    }
    if (lastChangedOption) {
        passChecking();
    } else {
        failChecking();
    }
}

// With radio rows A and B, touching A sets answer 0 to true. Touching B then clears A's flag, its
// drawn button and answer 0, before B is stored as the last choice and answer 1 becomes true.
// Switches skip all this and only store their own flag.
void AppearanceViewController::optionChanged(SelectorItemView* item, size_t index) {
    SelectorObject* option = optionObjects[index];
    if (option->isRadio && lastChangedOption) {
        if (option == lastChangedOption) {
            // A radio choice cannot be taken back.
            option->isOn = true;
            item->setOn(true, true);
        } else {
            lastChangedOption->isOn = !lastChangedOption->isOn;
            // A reused row may show another option by now; it was drawn from that one's flag.
            if (lastChangedItemView &&
                lastChangedItemView->getSelectorObject() == lastChangedOption) {
                lastChangedItemView->setOn(false, lastChangedOption->isRadio);
            }
            writeAnswer(lastChangedOption);
        }
    }
    lastChangedOption = option;
    lastChangedItemView = item;
    writeAnswer(option);
}

// The option is found by its address, and its position picks the answer. A position past the end
// of optionAnswers, such as 2 with two answers, writes nothing.
void AppearanceViewController::writeAnswer(const SelectorObject* option) {
    const auto found = std::find(optionObjects.begin(), optionObjects.end(), option);
    const auto index = static_cast<size_t>(found - optionObjects.begin());
    if (found != optionObjects.end() && index < check->optionAnswers.size()) {
        check->optionAnswers[index] = option->isOn;
    }
}

void AppearanceViewController::resumeCountdown() {
    // A verdict while the box was open keeps the countdown stopped.
    if (!check->isFinished() && !isScheduled(countdownSelector)) {
        schedule(countdownSelector, TICK_SECONDS);
    }
}
