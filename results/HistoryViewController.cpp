/*
 * Turns a list of history file names into table rows, and turns a tapped row back into a full
 * result screen. The list request is asynchronous: requestHistoryFiles raises isListPending and
 * the spinner, and onHistoryFilesListed lowers both, rebuilds historyObjects and reloads the
 * table. Until a row is tapped, its record holds just what the file name gives; openHistoryObject
 * then reads the file and fills in the checks, their states and the remaining fields. The table
 * callbacks read historyObjects directly, so a change to it has to be followed by reloadData.
 */
#include "results/HistoryViewController.h"

#include <ctime>
#include <optional>
#include <utility>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "results/HistoryFile.h"
#include "results/ResultViewController.h"
#include "widgets/HistoryRowView.h"
#include "widgets/ZyActivityIndicator.h"

namespace {

constexpr const char* TITLE_KEY = "result_history";

// A row is as wide as the visible area and this many design units high, with no gap.
constexpr float ROW_HEIGHT = 105;
constexpr int ITEMS_PER_ROW = 1;

// The spinner has the higher order so that it is drawn over the table while the list is pending.
constexpr int TABLE_Z_ORDER = 1;
constexpr int SPINNER_Z_ORDER = 2;

// The local time's offset from UTC now, in seconds.
long getCurrentOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

}  // namespace

engine::Scene* HistoryViewController::createScene() {
    return makeScene<HistoryViewController>();
}

bool HistoryViewController::init() {
    if (!BaseViewController::init(nullptr, false)) {
        return false;
    }
    const DesignLayout layout = measureDesignLayout(nullptr, LayoutArea::ABOVE_BANNER);
    scale = layout.scale;
    const float barHeight = topBarLayer->getContentSize().height;

    if (titleLabel) {
        titleLabel->setString(LanguageManager::getTranslation(TITLE_KEY));
    }
    if (!topBar.init(this, layout)) {
        return false;
    }
    tableView = engine::ui::TableView::create(
        this, engine::Size(layout.visibleSize.width, layout.visibleSize.height - barHeight));
    activityIndicator = ZyActivityIndicator::create(scale);
    if (!tableView || !activityIndicator) {
        return false;
    }

    // The height is scaled from design units to points: at a scale of 2 a row is 210 points high.
    // The size must be set before the table first asks for cells, since both the size callback and
    // new rows use it.
    itemSize = engine::Size(layout.visibleSize.width, ROW_HEIGHT * scale);
    tableView->setPosition(0, layout.bannerHeight);
    tableView->setBounceable(false);
    tableView->setDelegate(this);
    addChild(tableView, TABLE_Z_ORDER);
    addChild(activityIndicator, SPINNER_Z_ORDER);
    return true;
}

void HistoryViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
    // The stored callback captures this screen's bare pointer, so it must not outlive the screen's
    // time on stage. isListPending stays true if the answer had not come, which lets loadData ask
    // again.
    NativeUtils::_callbackGetHistoryFiles = nullptr;
}

void HistoryViewController::initData() {
    requestHistoryFiles();
}

void HistoryViewController::initInterface() {
    // Taps only keep their point; the table and the back button take their own.
    listenToTouches();
    tableView->reloadData();
}

void HistoryViewController::loadData() {
    if (isListPending) {
        requestHistoryFiles();
    }
}

void HistoryViewController::loadInterface() {
    tableView->reloadData();
}

engine::Size HistoryViewController::tableCellSizeForIndex(engine::ui::TableView* /*table*/,
                                                          ssize_t /*index*/) {
    return itemSize;
}

engine::ui::TableViewCell* HistoryViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                   ssize_t index) {
    // The cast gives null both when no used cell is waiting and when it is of another type; either
    // way a new row is made.
    auto* row = dynamic_cast<HistoryRowView*>(table->dequeueCell());
    if (!row) {
        row = HistoryRowView::create(ITEMS_PER_ROW, itemSize, itemSpacing, scale);
        if (!row) {
            return nullptr;
        }
    }
    HistoryItemView* item = row->getHistoryItemView(0);
    // Cell numbers run opposite to record numbers: with 5 records, cell 0 shows record 4 and cell
    // 4 shows record 0. tableCellTouched must mirror the index in the same way, or a tap would
    // open a different record from the one shown.
    const ssize_t recordIndex = numberOfCellsInTableView(table) - 1 - index;
    if (recordIndex < 0 || recordIndex >= static_cast<ssize_t>(historyObjects.size())) {
        item->setVisible(false);
        return row;
    }
    item->setHistoryObject(historyObjects[static_cast<size_t>(recordIndex)]);
    // A reused row may have been hidden by the branch above, so it has to be shown again.
    item->setVisible(true);
    return row;
}

ssize_t HistoryViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    return static_cast<ssize_t>(historyObjects.size());
}

void HistoryViewController::tableCellTouched(engine::ui::TableView* table,
                                             engine::ui::TableViewCell* cell,
                                             engine::Vec2 pointInCell) {
    auto* row = dynamic_cast<HistoryRowView*>(cell);
    const HistoryItemView* item = row ? row->getHistoryItemView(0) : nullptr;
    if (!item || !item->isVisible() || !item->getBoundingBox().containsPoint(pointInCell)) {
        return;
    }
    SoundUtils::playClick();
    const ssize_t recordIndex = numberOfCellsInTableView(table) - 1 - cell->getIndex();
    if (recordIndex >= 0 && recordIndex < static_cast<ssize_t>(historyObjects.size())) {
        openHistoryObject(historyObjects[static_cast<size_t>(recordIndex)]);
    }
}

void HistoryViewController::tapBack() {
    ResultTopBar::tapBack();
}

void HistoryViewController::openHistoryObject(HistoryObject* record) {
    const DataManager* data = DataManager::getInstance();
    const SettingManager* settings = SettingManager::getInstance();
    if (!record || !data || !settings) {
        return;
    }
    const std::optional<historyfile::StoredResult> stored =
        historyfile::readFileText(NativeUtils::readTextFromHistory(record->fileName));
    if (!stored) {
        return;
    }
    // The rebuild keeps the running test's per-kind checks and audio holder, so nothing that
    // background events reach points into the replayed checks.
    const engine::RefVector<DeviceCheckObject> replayed =
        DataManager::initDeviceChecksWithUpdateOrNot(stored->requestName, stored->requestString);
    // The filtered list must be in the record before restoreRecord runs, because that call writes
    // the stored states into record->deviceChecks. Stored results of checks filtered out here find
    // no match and are skipped.
    record->deviceChecks =
        historyfile::filterReplayedChecks(replayed, settings->isSequenceMode, data->isShowAll);
    historyfile::restoreRecord(*record, *stored);
    if (engine::Scene* scene = ResultViewController::createScene(record->deviceChecks, record)) {
        engine::Director::getInstance()->pushScene(scene);
    }
}

void HistoryViewController::requestHistoryFiles() {
    // The flag and spinner are set before the call, so that an answer delivered during the call
    // itself still leaves both cleared.
    isListPending = true;
    activityIndicator->startAnimating(true);
    NativeUtils::getHistoryFiles(
        [this](const std::vector<std::string>& names) { onHistoryFilesListed(names); });
}

void HistoryViewController::onHistoryFilesListed(const std::vector<std::string>& names) {
    isListPending = false;
    // A second answer replaces the first, so each record is listed once.
    historyObjects.clear();
    const long currentOffset = getCurrentOffset();
    for (const std::string& fileName : names) {
        const std::optional<historyfile::NameFields> fields =
            historyfile::readFileName(fileName, currentOffset);
        if (!fields) {
            continue;
        }
        HistoryObject* record = HistoryObject::create(fileName);
        if (!record) {
            continue;
        }
        record->passedCount = fields->passedCount;
        record->totalCount = fields->totalCount;
        record->testTime = fields->testTime;
        historyObjects.pushBack(record);
        // The list holds its own reference after pushBack, so the one from create is given up here
        // and the list alone keeps the record alive.
        record->release();
    }
    activityIndicator->stopAnimating();
    tableView->reloadData();
}
