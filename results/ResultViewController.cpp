/*
 * Shows the outcome of a finished test run or of a history entry: summary lines, a table of group
 * tiles and a QR code of the result link. init builds the views, initData fills in values and
 * groups, and initInterface writes the labels and asks for the link, so they depend on that order.
 * For a fresh run the result is posted at once and again on timer ticks until an accepted answer
 * shows the code; the visible code is also what stops the posting. isPosting and postCount tie an
 * answer to its post, so one that arrives after the screen has left is ignored.
 */
#include "results/ResultViewController.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "results/APIManager.h"
#include "results/HistoryFile.h"
#include "results/QRCodeViewController.h"
#include "results/QRDrawNode.h"
#include "results/ResultDetailViewController.h"
#include "results/ResultService.h"
#include "widgets/ResultRowView.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyIndicator.h"
#include "widgets/ZyLabel.h"

namespace {

// Content band, in design units from the bottom of the screen; each y also rises by the share
// of the height beyond the design frame given beside it, and the code's side by half of it.
constexpr float CENTRE_X = 320;
constexpr float CODE_SIDE = 220;
constexpr float CODE_CENTRE_Y = 914;
// At scale 1 with 120 units of extra height, the code's centre rises by 70 and its side grows by
// 60.
constexpr float CODE_EXTRA_SHARE = 7.0f / 12;
constexpr float CODE_EXTRA_SIDE_SHARE = 0.5f;
constexpr float SPINNER_SIDE = 75;

constexpr const char* FRAME_IMAGE = "images/imgs/img_result_bound_groups.png";
constexpr float FRAME_Y = 460;
constexpr float MODEL_Y = 725.2f;
constexpr float PASSED_Y = 664.8f;
constexpr float TIME_Y = 619.4f;
constexpr float LINE_WIDTH = 569;
constexpr float MODEL_FONT_SIZE = 48;
constexpr float PASSED_FONT_SIZE = 42;
constexpr float TIME_FONT_SIZE = 26;
constexpr engine::Color3B MODEL_COLOR{0, 115, 183};
constexpr engine::Color3B TIME_COLOR{81, 78, 75};
constexpr engine::Color3B PASSED_COLOR{76, 190, 57};
constexpr engine::Color3B FAILED_COLOR{255, 0, 0};

constexpr float TABLE_X = 20;
constexpr float TABLE_Y = 161;
constexpr float TABLE_WIDTH = 600;
constexpr float TABLE_HEIGHT = 422;
// The frame, the text lines and the table all rise by this share, so they keep their places
// relative to each other; 120 extra units lift them by 20.
constexpr float GROUPS_EXTRA_SHARE = 1.0f / 6;
constexpr float TILE_WIDTH = 300;
constexpr float TILE_HEIGHT = 134;

constexpr int FRAME_Z_ORDER = 1;
constexpr int CONTENT_Z_ORDER = 2;
// This order and the next apply inside the code's button, not on the screen, and put the spinner
// over the code.
constexpr int CODE_Z_ORDER = 1;
constexpr int SPINNER_Z_ORDER = 2;

constexpr float RETRY_INTERVAL = 1.0f;
constexpr const char* DEFAULT_LINK_PATH = "/plovex/home?deviceId=";

// The group that shows checks of that kind.
ENUM_RESULT_TYPE getResultType(ENUM_DEVICE_CHECK_INDEX type) {
    // A kind without a case falls into the last group, so a newly added check still appears on the
    // screen before it is given a group of its own.
    switch (type) {
        case DEVICE_CHECK_LCD:
        case DEVICE_CHECK_LCD_GUIDED:
        case DEVICE_CHECK_LCD_SCREEN:
        case DEVICE_CHECK_DIGITIZER:
        case DEVICE_CHECK_MULTITOUCH:
            return RESULT_TYPE_DISPLAY;
        case DEVICE_CHECK_SPEAKER:
        case DEVICE_CHECK_MICROPHONE:
        case DEVICE_CHECK_HEADSET_BUTTONS:
        case DEVICE_CHECK_HEADSET_SPEAKER:
        case DEVICE_CHECK_EARPHONE:
            return RESULT_TYPE_AUDIO;
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
        case DEVICE_CHECK_COMPASS:
        case DEVICE_CHECK_TOUCH_ID:
        case DEVICE_CHECK_TOUCH_3D:
        case DEVICE_CHECK_BAROMETER:
        case DEVICE_CHECK_LIGHT:
            return RESULT_TYPE_SENSOR;
        case DEVICE_CHECK_GPS:
        case DEVICE_CHECK_BLUETOOTH:
        case DEVICE_CHECK_WIFI:
        case DEVICE_CHECK_CELLULAR:
            return RESULT_TYPE_CONNECTIVITY;
        case DEVICE_CHECK_FLASH:
        case DEVICE_CHECK_CAMERA:
            return RESULT_TYPE_CAMERA;
        default:
            return RESULT_TYPE_OTHERS;
    }
}

// In whole percent, halves away from zero; 0 without checks.
int getPercent(int passed, int total) {
    // Guards the division: 0 / 0 would be NaN, which has no integer value.
    if (total == 0) {
        return 0;
    }
    // The factor 100.0 makes the division floating-point. 2 of 3 gives 66.67 and so 67; 1 of 8
    // gives 12.5 and so 13.
    return static_cast<int>(std::lround(100.0 * passed / total));
}

std::tm getLocalTime(std::time_t time) {
    // Zeroed first, so the fields are defined even if the conversion fails.
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// The link of an accepted answer: a 2xx answer whose body is a JSON object with no "status" or
// the literal true, and with a text "urlResult". An empty link is no link to show.
std::optional<std::string> getAcceptedLink(const http::HttpResponse& response) {
    if (!response.hasSucceeded || !resultservice::isSuccessStatus(response.statusCode)) {
        return std::nullopt;
    }
    rapidjson::Document document;
    if (!requesttext::parseJsonObject(response.body, document)) {
        return std::nullopt;
    }
    const auto status = document.FindMember("status");
    // A "status" holding the text "true" or the number 1 is rejected like false.
    if (status != document.MemberEnd() && !status->value.IsTrue()) {
        return std::nullopt;
    }
    std::optional<std::string> link = requesttext::getStringMember(document, "urlResult");
    return link && !link->empty() ? link : std::nullopt;
}

int toWholeSeconds(float seconds) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (!std::isfinite(seconds)) {
        return 0;
    }
    // The limits are compared as doubles because float cannot hold INT_MAX: it would round up to
    // 2147483648, which no longer fits an int.
    return static_cast<int>(std::clamp(static_cast<double>(seconds), static_cast<double>(INT_MIN),
                                       static_cast<double>(INT_MAX)));
}

}  // namespace

engine::Scene* ResultViewController::createScene(engine::RefVector<DeviceCheckObject> checks,
                                                 HistoryObject* history) {
    return makeScene<ResultViewController>(std::move(checks), history);
}

bool ResultViewController::init(engine::RefVector<DeviceCheckObject> checks,
                                HistoryObject* history) {
    // The base screen has to be set up first, since its top bar is used below.
    if (!BaseViewController::init(nullptr, true)) {
        return false;
    }
    deviceChecks = std::move(checks);
    historyObject = history;
    const SettingManager* settings = SettingManager::getInstance();
    if (settings) {
        // The link to fall back on. It is replaced by the service's answer or by the history
        // entry's own link, and until then it is what the history file records.
        urlResult = settings->makerSiteAddress + DEFAULT_LINK_PATH + NativeUtils::getDeviceId();
    }

    const DesignLayout layout = measureDesignLayout(nullptr, LayoutArea::FULL_SCREEN);
    scale = layout.scale;
    const auto scaled = [this](float units) { return units * scale; };
    // The height left over once the design frame is scaled; zero when the scaled frame fills the
    // screen exactly.
    const float extraHeight = layout.visibleSize.height - scaled(DESIGN_HEIGHT);
    const float codeSide = scaled(CODE_SIDE) + extraHeight * CODE_EXTRA_SIDE_SHARE;

    // Keeps taps on the bar from what lies under it; added first, so the tap areas lie over it.
    ZyButton* barBlocker = ZyButton::create(topBarLayer->getContentSize());
    if (!barBlocker) {
        return false;
    }
    topBarLayer->addChild(barBlocker);
    if (!topBar.init(this, layout, [this] { tapShare(); })) {
        return false;
    }
    qrCodeButton = ZyButton::create(engine::Size(codeSide, codeSide));
    qrDrawNode = QRDrawNode::create(codeSide, urlResult);
    qrIndicator = ZyIndicator::create(engine::Size(SPINNER_SIDE, SPINNER_SIDE));
    engine::Sprite* frameSprite = engine::Sprite::create(FRAME_IMAGE);
    modelLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, scaled(MODEL_FONT_SIZE),
                                 engine::Size(scaled(LINE_WIDTH), 0),
                                 engine::TextHAlignment::CENTER, MODEL_COLOR);
    passedLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, scaled(PASSED_FONT_SIZE),
                                  engine::Size(scaled(LINE_WIDTH), 0),
                                  engine::TextHAlignment::CENTER, PASSED_COLOR);
    timeLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, scaled(TIME_FONT_SIZE),
                                engine::Size(scaled(LINE_WIDTH), 0), engine::TextHAlignment::CENTER,
                                TIME_COLOR);
    tableView = engine::ui::TableView::create(
        this, engine::Size(scaled(TABLE_WIDTH), scaled(TABLE_HEIGHT)));
    // All views are checked together before any of them is used, so the layout below can rely on
    // them.
    if (!qrCodeButton || !qrDrawNode || !qrIndicator || !frameSprite || !modelLabel ||
        !passedLabel || !timeLabel || !tableView) {
        return false;
    }

    // Half the side is subtracted to turn the centre into the lower left corner. At scale 1
    // without extra height that is 320 - 110 = 210 and 914 - 110 = 804.
    qrCodeButton->setPosition(
        scaled(CENTRE_X) - codeSide / 2,
        scaled(CODE_CENTRE_Y) + extraHeight * CODE_EXTRA_SHARE - codeSide / 2);
    qrCodeButton->callbackTap = [this] { tapQRCode(); };
    // More than appearance: a hidden code means that no link is settled, which lets the timer post
    // and makes taps on the code do nothing.
    qrDrawNode->setVisible(false);
    qrCodeButton->addChild(qrDrawNode, CODE_Z_ORDER);
    // Measured inside the button, so half its side is the middle of the code.
    qrIndicator->setPosition(codeSide / 2, codeSide / 2);
    qrCodeButton->addChild(qrIndicator, SPINNER_Z_ORDER);
    addChild(qrCodeButton, CONTENT_Z_ORDER);

    const float groupsExtra = extraHeight * GROUPS_EXTRA_SHARE;
    frameSprite->setScale(scale);
    frameSprite->setPosition(scaled(CENTRE_X), scaled(FRAME_Y) + groupsExtra);
    addChild(frameSprite, FRAME_Z_ORDER);
    for (const auto& [label, y] : {std::pair{modelLabel, MODEL_Y}, std::pair{passedLabel, PASSED_Y},
                                   std::pair{timeLabel, TIME_Y}}) {
        label->setPosition(scaled(CENTRE_X), scaled(y) + groupsExtra);
        addChild(label, CONTENT_Z_ORDER);
    }

    // Two tiles of 300 units span the table's 600. Rows and the height of each cell are both taken
    // from this size.
    itemSize = engine::Size(scaled(TILE_WIDTH), scaled(TILE_HEIGHT));
    tableView->setPosition(scaled(TABLE_X), scaled(TABLE_Y) + groupsExtra);
    tableView->setBounceable(false);
    tableView->setDelegate(this);
    addChild(tableView, CONTENT_Z_ORDER);
    return true;
}

void ResultViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
    if (isPosting) {
        // The flag and the count change before the request is stopped, so an answer delivered
        // while stopping is already out of date and cannot touch the screen.
        isPosting = false;
        ++postCount;
        if (APIManager* api = APIManager::getInstance()) {
            api->stopRequest();
        }
    }
}

void ResultViewController::initData() {
    if (historyObject) {
        modelName = historyObject->modelName;
        capacity = historyObject->capacity;
        testTime = historyObject->testTime;
        testDuration = historyObject->testDuration;
        // The history entry's checks replace those given to init, so groups and counts describe
        // the stored run.
        deviceChecks = historyObject->deviceChecks;
    } else {
        const DataManager* data = DataManager::getInstance();
        modelName = NativeUtils::getHardwareDescription();
        capacity = NativeUtils::getTotalCapacity(0, false, false);
        if (data) {
            testTime = getLocalTime(data->autoTestEndTime);
            testDuration =
                static_cast<float>(std::difftime(data->autoTestEndTime, data->autoTestStartTime));
        }
    }

    // Emptied first, so a repeated call does not add the groups a second time.
    resultObjects.clear();
    // The groups are made in enum order, which is what lets the loop below use a type as an index
    // into the list.
    for (int type = RESULT_TYPE_DISPLAY; type <= RESULT_TYPE_OTHERS; ++type) {
        ResultObject* group = ResultObject::create(static_cast<ENUM_RESULT_TYPE>(type));
        if (group) {
            resultObjects.pushBack(group);
            // The list holds its own reference by now, so the one that came from create is given
            // up.
            group->release();
        }
    }
    for (DeviceCheckObject* shown : deviceChecks) {
        const auto type = static_cast<size_t>(getResultType(shown->type));
        if (type < resultObjects.size()) {
            resultObjects[type]->addDeviceCheckObject(shown);
        }
    }
    passedCount = 0;
    totalCount = 0;
    // Summed over the groups instead of taken from the list's size, so the summary line matches
    // the numbers the tiles are built from.
    for (const ResultObject* group : resultObjects) {
        passedCount += group->passedCount;
        totalCount += group->totalCount;
    }
}

void ResultViewController::initInterface() {
    // Taps only keep their point; the controls and the table take their own.
    listenToTouches();
    // Station texts are values here, never formats.
    modelLabel->setString(formatText("%s %s", modelName.c_str(), capacity.c_str()));
    // 3 passed of 4 gives "3/4 (75%)" and then the translated word.
    passedLabel->setString(formatText("%i/%i (%i%%) %s", passedCount, totalCount,
                                      getPercent(passedCount, totalCount),
                                      LanguageManager::getTranslation("passed").c_str()));
    // One missing pass is enough for the failed colour. With no checks, 0 < 0 is false and the
    // passed colour stays.
    passedLabel->setTextColor(
        engine::Color4B(passedCount < totalCount ? FAILED_COLOR : PASSED_COLOR, 255));
    // 7 March 2024 at 14:05:09 gives "14:05:09 07/03/2024"; the stored month 2 becomes 3 and the
    // stored year 124 becomes 2024.
    timeLabel->setString(formatText("%.2i:%.2i:%.2i %.2i/%.2i/%.4i", testTime.tm_hour,
                                    testTime.tm_min, testTime.tm_sec, testTime.tm_mday,
                                    testTime.tm_mon + 1, testTime.tm_year + 1900));
    // The first attempt is made right away instead of waiting for the first tick. It relies on the
    // counts and times from initData, which go into the posted body.
    checkToSendResultToServer();
    loadInterface();
}

void ResultViewController::loadInterface() {
    // Cleared before scheduling, so loading again leaves one retry timer running. This drops any
    // other callback scheduled on the screen as well.
    unscheduleAllCallbacks();
    schedule(engine::timerSelector(&ResultViewController::updateRetryTimer), RETRY_INTERVAL);
    // The table shows the top of the groups at its first reload and keeps its offset later.
    tableView->reloadData();
}

engine::Size ResultViewController::tableCellSizeForIndex(engine::ui::TableView* table,
                                                         ssize_t /*index*/) {
    return engine::Size(table->getViewSize().width, itemSize.height);
}

engine::ui::TableViewCell* ResultViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                  ssize_t index) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // kind; either way a new row is made.
    auto* row = dynamic_cast<ResultRowView*>(table->dequeueCell());
    if (!row) {
        row = ResultRowView::create(columnCount, itemSize, engine::Size(), scale);
        if (!row) {
            return nullptr;
        }
    }
    // Rows fill from the bottom, so the top row holds the first groups.
    const ssize_t firstGroup = (numberOfCellsInTableView(table) - 1 - index) * columnCount;
    // Six groups in two columns make three rows: index 2, the top one, starts at group 0, and
    // index 0, the bottom one, at group 4.
    for (int column = 0; column < columnCount; ++column) {
        ResultItemView* item = row->getResultItemView(column);
        const ssize_t groupIndex = firstGroup + column;
        if (groupIndex < 0 || groupIndex >= static_cast<ssize_t>(resultObjects.size())) {
            // A place without a group is hidden, not skipped, because a reused row may still show
            // a tile from its former index. For the same reason a filled place is made visible
            // again below.
            item->setVisible(false);
            continue;
        }
        item->setResultObject(resultObjects[static_cast<size_t>(groupIndex)]);
        item->setValid(true);
        item->setVisible(true);
    }
    return row;
}

ssize_t ResultViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    const auto groups = static_cast<ssize_t>(resultObjects.size());
    // Rounds up, so five groups in two columns take (5 + 1) / 2 = 3 rows. No groups give 0 rows,
    // as (0 + 1) / 2 is 0.
    return (groups + columnCount - 1) / columnCount;
}

void ResultViewController::tableCellTouched(engine::ui::TableView* table,
                                            engine::ui::TableViewCell* cell,
                                            engine::Vec2 pointInCell) {
    auto* row = dynamic_cast<ResultRowView*>(cell);
    if (!row) {
        return;
    }
    for (int column = 0; column < columnCount; ++column) {
        const ResultItemView* item = row->getResultItemView(column);
        // Hidden and invalid tiles take no tap. The point is relative to the cell, as are the
        // tiles' boxes.
        if (!item || !item->isVisible() || !item->isValid() ||
            !item->getBoundingBox().containsPoint(pointInCell)) {
            continue;
        }
        SoundUtils::playClick();
        // The same bottom-up mapping as in tableCellAtIndex; the two must change together, or a
        // tap would open a different group from the one shown. In three rows of two, the right
        // tile of row 1 is 1 + (3 - 1 - 1) * 2 = 3.
        const ssize_t index =
            column + (numberOfCellsInTableView(table) - 1 - cell->getIndex()) * columnCount;
        if (index >= 0 && index < static_cast<ssize_t>(resultObjects.size())) {
            if (engine::Scene* scene = ResultDetailViewController::createScene(
                    resultObjects[static_cast<size_t>(index)])) {
                engine::Director::getInstance()->pushScene(scene);
            }
        }
        // Ends at the first tile hit, so one tap opens at most one screen.
        return;
    }
}

void ResultViewController::checkToSendResultToServer() {
    APIManager* api = APIManager::getInstance();
    // Runs on each tick, so it has to be harmless when there is nothing to do: a request still
    // under way is left to finish, and a visible code means the link is settled.
    if (!api || api->isRequesting() || qrDrawNode->isVisible()) {
        return;
    }
    // A history entry is not posted again. Showing its link, or the default one when it has none,
    // makes the code visible and so ends the retries.
    if (historyObject) {
        showResultLink(historyObject->urlResult.empty() ? urlResult : historyObject->urlResult);
        return;
    }
    const SettingManager* settings = SettingManager::getInstance();
    if (!settings) {
        return;
    }
    qrIndicator->startAnimating();
    const std::string body = DataManager::getResultString3(deviceChecks, passedCount, totalCount,
                                                           &testTime, toWholeSeconds(testDuration));
    // The flag and the number are set before the request starts, so even an answer delivered
    // during the call finds them and is accepted.
    isPosting = true;
    const uint64_t post = ++postCount;
    // The screen is held until the answer comes or the post is dropped as the screen leaves.
    const engine::RefPtr<ResultViewController> self(this);
    // The handler keeps its own copy of the body, so after acceptance the history receives exactly
    // the text that was posted.
    api->postJSON(settings->resultServiceAddress + resultservice::SUBMIT_PATH, body,
                  [self, post, body](const http::HttpResponse& response) {
                      self->onResultPosted(post, body, response);
                  });
    // Saved with each attempt, without waiting for the answer, so the run is handed to the history
    // even if the service never accepts it. The link recorded at this point is normally the
    // default one.
    writeResultToHistory(body);
}

void ResultViewController::writeResultToHistory(const std::string& body) {
    const DataManager* data = DataManager::getInstance();
    if (!data) {
        return;
    }
    // The name is formed from the test time and the counts, which do not change between attempts,
    // so later writes for this run use the same values.
    NativeUtils::writeTextToHistory(
        historyfile::formatFileText(data->requestName, data->requestString, body, urlResult),
        historyfile::formatFileName(testTime, passedCount, totalCount));
}

void ResultViewController::updateRetryTimer(float /*delta*/) {
    checkToSendResultToServer();
}

void ResultViewController::onResultPosted(uint64_t post, const std::string& body,
                                          const http::HttpResponse& response) {
    // If the screen leaves while post 1 is out, onExit clears the flag and raises the count to 2,
    // so the answer to post 1 fails both tests. An answer that comes twice is also dropped, as the
    // first one clears the flag.
    if (post != postCount || !isPosting) {
        return;
    }
    // Cleared whatever the answer says, because the post is over either way and onExit must not
    // stop a request for it.
    isPosting = false;
    const std::optional<std::string> link = getAcceptedLink(response);
    // Anything else leaves the spinner turning, and the next tick posts again.
    if (!link) {
        return;
    }
    qrIndicator->stopAnimating();
    // Has to come before the history is written: it stores the new link in urlResult, and the file
    // takes the link from there.
    showResultLink(*link);
    writeResultToHistory(body);
}

void ResultViewController::showResultLink(const std::string& link) {
    // Drawn as it came; the QR-code screen opens it only when it is a web link.
    urlResult = link;
    // From here on checkToSendResultToServer returns early and taps on the code are accepted.
    qrDrawNode->setVisible(true);
    // The node was created with the default link, so its code has to be made anew for this one.
    qrDrawNode->updateCode(urlResult);
}

void ResultViewController::tapBack() {
    ResultTopBar::tapBack();
}

void ResultViewController::tapShare() {
    topBar.tapShare();
}

void ResultViewController::tapQRCode() {
    // While the code is hidden urlResult may still hold the default link, so a tap does nothing,
    // not even a click sound.
    if (!qrDrawNode->isVisible()) {
        return;
    }
    SoundUtils::playClick();
    // If the scene cannot be made, this screen simply stays in front.
    if (engine::Scene* scene = QRCodeViewController::createScene(urlResult)) {
        engine::Director::getInstance()->pushScene(scene);
    }
}
