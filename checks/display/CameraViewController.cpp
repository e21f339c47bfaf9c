/*
 * Runs a camera check through phases on one screen: start, picker, a verdict on the photo and, for
 * listed cameras, the failure reasons. askForPhoto opens the picker; its answer comes back through
 * the didFinishPicking methods, which either decide from the photo's size or keep the photo and
 * schedule the verdict phase. isFrontPhase names the side in hand and only ever goes from front to
 * rear, so it must change before the next picker opens. The phases share one countdown, whose end
 * leads to the reasons or a fail. The later phases' views stay null until first needed.
 */
#include "checks/display/CameraViewController.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>

#include "checks/display/CameraCheckRules.h"
#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "widgets/SelectorRowView.h"

namespace {

// Top band: the icon, and the title with its subtitle on the title's line.
constexpr engine::Vec2 ICON_CENTRE{136, 790};
constexpr engine::Vec2 TITLE_ORIGIN{204, 785.8f};
constexpr float TITLE_FONT_SIZE = 42;
// The title and subtitle share the width of the template's title box.
constexpr float HEADER_WIDTH = 410;
constexpr float SUBTITLE_Y = 782.9f;
constexpr float SUBTITLE_FONT_SIZE = 27;

// Content band. The picker phase's instruction.
constexpr float INSTRUCTION_Y = 492.5f;
// The verdict phase: the photo above a white band that holds the question.
constexpr float PREVIEW_BAND_HEIGHT = 285;
constexpr engine::Vec2 QUESTION_ORIGIN{88, 229.5f};
constexpr float QUESTION_FONT_SIZE = 35;
constexpr float QUESTION_WIDTH = 520;
// The failure reasons.
constexpr engine::Vec2 TABLE_ORIGIN{0, 300};
constexpr engine::Size TABLE_SIZE{640, 368};

// Bottom band: the round buttons' lower-left corners, the bottom bar's in the picker phase
// and the verdict bar's, where the pause button moves between fail and pass.
constexpr float ROUND_BUTTON_Y = 89;
constexpr float SKIP_X = 88;
constexpr float PAUSE_X = 268;
constexpr float START_X = 448;
constexpr float VERDICT_PAUSE_X = 342;
constexpr float RESTART_X = 46;
constexpr float FAIL_X = 194;
constexpr float PASS_X = 490;
// Guided layout: three large verdict buttons, or the next button alone, at the frame's foot.
constexpr engine::Size GUIDED_BUTTON_SIZE{150, 150};
// Corners 180 units apart with 150-unit buttons leave gaps of 30; the middle button, 245 + 75 =
// 320, sits at the centre of the 640-unit width.
constexpr engine::Vec2 GUIDED_RESTART_ORIGIN{65, 8};
constexpr engine::Vec2 GUIDED_FAIL_ORIGIN{245, 8};
constexpr engine::Vec2 GUIDED_PASS_ORIGIN{425, 8};
constexpr engine::Vec2 NEXT_ORIGIN{245, 8};

constexpr const char* GUIDED_RESTART_IMAGE = "images/btns/btn_restart_round2.png";
constexpr const char* GUIDED_FAIL_IMAGE = "images/btns/btn_fail_round2.png";
constexpr const char* GUIDED_PASS_IMAGE = "images/btns/btn_pass_round2.png";
constexpr const char* NEXT_IMAGE = "images/btns/btn_next_round2.png";

constexpr engine::Color4B WHITE{255, 255, 255, 255};
const engine::Vec2 LEFT_MIDDLE{0, 0.5f};

constexpr int TITLE_Z_ORDER = 2;
constexpr int PHASE_Z_ORDER = 3;
constexpr int BAR_Z_ORDER = 4;
// Inside the verdict phase's node: the band covers the photo's lower part.
constexpr int PREVIEW_Z_ORDER = 0;
constexpr int BAND_Z_ORDER = 1;
constexpr int QUESTION_Z_ORDER = 2;

constexpr float TICK_SECONDS = 1.0f;
// The preview is built on the next frame.
constexpr float PREVIEW_DELAY = 1.0f / 60;
// The listed camera whose picker cannot time out into the failure reasons.
constexpr const char* NO_REASONS_CAMERA_ID = "-1";

// Null entries are skipped because the guided buttons exist only in guided mode and the later
// phases' nodes only after their first use.
void setShown(std::initializer_list<engine::Node*> nodes, bool isShown) {
    for (engine::Node* node : nodes) {
        if (node) {
            node->setVisible(isShown);
        }
    }
}

}  // namespace

engine::Scene* CameraViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<CameraViewController>(shownCheck);
}

void CameraViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_CAMERA, &createScene);
}

bool CameraViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck)) {
        return false;
    }
    visibleSize = NativeUtils::getVisibleSize(check, false);
    const CameraCheckTexts texts = getCameraCheckTexts(*check);
    // A listed camera starts with this false even when it is a front camera, so the methods below
    // treat its photo as the last one, with none to follow.
    isFrontPhase = texts.isFrontPhase;

    checkIcon = addPicture(contentLayer, TITLE_Z_ORDER,
                           DataManager::getDeviceCheckIconFilePath(check), ICON_CENTRE);
    checkTitleLabel = createTextLabel(texts.title, ZyLabel::FONT_TYPE_TITLE, TITLE_FONT_SIZE, 0,
                                      engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!checkTitleLabel) {
        return false;
    }
    // As wide as its text, but a long camera name shrinks rather than leave the screen.
    if (checkTitleLabel->getContentSize().width > scaled(HEADER_WIDTH)) {
        checkTitleLabel->setDimensions(scaled(HEADER_WIDTH), 0);
    }
    // The width is read after any shrinking, since the subtitle starts where the title ends. At
    // scale 1 a title of 150 leaves 260 units for the subtitle.
    const float titleWidth = checkTitleLabel->getContentSize().width;
    checkTitleLabel->setPosition(scaled(TITLE_ORIGIN));
    contentLayer->addChild(checkTitleLabel, TITLE_Z_ORDER);
    // A box of no width would fit its text, so the subtitle keeps at least one unit.
    const float subtitleWidth = std::max(HEADER_WIDTH - titleWidth / scale, 1.0f);
    checkSubtitleLabel =
        createTextLabel(texts.subtitle, ZyLabel::FONT_TYPE_REGULAR, SUBTITLE_FONT_SIZE,
                        subtitleWidth, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!checkSubtitleLabel || !addInstructionMessage("", INSTRUCTION_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START) || !addVerdictBar(contentLayer)) {
        return false;
    }
    checkSubtitleLabel->setPosition(
        engine::Vec2(scaled(TITLE_ORIGIN.x) + titleWidth, scaled(SUBTITLE_Y)));
    contentLayer->addChild(checkSubtitleLabel, TITLE_Z_ORDER);
    instructionLabel->setString(texts.instruction);
    // Both bars exist now; the verdict buttons stay hidden until there is a photo to judge.
    setShown({restartButton, failButton, passButton}, false);
    return addGuidedBottomBar();
}

// Only a picker that answers to this screen is closed, so leaving the screen cannot shut one
// opened for another.
void CameraViewController::cleanup() {
    if (NativeUtils::_delegateImagePicker == this) {
        NativeUtils::closeImagePicker();
    }
    CheckViewController::cleanup();
}

// The delegate pointer lives outside this object; left in place, it would point at freed memory
// when the picker next answers.
CameraViewController::~CameraViewController() {
    if (NativeUtils::_delegateImagePicker == this) {
        NativeUtils::_delegateImagePicker = nullptr;
    }
}

// The table pointer is set only once create has returned, so a question asked during creation gets
// an empty size; showFailedSelectorInterface reloads the table later.
engine::Size CameraViewController::tableCellSizeForIndex(engine::ui::TableView* table,
                                                         ssize_t index) {
    if (table != failedSelectorTable) {
        return {};
    }
    return SelectorRowView::optionCellSize(index, failedOptions.size(), scale);
}

engine::ui::TableViewCell* CameraViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                  ssize_t index) {
    if (table != failedSelectorTable) {
        return nullptr;
    }
    return SelectorRowView::optionCell(
        table, index, failedOptions,
        [this](SelectorItemView* /*item*/, size_t optionIndex) {
            if (optionIndex < check->cameraOptionAnswers.size()) {
                check->cameraOptionAnswers[optionIndex] = failedOptions[optionIndex]->isOn;
            }
        },
        scale);
}

ssize_t CameraViewController::numberOfCellsInTableView(engine::ui::TableView* table) {
    return table == failedSelectorTable ? static_cast<ssize_t>(failedOptions.size()) : 0;
}

void CameraViewController::initData() {
    for (const std::string& option : check->cameraOptions) {
        SelectorObject* made = SelectorObject::create(option, false);
        if (made) {
            failedOptions.pushBack(made);
            made->release();
        }
    }
}

void CameraViewController::loadInterface() {
    CheckViewController::loadInterface();
    // A disabled camera leaves isStarted false, which lets applicationWillEnterForeground try
    // again.
    if (hasAutoStartFlags() && NativeUtils::isCameraEnabled()) {
        tapStart(true);
    }
}

void CameraViewController::applicationWillEnterForeground() {
    if (isBackFromStop() && !isStarted && hasAutoStartFlags() && NativeUtils::isCameraEnabled()) {
        tapStart(true);
    }
}

void CameraViewController::didPopupCancelled() {
    skipChecking();
}

// For the shared check without a user's verdict, an answer of 640 x 480 sets the flag of the side
// in hand, while 0 x 0 leaves it as it was. With both sides wanted, a failed front photo therefore
// still leads to the rear one, and the fail comes only when both flags are read at the end.
void CameraViewController::didFinishPickingMediaWithData(int /*code*/, unsigned char* bytes,
                                                         int width, int height) {
    if (check->isFinished()) {
        return;
    }
    const bool hasSize = width > 0 && height > 0;
    if (isListedCamera()) {
        if (!check->isPickerManual) {
            // A photo the user need not see: its size is the platform's verdict.
            hasSize ? passChecking() : failChecking();
        } else if (!hasSize || !keepPhoto(bytes, width, height)) {
            // Without the whole photo the user has nothing to judge.
            failChecking();
        }
        return;
    }
    if (isPhaseJudgedByUser()) {
        if (!hasSize || !keepPhoto(bytes, width, height)) {
            failChecking();
        }
        return;
    }
    if (!isFrontPhase) {
        if (hasSize) {
            check->isRearCameraPassed = true;
        }
        passWhenTheWantedPhotosPassed();
        return;
    }
    if (hasSize) {
        check->isFrontCameraPassed = true;
    }
    // Cleared before the picker opens again, since showNextChecking reads it to choose the side.
    isFrontPhase = false;
    if (wantsRearPhoto(*check)) {
        // Without a user to judge, the picker's next answer is the rear photo by itself.
        if (check->isCameraManual) {
            showNextChecking();
        }
        return;
    }
    // Only the front photo was wanted, so no further answer is awaited and the front flag alone
    // decides.
    NativeUtils::closeImagePicker();
    if (check->isFrontCameraPassed) {
        passChecking();
    } else {
        failChecking();
    }
}

// A photo given as a file goes to the user's verdict whatever the automatic flags say. The kept
// bytes must go, because showPreview takes them before the path.
void CameraViewController::didFinishPickingMediaWithFile(int /*code*/, const char* path) {
    if (check->isFinished() || !path) {
        return;
    }
    // The newest photo is the one to judge, so an older copy must not be shown in its place.
    pickedImageData.reset();
    pickedImageLength = 0;
    pickedImagePath = path;
    schedulePreview();
}

// Leaving the picker without a photo is a fail at once; the failure reasons are not offered, even
// for a listed camera.
void CameraViewController::didCancelImagePickerController() {
    failChecking();
}

void CameraViewController::didTimeoutImagePickerController() {
    if (check->isFinished()) {
        return;
    }
    // With the reasons already on screen, a late timeout ends the check instead of offering them
    // again.
    if (!offersFailureReasons() || isFailedSelectorShown()) {
        failChecking();
        return;
    }
    // The step is dropped once the check was decided meanwhile.
    performOnMainThreadIfRunning([this] {
        if (!check->isFinished()) {
            offerFailureReasons();
        }
    });
}

// A disabled camera returns before isStarted is set and before the countdown is touched, so the
// check keeps its remaining time and can still be started.
void CameraViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished() || !NativeUtils::isCameraEnabled()) {
        return;
    }
    isStarted = true;
    // runCountdownFrom leaves a running timer alone, so it is stopped here to make the new count
    // begin with a new timer.
    stopCountdown();
    askForPhoto();
}

void CameraViewController::showAutoTestInterface() {
    setShown({instructionNode, checkIcon, checkTitleLabel, checkSubtitleLabel, skipButton,
              pauseButton, startButton},
             true);
    // The other phases' buttons: none may give a verdict on a photo that is not there yet.
    setShown({restartButton, failButton, passButton, guidedRestartButton, guidedFailButton,
              guidedPassButton, failedSelectorNode, nextButton},
             false);
    placeRoundButton(skipButton, SKIP_X);
    placeRoundButton(pauseButton, PAUSE_X);
    placeRoundButton(startButton, START_X);
    check->state = DEVICE_CHECK_STATE_RUNNING;
    runCountdownFrom(check->seconds);
    if (!isListedCamera()) {
        instructionLabel->setString(getPickerInstruction(isFrontPhase, isSideAutomatic()));
    }
    // This has to follow the first setShown, which has just made the same three buttons visible.
    if (isGuidedMode()) {
        setShown({skipButton, pauseButton, startButton}, false);
        setShown({guidedSkipButton}, true);
    }
    updateBottomLayers();
}

// The count set here replaces the one from showAutoTestInterface. With 8 camera seconds and 30
// check seconds it runs from 8; with 0 camera seconds it runs from 30.
void CameraViewController::showNextChecking() {
    // A picker limit below 1 s would close the picker on the first tick, so it counts as the
    // check's own limit, as every other limit below 1 does.
    runCountdownFrom(check->cameraSeconds >= 1 ? check->cameraSeconds : check->seconds);
    // An id takes precedence over the side flags, as it names the camera itself. This picker is
    // also given the title and pickerSeconds.
    if (!check->cameraId.empty()) {
        NativeUtils::openImagePickerPlus(this, IMAGE_PICKER_SOURCE_CAMERA, check->cameraId,
                                         check->isPickerManual, checkTitleLabel->getString(),
                                         check->pickerSeconds);
        return;
    }
    // A listed camera that the platform gave no id: the picker opens the camera on its side.
    if (isListedCamera()) {
        NativeUtils::openImagePicker(this, IMAGE_PICKER_SOURCE_CAMERA, check->isFrontCamera,
                                     check->isPickerManual, !check->isPickerManual);
        return;
    }
    NativeUtils::openImagePicker(this, IMAGE_PICKER_SOURCE_CAMERA, isFrontPhase,
                                 check->isCameraManual, isSideAutomatic());
}

void CameraViewController::showEndCheckingInterface() {
    // The views are built once and used again for the rear photo or after a restart. When they
    // cannot be made there is no way to ask the user, so the check fails.
    if (!endCheckingLayer && !buildEndCheckingInterface()) {
        failChecking();
        return;
    }
    setShown({instructionNode, checkIcon, checkTitleLabel, checkSubtitleLabel, skipButton,
              startButton, failedSelectorNode, nextButton},
             false);
    setShown({endCheckingLayer, pauseButton, restartButton, failButton, passButton,
              guidedRestartButton, guidedFailButton, guidedPassButton},
             true);
    placeRoundButton(pauseButton, VERDICT_PAUSE_X);
    placeRoundButton(restartButton, RESTART_X);
    placeRoundButton(failButton, FAIL_X);
    placeRoundButton(passButton, PASS_X);
    if (isGuidedMode()) {
        setShown({restartButton, failButton, pauseButton, passButton, guidedSkipButton}, false);
    }
    check->state = DEVICE_CHECK_STATE_WAITING;
    questionLabel->setString(LanguageManager::getTranslation("how_was_the_camera_photo"));
    runCountdownFrom(check->answerSeconds);
}

void CameraViewController::showFailedSelectorInterface() {
    if (!failedSelectorNode && !buildFailedSelectorInterface()) {
        failChecking();
        return;
    }
    // Next is the only way on, so no verdict button is left under or beside it.
    setShown({instructionNode, guidedSkipButton, guidedRestartButton, guidedFailButton,
              guidedPassButton, skipButton, startButton, restartButton, failButton, passButton},
             false);
    setShown({failedSelectorNode, checkIcon, checkTitleLabel, checkSubtitleLabel, nextButton},
             true);
    // Pause takes the start button's place at 448, because next covers 245 to 395 and would
    // overlap its usual place at 268.
    if (!isGuidedMode()) {
        pauseButton->setVisible(true);
        placeRoundButton(pauseButton, START_X);
    }
    check->state = DEVICE_CHECK_STATE_RESUMED;
    failedSelectorTable->reloadData();
    runCountdownFrom(check->answerSeconds);
}

// A pass on the front photo is only half the answer when both sides are wanted: the side changes
// to rear and the picker opens again. A rear pass ends the check, since the rear photo comes last.
void CameraViewController::tapPassed() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    if (!isFrontPhase) {
        check->isRearCameraPassed = true;
        passChecking();
        return;
    }
    check->isFrontCameraPassed = true;
    if (!wantsRearPhoto(*check)) {
        passChecking();
        return;
    }
    isFrontPhase = false;
    askForPhoto();
}

void CameraViewController::tapFailed() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    // One rejected side fails the shared check at once; a side still to come is not photographed
    // any more.
    if (!offersFailureReasons()) {
        failChecking();
        return;
    }
    offerFailureReasons();
}

// isFrontPhase is left as it is, so the same side is photographed again, and the flag of a front
// photo already accepted stays set.
void CameraViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished() || !NativeUtils::isCameraEnabled()) {
        return;
    }
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    stopCountdown();
    askForPhoto();
}

void CameraViewController::tapNext() {
    SoundUtils::playClick();
    if (isFailedSelectorShown()) {
        failChecking();
    } else {
        skipChecking();
    }
}

void CameraViewController::updateCountdownTimer(float /*delta*/) {
    if (check->isFinished()) {
        return;
    }
    // A count of 3 becomes 2, 1 and 0 on three ticks, and the fourth tick acts. The reasons page
    // runs its own count from answerSeconds, and the end of that one is a fail.
    if (check->secondsLeft > 0) {
        --check->secondsLeft;
        updateBottomLayers();
        return;
    }
    // The picker is closed before the next page is laid out, so that it does not stay open over
    // the reasons.
    NativeUtils::closeImagePicker();
    if (!offersFailureReasons() || isFailedSelectorShown()) {
        failChecking();
        return;
    }
    offerFailureReasons();
}

// Only the permission is asked for here; the picker waits for tapStart.
void CameraViewController::startDetectors() {
    NativeUtils::enableCameraPermission();
}

// A preview still waiting for its frame is dropped, so the verdict phase does not open on a
// stopped check.
void CameraViewController::stopChecking() {
    unschedule(engine::timerSelector(&CameraViewController::finishPickingMediaTimer));
    NativeUtils::closeImagePicker();
}

void CameraViewController::finishPickingMediaTimer(float /*delta*/) {
    unschedule(engine::timerSelector(&CameraViewController::finishPickingMediaTimer));
    if (check->isFinished()) {
        return;
    }
    showEndCheckingInterface();
    // showEndCheckingInterface fails the check when its views could not be built, and
    // previewPicture may then be null.
    if (!check->isFinished()) {
        showPreview();
    }
}

// The old photo is dropped first, so a failure below leaves nothing that could pass for the new
// one. The caller must supply width x height x 4 bytes: a 100 x 50 photo copies 20000. Too little
// memory gives false here, not an exception.
bool CameraViewController::keepPhoto(const unsigned char* bytes, int width, int height) {
    pickedImageData.reset();
    pickedImageLength = 0;
    const std::optional<std::size_t> length = getRGBALength(width, height);
    if (!bytes || !length) {
        return false;
    }
    pickedImageData.reset(new (std::nothrow) unsigned char[*length]);
    if (!pickedImageData) {
        return false;
    }
    // The bytes are the Java side's only during the call.
    std::memcpy(pickedImageData.get(), bytes, *length);
    pickedImageLength = *length;
    pickedImageWidth = width;
    pickedImageHeight = height;
    schedulePreview();
    return true;
}

// Two answers before the next frame build one preview, from whichever photo was kept last.
void CameraViewController::schedulePreview() {
    const engine::TimerSelector preview =
        engine::timerSelector(&CameraViewController::finishPickingMediaTimer);
    if (!isScheduled(preview)) {
        scheduleOnce(preview, PREVIEW_DELAY);
    }
}

void CameraViewController::showPreview() {
    engine::RefPtr<engine::Texture2D> texture;
    if (pickedImageData) {
        texture = engine::Texture2D::createWithRGBA(pickedImageData.get(), pickedImageLength,
                                                    pickedImageWidth, pickedImageHeight);
    } else if (!pickedImagePath.empty()) {
        // The picker may write each photo to the same file.
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        cache->removeTextureForKey(pickedImagePath);
        texture = cache->addImage(pickedImagePath);
    }
    // Without the new photo nothing is shown, rather than an older one.
    previewPicture->setVisible(texture.get() != nullptr);
    if (!texture) {
        return;
    }
    // Taking the larger ratio leaves no gap. A 1000 x 500 photo over an area of 640 x 695 has
    // ratios 0.64 and 1.39; at 1.39 it is 1390 wide and its sides run off the screen.
    previewPicture->setTexture(texture.get());
    // The photo covers the whole width and the height above the band.
    previewPicture->setScale(
        std::max(visibleSize.width / static_cast<float>(texture->getPixelsWide()),
                 getPreviewHeight() / static_cast<float>(texture->getPixelsHigh())));
}

void CameraViewController::passWhenTheWantedPhotosPassed() {
    if (hasPassedWantedPhotos(*check)) {
        passChecking();
    } else {
        failChecking();
    }
}

bool CameraViewController::buildEndCheckingInterface() {
    endCheckingLayer = engine::Node::create();
    previewPicture = engine::Sprite::create();
    // The strip between the frame's foot and the screen's. The band is made that much taller and
    // placed that much lower, so its top stays at 285 design units while it reaches the screen's
    // foot.
    const float extra = getHeightOutsideFrame();
    engine::LayerColor* band =
        engine::LayerColor::create(WHITE, visibleSize.width, scaled(PREVIEW_BAND_HEIGHT) + extra);
    questionLabel = createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, QUESTION_FONT_SIZE,
                                    QUESTION_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!endCheckingLayer || !previewPicture || !band || !questionLabel) {
        // showEndCheckingInterface takes a set pointer as a page already built, so it is cleared
        // to have the next call build again.
        endCheckingLayer = nullptr;
        return false;
    }
    previewPicture->setPosition(engine::Vec2(scaled(DESIGN_WIDTH / 2),
                                             scaled(PREVIEW_BAND_HEIGHT) + getPreviewHeight() / 2));
    endCheckingLayer->addChild(previewPicture, PREVIEW_Z_ORDER);
    // The band is as wide as the screen, so half of the surplus over the frame goes to its left.
    band->setPosition(engine::Vec2(-(visibleSize.width - scaled(DESIGN_WIDTH)) / 2, -extra));
    endCheckingLayer->addChild(band, BAND_Z_ORDER);
    questionLabel->setPosition(scaled(QUESTION_ORIGIN));
    endCheckingLayer->addChild(questionLabel, QUESTION_Z_ORDER);
    contentLayer->addChild(endCheckingLayer, PHASE_Z_ORDER);
    if (!isGuidedMode()) {
        return true;
    }
    guidedRestartButton =
        addTapArea(contentLayer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_RESTART_ORIGIN,
                   GUIDED_RESTART_IMAGE, [this] { tapRestart(); });
    guidedFailButton = addTapArea(contentLayer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_FAIL_ORIGIN,
                                  GUIDED_FAIL_IMAGE, [this] { tapFailed(); });
    guidedPassButton = addTapArea(contentLayer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_PASS_ORIGIN,
                                  GUIDED_PASS_IMAGE, [this] { tapPassed(); });
    return guidedRestartButton && guidedFailButton && guidedPassButton;
}

bool CameraViewController::buildFailedSelectorInterface() {
    engine::Node* node = engine::Node::create();
    failedSelectorTable = engine::ui::TableView::create(this, TABLE_SIZE * scale);
    nextButton = addTapArea(contentLayer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, NEXT_ORIGIN, NEXT_IMAGE,
                            [this] { tapNext(); });
    if (!node || !failedSelectorTable || !nextButton) {
        return false;
    }
    failedSelectorTable->setDelegate(this);
    failedSelectorTable->setBounceable(false);
    failedSelectorTable->setPosition(scaled(TABLE_ORIGIN));
    node->addChild(failedSelectorTable);
    contentLayer->addChild(node, PHASE_Z_ORDER);
    // Set last: isFailedSelectorShown and the next showFailedSelectorInterface read this pointer
    // as proof that the whole page exists.
    failedSelectorNode = node;
    return true;
}

// The page is laid out before the picker opens, because showAutoTestInterface sets the count from
// the check's seconds and showNextChecking must have the last word on it.
void CameraViewController::askForPhoto() {
    instructionNode->setVisible(true);
    setShown({endCheckingLayer}, false);
    showAutoTestInterface();
    showNextChecking();
}

// The photo page is hidden here because showFailedSelectorInterface does not touch it. Whether the
// check has reasons to offer is for the caller to test first.
void CameraViewController::offerFailureReasons() {
    instructionNode->setVisible(true);
    setShown({endCheckingLayer}, false);
    showFailedSelectorInterface();
}

void CameraViewController::placeRoundButton(ZyButton* button, float x) const {
    button->setPosition(scaled(engine::Vec2(x, ROUND_BUTTON_Y)));
}

// Serves both to start and to refill the count. A running timer is not scheduled twice, so the
// change from picker to verdict only sets a new number.
void CameraViewController::runCountdownFrom(int seconds) {
    check->secondsLeft = seconds;
    if (countdownSelector && !isScheduled(countdownSelector)) {
        schedule(countdownSelector, TICK_SECONDS);
    }
    updateBottomLayers();
}

void CameraViewController::stopCountdown() {
    if (countdownSelector) {
        unschedule(countdownSelector);
    }
}

// Half of the screen's height beyond the scaled design frame, which is the strip at the foot
// alone: at scale 1 a screen 40 units taller than the frame gives 20.
float CameraViewController::getHeightOutsideFrame() const {
    return (visibleSize.height - scaled(DESIGN_HEIGHT)) / 2;
}

// With a screen 1000 high, scale 1 and 20 below the frame, the photo gets 1000 - 285 - 20 = 695,
// from the band's top to the screen's.
float CameraViewController::getPreviewHeight() const {
    return visibleSize.height - scaled(PREVIEW_BAND_HEIGHT) - getHeightOutsideFrame();
}

bool CameraViewController::isListedCamera() const {
    return check->isListedCamera();
}

// The countdown, the picker's timeout and the fail button all ask this, so a shared check fails
// directly whichever of them ends it.
bool CameraViewController::offersFailureReasons() const {
    return isListedCamera() && check->cameraId != NO_REASONS_CAMERA_ID;
}

bool CameraViewController::isFailedSelectorShown() const {
    return failedSelectorNode && failedSelectorNode->isVisible();
}

bool CameraViewController::isSideAutomatic() const {
    return isFrontPhase ? check->isFrontCameraAutomatic : check->isRearCameraAutomatic;
}

// Both parts are needed: with isCameraManual set and only the front side automatic, the front
// photo is decided by its size and the rear one by the user.
bool CameraViewController::isPhaseJudgedByUser() const {
    return check->isCameraManual && !isSideAutomatic();
}
