/*
 * Plays the part of the platform's image picker for the camera screen and checks what the screen
 * makes of its answers. start() stores a Camera, the factory copies it into the check, and the
 * screen's requests are read back from the recorded Java calls. Photos, files, time-outs and
 * cancels come in through NativeUtils or the JNI entry point and reach the screen through the
 * static delegate slot, which has to be empty once the screen is done. A photo for the user leads
 * to a preview with a question, and a failed listed camera may lead to a list of reasons, each
 * phase with its own countdown. Preview and reasons appear later than the call that causes them,
 * so tests step time before looking.
 */
#include "checks/display/CameraViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/SelectorItemView.h"

namespace {

constexpr const char* GUIDED_RESTART_IMAGE = "images/btns/btn_restart_round2.png";
constexpr const char* NEXT_IMAGE = "images/btns/btn_next_round2.png";
constexpr const char* QUESTION = "Was the photo clear?";
// A shipped PNG of a size that no other picture of the screen has, as a photo file that the
// picker could leave.
constexpr const char* PHOTO_FILE_ASSET = "images/imgs/img_bg_auto_test_popup.png";
// These two must match the asset's real pixel size, because shownPhoto() recognises a picture by
// its size alone.
constexpr int PHOTO_FILE_WIDTH = 562;
constexpr int PHOTO_FILE_HEIGHT = 660;

// The camera fields that the factory below gives the check before the screen is made.
struct Camera {
    bool isBothWanted = false;
    bool isFrontWanted = false;
    bool isRearWanted = false;
    // Hands the photos to the user's judgement, but the two flags below take single sides back:
    // manual with an automatic front judges the front by its size and shows the rear to the user.
    bool isManual = false;
    bool isFrontAutomatic = false;
    bool isRearAutomatic = false;
    // A camera of the platform's list when `deviceType` is not empty; its id may be empty.
    std::string deviceType;
    // The id "-1" is a special value: such a camera fails without offering its reasons.
    std::string id;
    std::string title = "camera";
    bool isFrontCamera = false;
    bool isPickerManual = false;
    // Passed on to the picker as the last argument when a listed camera is opened by its id. It is
    // separate from cameraSeconds, which the screen counts itself.
    int pickerSeconds = -1;
    std::vector<std::string> reasons;
    // Limit of the picker phase. A value below 1 makes the check's own limit count instead; the
    // preview and the reasons count from the check's limit in either case.
    int cameraSeconds = 10;
};
// The factories take nothing but the check, so the setup reaches them through this variable.
// start() overwrites it as a whole, which keeps the cases of one test apart.
Camera camera;

void applyCamera(DeviceCheckObject* shown) {
    shown->isBothCamerasWanted = camera.isBothWanted;
    shown->isFrontCameraWanted = camera.isFrontWanted;
    shown->isRearCameraWanted = camera.isRearWanted;
    shown->isCameraManual = camera.isManual;
    shown->isFrontCameraAutomatic = camera.isFrontAutomatic;
    shown->isRearCameraAutomatic = camera.isRearAutomatic;
    shown->cameraDeviceType = camera.deviceType;
    shown->cameraId = camera.id;
    shown->title = camera.title;
    shown->isFrontCamera = camera.isFrontCamera;
    shown->isPickerManual = camera.isPickerManual;
    shown->pickerSeconds = camera.pickerSeconds;
    shown->cameraOptions = camera.reasons;
    // One answer per reason, all unticked; ticking a reason later sets the entry at the same
    // index.
    shown->cameraOptionAnswers.assign(camera.reasons.size(), false);
    shown->cameraSeconds = camera.cameraSeconds;
}

engine::Scene* createCamera(DeviceCheckObject* shown) {
    applyCamera(shown);
    return CameraViewController::createScene(shown);
}

// For tests of the start button: without the auto flags the screen does not open the picker by
// itself, so openings can be counted from zero.
engine::Scene* createCameraWithoutAutoFlags(DeviceCheckObject* shown) {
    applyCamera(shown);
    return withoutAutoFlags<&CameraViewController::createScene>(shown);
}

// "camera": both sides, each passing on a photo of positive size.
Camera bothAutomatic() {
    Camera made;
    made.isBothWanted = true;
    return made;
}

// "camera:manual": both sides judged by the user.
Camera bothByTheUser() {
    Camera made = bothAutomatic();
    made.isManual = true;
    return made;
}

// One camera of the platform's list with failure reasons to offer.
Camera listed(std::string id, bool isPickerManual) {
    Camera made;
    made.deviceType = "AVCaptureDeviceTypeBuiltInWideAngleCamera";
    made.id = std::move(id);
    made.title = "CAMWIDEANGLEREAR 1";
    made.isPickerManual = isPickerManual;
    made.reasons = {"Blurry", "Dark", "Cracked"};
    // The order matters to the tests: it is the order of the answers and of the rows from the top
    // down.
    return made;
}

// RGBA bytes of a photo whose every byte tells its shade.
std::vector<unsigned char> photoBytes(int width, int height, unsigned char shade) {
    // Four bytes per pixel, so a 4 by 3 photo has 48. The size is widened before multiplying,
    // which keeps the product out of int range limits.
    return std::vector<unsigned char>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                                      shade);
}

class CameraViewControllerTest : public CheckScreenFixture {
protected:
    void SetUp() override {
        CheckScreenFixture::SetUp();
        // The screen asks for this before it opens the picker. Tests for a camera that is not
        // usable replace the answer before they call start().
        javaSide.setAnswer("isCameraEnabled", "()Z", true);
    }
    void TearDown() override {
        camera = {};
        CheckScreenFixture::TearDown();
    }

    CameraViewController* start(const Camera& setup, int seconds = 20,
                                SceneFactory factory = &createCamera) {
        camera = setup;
        // Cleared before the screen is made, not after: the screen may open the picker while it
        // starts, and that opening has to be counted. Counts taken later cover just this screen
        // and not the case before it.
        javaSide.clearCalls();
        shown = startScreen<CameraViewController>(DEVICE_CHECK_CAMERA, seconds, factory);
        return shown;
    }

    // The image picker's openings for the shared check: front, judged by the user, automatic.
    struct Opening {
        bool isFront;
        bool isManual;
        bool isAutomatic;
    };
    // Lists the openings by side in the order they were made. Those of a camera with an id use
    // another Java method and do not appear here, so an empty list alone does not prove that no
    // picker was opened; countPickerOpenings() covers both. A value of an unexpected type makes
    // std::get throw, which fails the test.
    std::vector<Opening> pickerOpenings() const {
        std::vector<Opening> openings;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == "openImagePicker" && call.arguments.size() == 4) {
                openings.push_back({std::get<bool>(call.arguments[1]),
                                    std::get<bool>(call.arguments[2]),
                                    std::get<bool>(call.arguments[3])});
            }
        }
        return openings;
    }
    int countPickerOpenings() const {
        return countJavaCalls("openImagePicker") + countJavaCalls("openImagePickerPlus");
    }

    // A photo through the JNI entry point, whose buffer is scribbled over and freed as soon as
    // the call returns; `missingBytes` shortens the buffer.
    static void sendPhoto(int width, int height, unsigned char shade, size_t missingBytes = 0) {
        std::vector<unsigned char> bytes = photoBytes(width, height, shade);
        jni::didFinishPickingMediaWithData(0, bytes.data(), bytes.size() - missingBytes, width,
                                           height);
        // The inverted shade differs from the sent one in every bit, 77 becoming 178, so a screen
        // that kept the pointer instead of a copy would not show the expected pixels.
        std::fill(bytes.begin(), bytes.end(), static_cast<unsigned char>(~shade));
    }
    // An answer with a size and no bytes, or with no size.
    static void sendSizeOnly(int width, int height) {
        // Enters below the JNI function, because there is no buffer whose length could be given.
        NativeUtils::didFinishPickingMediaWithData(0, nullptr, width, height);
    }
    static void sendNoPhoto() { sendSizeOnly(0, 0); }
    // Lets the one-frame preview step run.
    static void letThePreviewShow() { stepFor(0.05); }

    bool isQuestionShown() const { return findShownLabel(shown, QUESTION) != nullptr; }

    // The shown tap area drawn with that image, or null.
    engine::Node* shownButton(const std::string& image) const {
        // Matches a part of the texture path, since the path may carry a folder in front. The
        // names must therefore not contain each other: "btn_restart_round.png" is no part of
        // "btn_restart_round2.png", so the bottom bar's image and the guided one stay apart.
        engine::Node* sprite = shown->findNode([&](engine::Node* node) {
            auto* found = dynamic_cast<engine::Sprite*>(node);
            return found && found->getTexturePath().find(image) != std::string::npos &&
                   found->isVisibleOnStage();
        });
        return sprite ? sprite->getParent() : nullptr;
    }
    bool tapShown(const std::string& image) const {
        engine::Node* button = shownButton(image);
        if (!button) {
            return false;
        }
        tapNode(button);
        return true;
    }

    // The shown picture whose image has that size, or null.
    engine::Sprite* shownPhoto(int width, int height) const {
        // Pictures have no name here, so the size serves as one. Tests pick sizes that the
        // screen's own images are unlikely to have, and sprites without a texture are passed over.
        return static_cast<engine::Sprite*>(shown->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->isVisibleOnStage() && sprite->getTexture() &&
                   sprite->getTexture()->getPixelsWide() == width &&
                   sprite->getTexture()->getPixelsHigh() == height;
        }));
    }

    SelectorItemView* shownReason(const std::string& reason) const {
        return static_cast<SelectorItemView*>(shown->findNode([&](engine::Node* node) {
            auto* item = dynamic_cast<SelectorItemView*>(node);
            return item && item->isVisibleOnStage() && item->getSelectorObject() &&
                   item->getSelectorObject()->title == reason;
        }));
    }
    // Judged by the next button and not by the rows, so that the phase is also recognised for a
    // camera with an empty list of reasons.
    bool areReasonsShown() const { return shownButton(NEXT_IMAGE) != nullptr; }

    // The slot is a static pointer to the screen that awaits the picker's answer. If it were left
    // set after the screen is gone, a late answer would be sent to a dead object.
    static bool isPickerSlotEmpty() { return NativeUtils::_delegateImagePicker == nullptr; }

    CameraViewController* shown = nullptr;
};

TEST_F(CameraViewControllerTest, AutomaticPhotosCountByTheirSize) {
    struct Case {
        Camera setup;
        std::vector<bool> answersWithSize;
        ENUM_DEVICE_CHECK_STATE expected;
        int openings;
        bool isFrontPassed;
        bool isRearPassed;
        const char* reason;
    };
    Camera frontOnly;
    frontOnly.isFrontWanted = true;
    Camera rearOnly;
    rearOnly.isRearWanted = true;
    Camera frontAndRear;
    frontAndRear.isFrontWanted = true;
    frontAndRear.isRearWanted = true;
    // The general manual flag is set, yet both sides are automatic. Sizes alone then decide as in
    // the first case, but the picker is opened once per side, which gives two openings.
    Camera manualButAutomatic = bothByTheUser();
    manualButAutomatic.isFrontAutomatic = true;
    manualButAutomatic.isRearAutomatic = true;
    const Case cases[] = {
        {bothAutomatic(),
         {true, true},
         DEVICE_CHECK_STATE_PASSED,
         1,
         true,
         true,
         "one opening answers twice, front then rear"},
        {bothAutomatic(),
         {true, false},
         DEVICE_CHECK_STATE_FAILED,
         1,
         true,
         false,
         "the rear answer has no size"},
        {bothAutomatic(),
         {false, true},
         DEVICE_CHECK_STATE_FAILED,
         1,
         false,
         true,
         "the front answer has no size"},
        {frontOnly, {true}, DEVICE_CHECK_STATE_PASSED, 1, true, false, "the front alone"},
        {frontOnly,
         {false},
         DEVICE_CHECK_STATE_FAILED,
         1,
         false,
         false,
         "the front alone without a size"},
        {rearOnly, {true}, DEVICE_CHECK_STATE_PASSED, 1, false, true, "the rear alone"},
        {frontAndRear,
         {true, true},
         DEVICE_CHECK_STATE_PASSED,
         1,
         true,
         true,
         "front and rear entries"},
        {manualButAutomatic,
         {true, true},
         DEVICE_CHECK_STATE_PASSED,
         2,
         true,
         true,
         "with a user, the rear photo is asked for anew"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(current.setup), nullptr);
        // Answers are taken front first where both sides are wanted. The failing cases show that a
        // front without a size does not end an automatic check: the rear is still recorded, and
        // the verdict follows when both are in.
        for (const bool hasSize : current.answersWithSize) {
            hasSize ? sendSizeOnly(640, 480) : sendNoPhoto();
        }
        EXPECT_EQ(check->state, current.expected);
        EXPECT_EQ(countPickerOpenings(), current.openings);
        EXPECT_EQ(check->isFrontCameraPassed, current.isFrontPassed);
        EXPECT_EQ(check->isRearCameraPassed, current.isRearPassed);
        // Looked at before the next frame, so the slot has to be emptied together with the verdict
        // and not during the handover.
        EXPECT_TRUE(isPickerSlotEmpty());
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

// The judging flags are passed independently: a manual check with an automatic rear sends true for
// both, and the picker is left to combine them.
TEST_F(CameraViewControllerTest, PickerIsOpenedForTheSideAndItsJudging) {
    Camera rearOnly;
    rearOnly.isRearWanted = true;
    rearOnly.isManual = true;
    rearOnly.isRearAutomatic = true;
    ASSERT_NE(start(rearOnly), nullptr);
    ASSERT_EQ(pickerOpenings().size(), 1u);
    EXPECT_FALSE(pickerOpenings()[0].isFront);
    EXPECT_TRUE(pickerOpenings()[0].isManual);
    EXPECT_TRUE(pickerOpenings()[0].isAutomatic);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    EXPECT_EQ(NativeUtils::_delegateImagePicker, shown);
}

// Mixes both ways of judging in one check. The front's size passes it without a preview and makes
// the screen open the picker again for the rear, this time marked as not automatic; that photo
// then waits for the user's pass.
TEST_F(CameraViewControllerTest, AutomaticFrontThenTheUserJudgesTheRearOnItsPreview) {
    Camera setup = bothByTheUser();
    setup.isFrontAutomatic = true;
    ASSERT_NE(start(setup, 12), nullptr);
    sendSizeOnly(640, 480);
    EXPECT_TRUE(check->isFrontCameraPassed);
    const std::vector<Opening> openings = pickerOpenings();
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_TRUE(openings[0].isFront);
    EXPECT_FALSE(openings[1].isFront);
    EXPECT_TRUE(openings[1].isManual);
    EXPECT_FALSE(openings[1].isAutomatic);

    sendPhoto(4, 3, 77);
    // The answer only stores the photo. The preview is built in a later step, so nothing may be
    // visible straight after the call.
    EXPECT_FALSE(isQuestionShown());
    letThePreviewShow();
    EXPECT_TRUE(isQuestionShown());
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    // The preview starts a fresh countdown from the check's limit of 12, not from the camera's 10
    // seconds.
    EXPECT_EQ(check->secondsLeft, 12);
    engine::Sprite* photo = shownPhoto(4, 3);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getTexture()->getPixels(), photoBytes(4, 3, 77))
        << "the copy made during the call, not the buffer scribbled over after it";

    ASSERT_TRUE(tapShown(GUIDED_PASS_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_TRUE(check->isRearCameraPassed);
}

// Follows the whole user-judged path: front photo, pass, rear photo, restart, rear photo, pass.
// Restart repeats the side being judged and keeps the front's result, so the third opening is for
// the rear again.
TEST_F(CameraViewControllerTest, UserPassedFrontMovesOnToTheRearAndRestartAsksForItAgain) {
    ASSERT_NE(start(bothByTheUser()), nullptr);
    sendPhoto(2, 2, 10);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_PASS_IMAGE));
    EXPECT_TRUE(check->isFrontCameraPassed);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    ASSERT_EQ(pickerOpenings().size(), 2u);
    EXPECT_FALSE(pickerOpenings()[1].isFront);
    EXPECT_NE(findShownLabel(shown, "Rear camera"), nullptr);
    // The front's question has to be gone at this point, otherwise a tap could judge the rear
    // before its photo exists.
    EXPECT_FALSE(isQuestionShown());
    // No verdict can be given on a rear photo that has not come yet.
    EXPECT_EQ(shownButton(GUIDED_PASS_IMAGE), nullptr);
    EXPECT_EQ(shownButton(GUIDED_RESTART_IMAGE), nullptr);

    sendPhoto(2, 2, 20);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_RESTART_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    ASSERT_EQ(pickerOpenings().size(), 3u);
    EXPECT_FALSE(pickerOpenings()[2].isFront);
    EXPECT_TRUE(check->isFrontCameraPassed);

    sendPhoto(2, 2, 30);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_PASS_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_TRUE(check->isRearCameraPassed);
}

TEST_F(CameraViewControllerTest, FrontPhotoFailedByTheUserFailsTheCheckAtOnce) {
    ASSERT_NE(start(bothByTheUser()), nullptr);
    sendPhoto(2, 2, 10);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_FAIL_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // A failed front settles the check, so the picker is not opened for the rear.
    EXPECT_EQ(countPickerOpenings(), 1);
    EXPECT_FALSE(check->isFrontCameraPassed);
    EXPECT_FALSE(check->isRearCameraPassed);
}

// A size is enough for an automatic photo, but a preview needs pixels. A 3 by 2 photo takes 24
// bytes; with 23 the check fails and nothing is shown, while all 24 lead to the question.
TEST_F(CameraViewControllerTest, APhotoForTheUserNeedsAllItsBytes) {
    struct Case {
        int width;
        int height;
        bool hasBytes;
        size_t missingBytes;
        bool isShown;
        const char* reason;
    };
    const Case cases[] = {
        {0, 0, false, 0, false, "no photo"},
        {3, 2, false, 0, false, "a size without bytes"},
        {3, 2, true, 1, false, "a buffer one byte short"},
        {3, 2, true, 0, true, "a whole buffer"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(bothByTheUser()), nullptr);
        if (current.hasBytes) {
            sendPhoto(current.width, current.height, 50, current.missingBytes);
        } else {
            sendSizeOnly(current.width, current.height);
        }
        letThePreviewShow();
        EXPECT_EQ(check->state,
                  current.isShown ? DEVICE_CHECK_STATE_WAITING : DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(isQuestionShown(), current.isShown);
        EXPECT_EQ(shownPhoto(current.width, current.height) != nullptr, current.isShown);
    }
}

TEST_F(CameraViewControllerTest, ThePreviewShowsTheNewestPhotoOnly) {
    ASSERT_NE(start(bothByTheUser()), nullptr);
    // Two answers within one frame: the second replaces the first.
    sendPhoto(5, 5, 1);
    sendPhoto(5, 5, 2);
    letThePreviewShow();
    engine::Sprite* photo = shownPhoto(5, 5);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getTexture()->getPixels(), photoBytes(5, 5, 2));

    // A photo that comes as a file takes the place of the copy.
    ASSERT_TRUE(tapShown(GUIDED_RESTART_IMAGE));
    const std::string photoFile = (test::shippedAssetsFolder() / PHOTO_FILE_ASSET).string();
    NativeUtils::didFinishPickingMediaWithFile(0, photoFile.c_str());
    letThePreviewShow();
    EXPECT_TRUE(isQuestionShown());
    // The older photo must not linger beside or behind the new one, or the user might judge the
    // wrong picture.
    EXPECT_EQ(shownPhoto(5, 5), nullptr);
    engine::Sprite* filePhoto = shownPhoto(PHOTO_FILE_WIDTH, PHOTO_FILE_HEIGHT);
    ASSERT_NE(filePhoto, nullptr);
    EXPECT_EQ(filePhoto->getTexturePath(), photoFile);

    // A file that gives no picture leaves no older photo to be judged in its place.
    ASSERT_TRUE(tapShown(GUIDED_RESTART_IMAGE));
    const std::string missingFile = (folder / "missing.png").string();
    NativeUtils::didFinishPickingMediaWithFile(0, missingFile.c_str());
    letThePreviewShow();
    // An unreadable file does not fail the check by itself: the question still comes, with no
    // picture, and the verdict stays with the user.
    EXPECT_TRUE(isQuestionShown());
    EXPECT_EQ(shownPhoto(PHOTO_FILE_WIDTH, PHOTO_FILE_HEIGHT), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
}

TEST_F(CameraViewControllerTest, PreviewCoversTheWidthAndTheHeightAboveTheBand) {
    ASSERT_NE(start(bothByTheUser()), nullptr);
    // A tall photo is scaled to the display's width, a wide one to the height above the band.
    struct Case {
        int width;
        int height;
        float scale;
    };
    // The 285 at the bottom belong to the band, and the photo is laid out in what remains above
    // it.
    const float previewHeight = DISPLAY_SIZE.height - 285;
    // The scale is the larger of the two ratios. A 64 by 2000 photo is scaled by 640 / 64 = 10 to
    // fill the width, although its height then runs over; a 4000 by 85 photo fills the height and
    // runs over at the sides.
    const Case cases[] = {{64, 2000, 640.0f / 64}, {4000, 85, previewHeight / 85}};
    for (const Case& current : cases) {
        // The second photo arrives while the first is still being judged, so the preview also has
        // to be replaced without a restart in between.
        sendPhoto(current.width, current.height, 9);
        letThePreviewShow();
        engine::Sprite* photo = shownPhoto(current.width, current.height);
        ASSERT_NE(photo, nullptr);
        EXPECT_FLOAT_EQ(photo->getScale(), current.scale);
    }
}

// A file brings no size that could be judged automatically. Even a check whose sides are both
// automatic therefore shows the question and waits, and the front is not counted as passed yet.
TEST_F(CameraViewControllerTest, AFileIsAlwaysJudgedByTheUser) {
    ASSERT_NE(start(bothAutomatic()), nullptr);
    const std::string photoFile = (test::shippedAssetsFolder() / PHOTO_FILE_ASSET).string();
    NativeUtils::didFinishPickingMediaWithFile(0, photoFile.c_str());
    letThePreviewShow();
    EXPECT_TRUE(isQuestionShown());
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_FALSE(check->isFrontCameraPassed);
}

TEST_F(CameraViewControllerTest, ListedCameraIsAskedForByItsId) {
    Camera setup = listed("cam-7", true);
    setup.pickerSeconds = 5;
    ASSERT_NE(start(setup), nullptr);
    EXPECT_NE(findShownLabel(shown, "CAMWIDEANGLEREAR 1"), nullptr);
    ASSERT_EQ(countJavaCalls("openImagePickerPlus"), 1);
    // The two method names share their beginning, so this also makes sure that the general picker
    // was not opened in addition.
    EXPECT_EQ(countJavaCalls("openImagePicker"), 0);
    const auto found = std::find_if(
        javaSide.getCalls().begin(), javaSide.getCalls().end(),
        [](const java::JavaCall& call) { return call.method == "openImagePickerPlus"; });
    ASSERT_EQ(found->arguments.size(), 5u);
    // The arguments tested are the id, whether the user judges, the title to show and the picker's
    // own limit in seconds.
    EXPECT_EQ(std::get<std::string>(found->arguments[1]), "cam-7");
    EXPECT_TRUE(std::get<bool>(found->arguments[2]));
    EXPECT_EQ(std::get<std::string>(found->arguments[3]), "CAMWIDEANGLEREAR 1");
    EXPECT_EQ(std::get<int>(found->arguments[4]), 5);
}

// The platform may describe a camera without an id: the picker then opens the camera on the
// check's side, and the check is judged like any listed camera's, under its own key.
TEST_F(CameraViewControllerTest, ListedCameraWithoutAnIdIsTakenFromItsSide) {
    for (const bool isFront : {true, false}) {
        SCOPED_TRACE(isFront ? "front" : "rear");
        Camera setup = listed("", false);
        setup.isFrontCamera = isFront;
        ASSERT_NE(start(setup), nullptr);
        EXPECT_NE(findShownLabel(shown, "CAMWIDEANGLEREAR 1"), nullptr);
        EXPECT_EQ(countJavaCalls("openImagePickerPlus"), 0);
        ASSERT_EQ(pickerOpenings().size(), 1u);
        EXPECT_EQ(pickerOpenings()[0].isFront, isFront);
        EXPECT_FALSE(pickerOpenings()[0].isManual);
        EXPECT_TRUE(pickerOpenings()[0].isAutomatic);
        // A single answer decides a listed camera, so unlike the shared check no second side is
        // awaited.
        sendSizeOnly(8, 6);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    }

    // Judged by the user, and failed: the reasons come first, as for a camera with an id.
    ASSERT_NE(start(listed("", true)), nullptr);
    ASSERT_EQ(pickerOpenings().size(), 1u);
    EXPECT_TRUE(pickerOpenings()[0].isManual);
    EXPECT_FALSE(pickerOpenings()[0].isAutomatic);
    sendPhoto(8, 6, 3);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_FAIL_IMAGE));
    EXPECT_TRUE(areReasonsShown());
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
}

// The same size without bytes passes an automatic camera and fails one judged by the user, who
// would have nothing to look at. No case offers the reasons: a missing photo fails the check
// directly, unlike a time-out or the user's own fail.
TEST_F(CameraViewControllerTest, ListedCameraAnswers) {
    struct Case {
        bool isPickerManual;
        int width;
        bool hasBytes;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {false, 8, false, DEVICE_CHECK_STATE_PASSED, "a size alone passes"},
        {false, 8, true, DEVICE_CHECK_STATE_PASSED, "a photo need not be shown"},
        {false, 0, false, DEVICE_CHECK_STATE_FAILED, "no size fails"},
        {true, 0, false, DEVICE_CHECK_STATE_FAILED, "no size fails the user's photo too"},
        {true, 8, false, DEVICE_CHECK_STATE_FAILED, "a size alone leaves the user nothing"},
        {true, 8, true, DEVICE_CHECK_STATE_WAITING, "the user's photo is shown"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(listed("cam-1", current.isPickerManual)), nullptr);
        if (current.hasBytes) {
            sendPhoto(current.width, 6, 3);
        } else {
            sendSizeOnly(current.width, 6);
        }
        letThePreviewShow();
        EXPECT_EQ(check->state, current.expected);
        EXPECT_FALSE(areReasonsShown());
    }
    // Continues on the screen of the last case, which is still waiting with its preview open. That
    // case has to stay last in the table.
    ASSERT_TRUE(tapShown(GUIDED_PASS_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(CameraViewControllerTest, TimedOutListedCameraFailsWithTheReasonsTicked) {
    ASSERT_NE(start(listed("cam-1", true), 9), nullptr);
    NativeUtils::didTimeoutImagePickerController();
    EXPECT_FALSE(areReasonsShown()) << "the reasons come through the main-thread queue";
    step(FRAME);
    ASSERT_TRUE(areReasonsShown());
    // The resumed state marks the reasons phase: the check is not decided yet, and its countdown
    // starts again from the check's 9 seconds.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    EXPECT_EQ(check->secondsLeft, 9);
    ASSERT_NE(shownReason("Blurry"), nullptr);
    shownReason("Blurry")->tapButton();
    shownReason("Cracked")->tapButton();
    EXPECT_EQ(check->cameraOptionAnswers, (std::vector<bool>{true, false, true}));
    // Reasons toggle like switches, so a second tap removes the first tick and leaves the others
    // alone.
    shownReason("Blurry")->tapButton();
    EXPECT_EQ(check->cameraOptionAnswers, (std::vector<bool>{false, false, true}));

    // Next can only confirm the failure here. The ticks stay in the check, where they explain it.
    ASSERT_TRUE(tapShown(NEXT_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(check->cameraOptionAnswers, (std::vector<bool>{false, false, true}));
}

TEST_F(CameraViewControllerTest, ReasonsReadFromTheTopDown) {
    ASSERT_NE(start(listed("cam-1", true)), nullptr);
    NativeUtils::didTimeoutImagePickerController();
    step(FRAME);
    // A row that cannot be found gives 0, which the last comparison turns into a failure.
    const auto heightOf = [&](const char* reason) {
        SelectorItemView* item = shownReason(reason);
        return item ? worldCentre(item).y : 0.0f;
    };
    EXPECT_GT(heightOf("Blurry"), heightOf("Dark"));
    EXPECT_GT(heightOf("Dark"), heightOf("Cracked"));
    EXPECT_GT(heightOf("Cracked"), 0);
}

// Runs two countdowns in a row. The picker phase has 3 seconds and is still open at 3.5, then
// gives way to the reasons by 4.5. Those count from the check's 5 seconds: still open after 5
// more, failed after 6, with the tick for "Dark" kept although next was never tapped.
TEST_F(CameraViewControllerTest, CountdownEndOffersTheReasonsThenFails) {
    Camera setup = listed("cam-1", true);
    setup.cameraSeconds = 3;
    ASSERT_NE(start(setup, 5), nullptr);
    EXPECT_EQ(check->secondsLeft, 3);
    stepFor(3.5);
    EXPECT_FALSE(areReasonsShown());
    EXPECT_EQ(countJavaCalls("closeImagePicker"), 0);
    stepFor(1);
    EXPECT_TRUE(areReasonsShown());
    // When the screen's own countdown ends the phase, the picker may still be open on the
    // platform's side, so the screen has to close it and give up the slot before it shows the
    // reasons.
    EXPECT_EQ(countJavaCalls("closeImagePicker"), 1);
    EXPECT_TRUE(isPickerSlotEmpty());
    shownReason("Dark")->tapButton();
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(check->cameraOptionAnswers, (std::vector<bool>{false, true, false}));
}

TEST_F(CameraViewControllerTest, UserFailedPhotoOfAListedCameraOffersTheReasons) {
    Camera setup = listed("cam-1", true);
    // With an empty list the reasons phase still comes, without rows, and next remains the way to
    // the verdict.
    setup.reasons = {};
    ASSERT_NE(start(setup), nullptr);
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_FAIL_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    EXPECT_TRUE(areReasonsShown());
    EXPECT_FALSE(isQuestionShown());
    EXPECT_EQ(test::findIn<SelectorItemView>(shown), nullptr) << "no reasons, no rows";
    ASSERT_TRUE(tapShown(NEXT_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

// Goes through the three ways that lead another listed camera to its reasons. With this id each
// must fail the check instead.
TEST_F(CameraViewControllerTest, CameraIdMinusOneNeverOffersTheReasons) {
    enum class Ending { TIME_OUT, COUNTDOWN, USER_FAIL };
    struct Case {
        Ending ending;
        const char* reason;
    };
    const Case cases[] = {
        {Ending::TIME_OUT, "the picker's time-out"},
        {Ending::COUNTDOWN, "the countdown's end"},
        {Ending::USER_FAIL, "the user's fail"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        Camera setup = listed("-1", true);
        setup.cameraSeconds = 2;
        ASSERT_NE(start(setup), nullptr);
        switch (current.ending) {
            case Ending::TIME_OUT:
                NativeUtils::didTimeoutImagePickerController();
                break;
            case Ending::COUNTDOWN:
                stepFor(3.5);
                break;
            case Ending::USER_FAIL:
                sendPhoto(2, 2, 1);
                letThePreviewShow();
                ASSERT_TRUE(tapShown(GUIDED_FAIL_IMAGE));
                break;
        }
        // For the time-out this is looked at before a frame has run, so the failure must not wait
        // in the queue. The step after it gives a wrongly queued reasons phase the chance to
        // appear.
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        step(FRAME);
        EXPECT_FALSE(areReasonsShown());
    }
}

// Separates the two limits: the picker phase counts from the camera's, and 0 or a negative value
// falls back to the check's 20. In the last part the camera's 2 seconds end a check whose own
// limit is 6, so the shorter camera limit must really be the one that counts.
TEST_F(CameraViewControllerTest, EachPhaseCountsFromItsOwnLimit) {
    struct Case {
        int cameraSeconds;
        int pickerSecondsLeft;
        const char* reason;
    };
    const Case cases[] = {
        {7, 7, "the picker phase from the camera's limit"},
        {0, 20, "a camera limit below 1 counts as the check's"},
        {-4, 20, "and a negative one too"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        Camera setup = bothByTheUser();
        setup.cameraSeconds = current.cameraSeconds;
        ASSERT_NE(start(setup, 20), nullptr);
        EXPECT_EQ(check->secondsLeft, current.pickerSecondsLeft);
        stepFor(2);
        EXPECT_EQ(check->secondsLeft, current.pickerSecondsLeft - 2);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        EXPECT_NE(
            findShownLabel(shown, "Time left: " + std::to_string(current.pickerSecondsLeft - 2)),
            nullptr);
    }
    Camera setup = bothByTheUser();
    setup.cameraSeconds = 2;
    ASSERT_NE(start(setup, 6), nullptr);
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED) << "the shared check fails at zero";
    EXPECT_TRUE(isPickerSlotEmpty());
}

// Without the camera the screen asks for the permission once and opens nothing, but its countdown
// runs. It counts from the check's 2 seconds, as no picker phase has begun; the camera's default
// of 10 would not be over at 3.5.
TEST_F(CameraViewControllerTest, WithoutTheCameraNothingStartsAndTheCountdownDecides) {
    struct Case {
        Camera setup;
        bool areReasonsOffered;
        const char* reason;
    };
    const Case cases[] = {
        {bothAutomatic(), false, "the shared check fails"},
        {listed("cam-1", false), true, "a listed camera offers its reasons first"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        javaSide.setAnswer("isCameraEnabled", "()Z", false);
        ASSERT_NE(start(current.setup, 2), nullptr);
        EXPECT_EQ(countJavaCalls("enableCameraPermission"), 1);
        EXPECT_EQ(countPickerOpenings(), 0);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        // The end is the same as after a picker phase: a listed camera still goes through its
        // reasons before it fails.
        stepFor(3.5);
        EXPECT_EQ(areReasonsShown(), current.areReasonsOffered);
        EXPECT_EQ(check->state, current.areReasonsOffered ? DEVICE_CHECK_STATE_RESUMED
                                                          : DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(countPickerOpenings(), 0);
    }
}

// A return counts as a new chance to start only if the application was really stopped. The user
// may have allowed the camera meanwhile, which is why the answer is switched to true between the
// start and the return.
TEST_F(CameraViewControllerTest, ReturnFromAStopStartsWhatHasNotStarted) {
    struct Case {
        bool isStopped;
        bool wasStarted;
        int openings;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, 1, "back from a stop with the camera now usable"},
        {false, false, 0, "only paused, not stopped"},
        {true, true, 1, "already started: no second opening"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        // Doubles as the switch for the automatic start: with true the picker opens in start(),
        // and the return must not open it a second time.
        javaSide.setAnswer("isCameraEnabled", "()Z", current.wasStarted);
        ASSERT_NE(start(bothAutomatic()), nullptr);
        javaSide.setAnswer("isCameraEnabled", "()Z", true);
        javaSide.setAnswer("isApplicationStopped", "()Z", current.isStopped);
        shown->applicationWillEnterForeground();
        EXPECT_EQ(countPickerOpenings(), current.openings);
    }
}

// Here the bottom bar replaces the round guided buttons, and its labels change with the phase.
// Start is offered before the picker, the verdicts and Restart on the preview, and next with the
// pause in the reasons. The path goes through a restart of the front, its pass and a failed rear.
TEST_F(CameraViewControllerTest, OutsideGuidedModeTheBarsGiveTheVerdicts) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(bothByTheUser(), 20, &createCameraWithoutAutoFlags), nullptr);
    EXPECT_EQ(countPickerOpenings(), 0) << "no auto flag holds";
    EXPECT_EQ(shownButton(GUIDED_FAIL_IMAGE), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    EXPECT_EQ(countPickerOpenings(), 1);
    // No photo has come yet, so there is nothing to pass.
    EXPECT_EQ(buttonLabelled(shown, "Passed"), nullptr);
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    EXPECT_TRUE(isQuestionShown());
    EXPECT_EQ(findShownLabel(shown, "Start"), nullptr);
    EXPECT_EQ(findShownLabel(shown, "Skip"), nullptr);
    ASSERT_TRUE(tapButton("Restart"));
    EXPECT_EQ(countPickerOpenings(), 2);
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    ASSERT_TRUE(tapButton("Passed"));
    EXPECT_TRUE(check->isFrontCameraPassed);
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    ASSERT_TRUE(tapButton("Failed"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);

    // The reasons leave only next, and the pause beside it.
    ASSERT_NE(start(listed("cam-1", true), 20, &createCameraWithoutAutoFlags), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    ASSERT_TRUE(tapButton("Failed"));
    EXPECT_TRUE(areReasonsShown());
    for (const char* hidden : {"Failed", "Passed", "Restart", "Skip", "Start"}) {
        SCOPED_TRACE(hidden);
        EXPECT_EQ(findShownLabel(shown, hidden), nullptr);
    }
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Longer than the 20 seconds of the phase. The button still reads 20 afterwards, and tapping
    // it again returns to the resumed state, so the reasons phase survives the pause.
    stepFor(30);
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    ASSERT_TRUE(tapShown(NEXT_IMAGE));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(CameraViewControllerTest, SkipPauseAndThePlatformsPopup) {
    struct Case {
        bool isGuidedMode;
        const char* reason;
    };
    for (const Case& current : {Case{true, "guided"}, Case{false, "bottom bar"}}) {
        SCOPED_TRACE(current.reason);
        settings->isGuidedMode = current.isGuidedMode;
        ASSERT_NE(start(bothAutomatic()), nullptr);
        engine::Node* skip = skipButton(shown, current.isGuidedMode);
        ASSERT_NE(skip, nullptr);
        tapNode(skip);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_TRUE(isPickerSlotEmpty());
    }
    settings->isGuidedMode = false;
    ASSERT_NE(start(bothAutomatic(), 20), nullptr);
    // The label carries the seconds of the current phase: 10 from the camera's default limit,
    // although the check was started with 20.
    ASSERT_TRUE(tapButton("Pause 10"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    stepFor(30);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Pausing stops the countdown alone. The screen stays in the slot so that an answer from the
    // open picker can still reach it.
    EXPECT_EQ(NativeUtils::_delegateImagePicker, shown) << "the picker is not paused";

    // Cancelling the platform's popup skips the check, even from the paused state.
    shown->didPopupCancelled();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
}

// A cancel is a plain failure: this camera has reasons to offer and the user judges it, yet
// neither the call nor the next frame brings them up.
TEST_F(CameraViewControllerTest, PickerCancelFails) {
    ASSERT_NE(start(listed("cam-1", true)), nullptr);
    NativeUtils::didCancelImagePickerController();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    step(FRAME);
    EXPECT_FALSE(areReasonsShown());
}

// Covers endings with a verdict as well as removals without one. The slot must be empty after
// each, since the picker works outside the scene stack and may answer when the screen no longer
// exists.
TEST_F(CameraViewControllerTest, PickerSlotIsEmptiedOnEveryWayOut) {
    enum class Way { SKIP, PASS, CANCEL, COUNTDOWN, POPPED, DROPPED_WHILE_COVERED };
    struct Case {
        Way way;
        const char* reason;
    };
    const Case cases[] = {
        {Way::SKIP, "skip"},
        {Way::PASS, "a passing photo"},
        {Way::CANCEL, "the picker's cancel"},
        {Way::COUNTDOWN, "the countdown's end"},
        {Way::POPPED, "popped while it shows, with no verdict"},
        {Way::DROPPED_WHILE_COVERED, "dropped from under another screen"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        Camera setup;
        setup.isFrontWanted = true;
        // One second keeps the countdown case short: 2.5 seconds are enough for it to run out.
        setup.cameraSeconds = 1;
        ASSERT_NE(start(setup), nullptr);
        ASSERT_EQ(NativeUtils::_delegateImagePicker, shown);
        engine::Director* director = engine::Director::getInstance();
        switch (current.way) {
            case Way::SKIP:
                shown->skipChecking();
                break;
            case Way::PASS:
                sendSizeOnly(2, 2);
                break;
            case Way::CANCEL:
                NativeUtils::didCancelImagePickerController();
                break;
            case Way::COUNTDOWN:
                stepFor(2.5);
                break;
            case Way::POPPED:
                director->popToRootScene();
                step(FRAME);
                // There was no verdict that could have closed the picker, so leaving the screen
                // has to do it, and exactly once.
                EXPECT_EQ(countJavaCalls("closeImagePicker"), 1);
                break;
            case Way::DROPPED_WHILE_COVERED: {
                engine::Scene* cover = engine::Scene::create();
                director->pushScene(cover);
                // The frame lets the change of scene happen, so that the camera screen is really
                // covered before the stack is emptied. It then goes away without having been shown
                // again.
                step(FRAME);
                director->popToRootScene();
                step(FRAME);
                break;
            }
        }
        EXPECT_TRUE(isPickerSlotEmpty());
        step(FRAME);
        // A late answer reaches nobody.
        sendPhoto(2, 2, 1);
        NativeUtils::didTimeoutImagePickerController();
        step(FRAME);
    }
}

TEST_F(CameraViewControllerTest, FinishedCheckIgnoresEverythingThatFollows) {
    ASSERT_NE(start(listed("cam-1", true)), nullptr);
    shown->skipChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    // Taken after the skip, so the opening made at the start is not mistaken for a late one.
    const int openings = countPickerOpenings();

    // Called on the screen itself because skipping has emptied the slot, and answers sent through
    // NativeUtils would no longer arrive. Each of these has to notice on its own that the check is
    // decided; otherwise a verdict, a new opening or another handover could follow.
    shown->tapPassed();
    shown->tapFailed();
    shown->tapRestart();
    shown->tapStart(false);
    shown->tapNext();
    shown->failChecking();
    shown->pauseChecking();
    shown->didFinishPickingMediaWithData(0, nullptr, 2, 2);
    shown->didFinishPickingMediaWithFile(0, "/nowhere.png");
    shown->didTimeoutImagePickerController();
    shown->didCancelImagePickerController();
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(countPickerOpenings(), openings);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    EXPECT_FALSE(check->isRearCameraPassed);
}

// Three delayed steps find a changed situation when they run: the preview after a skip, the queued
// reasons after a skip, and the time-out while another screen is on top. None of them may build
// its phase.
TEST_F(CameraViewControllerTest, DelayedStepsDoNothingOnceTheCheckIsDecidedOrTheScreenLeft) {
    ASSERT_NE(start(bothByTheUser()), nullptr);
    sendPhoto(2, 2, 1);
    shown->skipChecking();
    letThePreviewShow();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    // Looks for hidden labels too, since a label built on a screen that has been left would not
    // count as shown.
    EXPECT_EQ(findLabel(shown, QUESTION), nullptr) << "the verdict phase is never built";

    ASSERT_NE(start(listed("cam-1", true)), nullptr);
    NativeUtils::didTimeoutImagePickerController();
    shown->skipChecking();
    step(FRAME);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(findSprite(shown, NEXT_IMAGE), nullptr);

    // The time-out reaches a screen that another one covers.
    ASSERT_NE(start(listed("cam-1", true)), nullptr);
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    step(FRAME);
    NativeUtils::didTimeoutImagePickerController();
    step(FRAME);
    // A covered screen drops the time-out altogether: the check keeps running and no reasons wait
    // underneath for the screen's return.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    EXPECT_EQ(findSprite(shown, NEXT_IMAGE), nullptr);
}

TEST_F(CameraViewControllerTest, TextsNameTheCamerasOfTheCheck) {
    struct Case {
        Camera setup;
        const char* title;
        const char* subtitle;
        const char* instruction;
    };
    Camera front;
    front.isFrontWanted = true;
    Camera rear;
    rear.isRearWanted = true;
    Camera listedFront = listed("cam-2", false);
    listedFront.isFrontCamera = true;
    const Case cases[] = {
        {bothAutomatic(), "Camera ", "(Front and rear camera)",
         "1. The test runs automatically.\n2. Front camera\n3. Rear camera"},
        {front, "Camera ", "(Front camera)", "1. The test runs automatically.\n2. Front camera"},
        {rear, "Camera ", "(Rear camera)", "1. The test runs automatically.\n2. Rear camera"},
        {Camera{}, "Camera ", "", ""},
        {listedFront, "CAMWIDEANGLEREAR 1", "", "1. The test runs automatically.\n2. Front camera"},
        {listed("cam-3", false), "CAMWIDEANGLEREAR 1", "",
         "1. The test runs automatically.\n2. Rear camera"},
    };
    // With the camera off no picker phase begins, so the texts of the first phase stay on the
    // screen to be read.
    javaSide.setAnswer("isCameraEnabled", "()Z", false);
    for (const Case& current : cases) {
        SCOPED_TRACE(current.title + std::string(current.subtitle));
        ASSERT_NE(start(current.setup), nullptr);
        engine::Label* title = findShownLabel(shown, current.title);
        ASSERT_NE(title, nullptr);
        if (*current.subtitle != '\0') {
            engine::Label* subtitle = findShownLabel(shown, current.subtitle);
            ASSERT_NE(subtitle, nullptr);
            // The subtitle follows the title on its right and may touch it but not overlap it.
            EXPECT_GE(subtitle->getBoundingBox().getMinX(), title->getBoundingBox().getMaxX());
        }
        if (*current.instruction != '\0') {
            EXPECT_NE(findShownLabel(shown, current.instruction), nullptr);
        }
    }
}

TEST_F(CameraViewControllerTest, ALongCameraNameStaysOnTheScreen) {
    javaSide.setAnswer("isCameraEnabled", "()Z", false);
    Camera setup = listed("cam-1", false);
    setup.title = "CAMWIDEANGLEFRONT 12 of the outer ring";
    ASSERT_NE(start(setup), nullptr);
    engine::Label* title = findShownLabel(shown, setup.title);
    ASSERT_NE(title, nullptr);
    // Such names come from the platform and can have any length, so the label's right edge is held
    // against the display's width.
    EXPECT_LE(title->getBoundingBox().getMaxX(), DISPLAY_SIZE.width);
}

// Each picker phase renews the instruction for its own side. The front is judged by the user and
// shows the bare name of the side; the automatic rear adds the line about running by itself, and
// its number moves to 2.
TEST_F(CameraViewControllerTest, PickerPhaseNamesItsSideAndHowItIsJudged) {
    Camera setup = bothByTheUser();
    setup.isRearAutomatic = true;
    ASSERT_NE(start(setup), nullptr);
    EXPECT_NE(findShownLabel(shown, "Front camera"), nullptr);
    sendPhoto(2, 2, 1);
    letThePreviewShow();
    ASSERT_TRUE(tapShown(GUIDED_PASS_IMAGE));
    EXPECT_NE(findShownLabel(shown, "1. The test runs automatically.\n2. Rear camera"), nullptr);
}

TEST_F(CameraViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    CameraViewController::registerScreen();
    // Registration comes first, then the flow is asked for the screen of this check. The reference
    // holds the scene, which nothing else may own, until the comparison is done.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_CAMERA);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<CameraViewController>(scene.get()), nullptr);
}

TEST_F(CameraViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Names both sets of buttons, guided and bottom bar, and the switch images of the reason rows,
    // so that an image used in just one mode or phase is missed here and not when a user gets
    // there.
    for (const char* image : {GUIDED_RESTART_IMAGE, GUIDED_FAIL_IMAGE, GUIDED_PASS_IMAGE,
                              NEXT_IMAGE, "images/btns/btn_restart_round.png",
                              "images/btns/btn_start_round.png", "images/btns/btn_switcher_on.png",
                              "images/btns/btn_switcher_off.png", "images/icos/ico_camera.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
