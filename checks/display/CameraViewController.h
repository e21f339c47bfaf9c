#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "core/SelectorObject.h"
#include "native/ImagePickerDelegate.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/CheckViewController.h"
#include "widgets/ZyButton.h"

class DeviceCheckObject;

// The camera check (kind 30), through the platform's image picker. The shared check of the
// request's camera entries takes a front photo, then a rear one, as far as it wants them; each
// is judged by its size alone or by the user on a preview. A check for one camera of the
// platform's list takes one photo from that camera (by its id, or from its side when the
// platform gave none); when it does not come in time or the user fails it, the check's failure
// reasons are offered to tick before the check fails (never for the id "-1"). The picker
// phase starts by itself under the auto flags once the camera may be used. Photos arrive as
// RGBA bytes, copied here, or as a file.
class CameraViewController : public CheckViewController,
                             public engine::ui::TableViewDataSource,
                             public engine::ui::TableViewDelegate,
                             public ImagePickerDelegate {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for camera checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;
    // Leaving for good closes a picker that still answers to this screen; destruction empties
    // its slot in any case.
    void cleanup() override;
    ~CameraViewController() override;

    // The failure-reason table: one row per reason, the first reason in the top cell. Any other
    // table has no cells.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    // Only the row's own button changes its reason.
    void tableCellTouched(engine::ui::TableView* /*table*/, engine::ui::TableViewCell* /*cell*/,
                          engine::Vec2 /*pointInCell*/) override {}

    // The reasons from the check, at the first entry.
    void initData() override;
    // The template's, which asks for the camera permission.
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The labels, then the start without the click under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    // Back from a stopped activity: the start that did not happen yet.
    void applicationWillEnterForeground() override;
    void didPopupCancelled() override;

    // The picker's answers; nothing once the check is finished.
    void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                       int height) override;
    void didFinishPickingMediaWithFile(int code, const char* path) override;
    void didCancelImagePickerController() override;
    void didTimeoutImagePickerController() override;

    // Phases: the picker phase for the photo of the current side, the picker call, the user's
    // verdict on the preview, and the failure reasons of a listed camera.
    void tapStart(bool automatic) override;
    void showAutoTestInterface() override;
    void showNextChecking();
    void showEndCheckingInterface() override;
    void showFailedSelectorInterface();
    // The verdict on the photo: pass moves a front photo on to the rear one where one is
    // wanted; fail offers the failure reasons of a listed camera.
    void tapPassed() override;
    void tapFailed() override;
    // The same side's photo again.
    void tapRestart() override;
    // Fails the check with the reasons ticked.
    void tapNext();

protected:
    // At zero the picker closes; a listed camera then offers its reasons, or fails once they
    // were offered; any other check fails.
    void updateCountdownTimer(float delta) override;
    void startDetectors() override;
    void stopChecking() override;

private:
    // One frame after a photo arrived: the verdict phase with its preview.
    void finishPickingMediaTimer(float delta);
    // Keeps a copy of width x height RGBA pixels; false without bytes or memory.
    bool keepPhoto(const unsigned char* bytes, int width, int height);
    void schedulePreview();
    void showPreview();
    void passWhenTheWantedPhotosPassed();

    bool buildEndCheckingInterface();
    bool buildFailedSelectorInterface();
    // From another phase: the picker phase and the picker for the current side, or the
    // failure reasons.
    void askForPhoto();
    void offerFailureReasons();
    // At x in the bottom bar's row.
    void placeRoundButton(ZyButton* button, float x) const;
    // The seconds left from `seconds`, and the countdown running.
    void runCountdownFrom(int seconds);
    void stopCountdown();
    // In points: the visible height below (and above) the design frame, and the photo's
    // height from the band's top to the visible top.
    float getHeightOutsideFrame() const;
    float getPreviewHeight() const;
    bool isListedCamera() const;
    bool offersFailureReasons() const;
    bool isFailedSelectorShown() const;
    bool isSideAutomatic() const;
    bool isPhaseJudgedByUser() const;

    // The photo asked for is the front camera's.
    bool isFrontPhase = false;
    // A start has run; never cleared.
    bool isStarted = false;
    engine::RefVector<SelectorObject> failedOptions;
    // The last photo to show, width x height x 4 bytes; empty when the last came as a file.
    std::unique_ptr<unsigned char[]> pickedImageData;
    std::size_t pickedImageLength = 0;
    int pickedImageWidth = 0;
    int pickedImageHeight = 0;
    std::string pickedImagePath;
    // The usable screen, in points, fixed at set-up.
    engine::Size visibleSize;

    engine::Label* checkSubtitleLabel = nullptr;
    engine::Sprite* previewPicture = nullptr;
    engine::Label* questionLabel = nullptr;
    ZyButton* guidedRestartButton = nullptr;
    engine::Node* failedSelectorNode = nullptr;
    engine::ui::TableView* failedSelectorTable = nullptr;
    ZyButton* nextButton = nullptr;
};
