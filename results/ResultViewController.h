#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "core/BaseViewController.h"
#include "core/DeviceCheckObject.h"
#include "core/HistoryObject.h"
#include "core/ResultObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "platform/http/HttpResponse.h"
#include "results/ResultTopBar.h"

class QRDrawNode;
class ZyButton;
class ZyIndicator;

// The screen that closes a test, or reopens a stored one: the device model and capacity, the
// passed count, the test time and the checks in six result groups. For a finished run it posts
// the result JSON to the result service once a second until an answer carries the result link,
// then shows the link as a QR code, and it keeps the result as a history file, written after
// each post and once more with the link. A stored record shows its own link and posts nothing.
// It shows no message box and never ends the app.
class ResultViewController : public BaseViewController,
                             public engine::ui::TableViewDataSource,
                             public engine::ui::TableViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails. The
    // screen holds one reference to each check and to the record, which is null for a finished
    // run.
    static engine::Scene* createScene(engine::RefVector<DeviceCheckObject> checks,
                                      HistoryObject* history);
    virtual bool init(engine::RefVector<DeviceCheckObject> checks, HistoryObject* history);

    // Stops the screen's timers and drops its post that is still on its way.
    void onExit() override;

    // The model, capacity, time and duration of the record or of the run, and the groups.
    void initData() override;
    // Fills the three lines, starts the once-a-second post and posts at once.
    void initInterface() override;
    void loadData() override {}
    // Restarts the once-a-second post and reloads the groups.
    void loadInterface() override;
    void releaseAll() override {}
    void updateContentLayers() override {}
    void updateBottomLayers() override {}

    // The groups, two to a row.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    // Opens the detail of the group whose tile holds the point.
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;

    // Shows a stored record's link at once; for a finished run, posts unless a post is on its
    // way or the link is shown.
    void checkToSendResultToServer();
    // Writes the history file of this result with `body` as its result JSON.
    void writeResultToHistory(const std::string& body);
    void tapBack();
    // Saves the screen without its top-bar controls as "sharing.png" in the writable folder and
    // hands it to the share sheet.
    void tapShare();
    // Opens the QR-code screen of the link, once it is shown.
    void tapQRCode();

    // The checks shown, one reference each.
    engine::RefVector<DeviceCheckObject> deviceChecks;
    // The groups in ENUM_RESULT_TYPE order.
    engine::RefVector<ResultObject> resultObjects;
    int passedCount = 0;
    int totalCount = 0;
    // The result link; the default link until the service or the record gives one.
    std::string urlResult;

private:
    // Every 1.0 s.
    void updateRetryTimer(float delta);
    void onResultPosted(uint64_t post, const std::string& body, const http::HttpResponse& response);
    void showResultLink(const std::string& link);

    // Held, so that the record outlives every use of it here; null for a finished run.
    engine::RefPtr<HistoryObject> historyObject;
    std::string modelName;
    std::string capacity;
    // Local time.
    std::tm testTime{};
    // Seconds.
    float testDuration = 0;
    // Counts this screen's posts; an answer is taken only for the post that is still its last.
    uint64_t postCount = 0;
    bool isPosting = false;

    ResultTopBar topBar;
    // The screen's children, owned by their parents.
    ZyButton* qrCodeButton = nullptr;
    QRDrawNode* qrDrawNode = nullptr;
    ZyIndicator* qrIndicator = nullptr;
    engine::Label* modelLabel = nullptr;
    engine::Label* passedLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::ui::TableView* tableView = nullptr;
    int columnCount = 2;
    // Points.
    engine::Size itemSize;
    float scale = 1;
};
