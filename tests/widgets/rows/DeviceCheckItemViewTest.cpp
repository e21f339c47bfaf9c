/*
 * Checks the tile that shows one device check: its icon, translated title, status badge and, while
 * the check is in progress, a spinner with a countdown. The tests feed the tile through its
 * setters and read the result off the child nodes, which are found by image or by text. One tile
 * serves many checks in turn, so much of the testing is that nothing of the previous check stays
 * behind, be it a badge, an icon or a shrunken title.
 */
#include "widgets/DeviceCheckItemView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "RowsFixture.h"
#include "core/DeviceCheckObject.h"

namespace {

constexpr engine::Size TILE{200, 250};
constexpr float SCALE = 1;
// Only the start of the file names, because the badge and the spinner change their image; each
// sprite is found by the part that stays the same.
constexpr const char* STATUS_IMAGES = "images/icos/ico_check_";
constexpr const char* SPINNER_FRAMES = "images/imgs/ZyLoadingIndicator/zyloadingindicatorDark";
constexpr float FRAME_SECONDS = 1.0f / 24;

class DeviceCheckItemViewTest : public RowsFixture {
protected:
    void SetUp() override {
        RowsFixture::SetUp();
        item = DeviceCheckItemView::create(TILE, SCALE);
        ASSERT_NE(item, nullptr);
        item->setPosition(320, 568);
        scene->addChild(item);
        // Both sprites exist before a check is set, so their pointers can be taken once and used
        // for the whole test.
        statusIcon = findSprite(item, STATUS_IMAGES);
        spinner = findSprite(item, SPINNER_FRAMES);
        ASSERT_NE(statusIcon, nullptr);
        ASSERT_NE(spinner, nullptr);
    }

    static engine::RefPtr<DeviceCheckObject> makeCheck(ENUM_DEVICE_CHECK_INDEX type,
                                                       const std::string& title) {
        engine::RefPtr<DeviceCheckObject> check = adopt(DeviceCheckObject::create(type));
        check->title = title;
        return check;
    }

    // The image of the status badge, or "hidden".
    std::string shownStatus() const {
        // Visibility is tested first, as a hidden badge may still carry the image of an earlier
        // check.
        return statusIcon->isVisible() ? imageOf(statusIcon) : "hidden";
    }

    DeviceCheckItemView* item = nullptr;
    engine::Sprite* statusIcon = nullptr;
    engine::Sprite* spinner = nullptr;
};

TEST_F(DeviceCheckItemViewTest, TheBadgeFollowsSupportFirstAndThenTheState) {
    struct Case {
        ENUM_DEVICE_CHECK_STATE state;
        bool isNotSupported;
        std::string status;
        const char* reason;
    };
    const std::string failed = "images/icos/ico_check_failed.png";
    const std::string passed = "images/icos/ico_check_passed.png";
    const std::string warning = "images/icos/ico_check_warning.png";
    // One tile shows them all in turn, as a reused row does.
    const Case cases[] = {
        {DEVICE_CHECK_STATE_PASSED, false, passed, "passed"},
        {DEVICE_CHECK_STATE_UNTESTED, false, "hidden",
         "untested: the badge of the last check goes"},
        {DEVICE_CHECK_STATE_FAILED, false, failed, "failed"},
        {DEVICE_CHECK_STATE_SKIPPED, false, failed, "a skip counts as a failure"},
        {DEVICE_CHECK_STATE_NOT_SUPPORTED, false, "hidden", "state 4 alone is no warning"},
        {DEVICE_CHECK_STATE_PASSED, true, warning, "not supported wins over passed"},
        {DEVICE_CHECK_STATE_UNTESTED, true, warning, "not supported wins over untested"},
        {DEVICE_CHECK_STATE_PAUSED, false, "hidden", "paused"},
        {DEVICE_CHECK_STATE_RESUMED, false, "hidden", "resumed"},
        {DEVICE_CHECK_STATE_RUNNING, false, "hidden", "running"},
        {DEVICE_CHECK_STATE_WAITING, false, "hidden", "waiting"},
        {DEVICE_CHECK_STATE_RESTARTED, false, "hidden", "restarted"},
    };
    // The isNotSupported flag outranks the state: passed with the flag set gives the warning
    // badge, whereas DEVICE_CHECK_STATE_NOT_SUPPORTED without the flag gives none. Untested comes
    // right after passed, so a badge that was not taken down would show up there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::RefPtr<DeviceCheckObject> check = makeCheck(DEVICE_CHECK_GPS, "gps");
        check->state = c.state;
        check->isNotSupported = c.isNotSupported;
        item->setDeviceCheckObject(check.get());
        EXPECT_EQ(shownStatus(), c.status);
        EXPECT_EQ(item->getDeviceCheckObject(), check.get());
    }
}

TEST_F(DeviceCheckItemViewTest, ShowsTheKindsIconAndTheTranslatedTitleInBlack) {
    // The icon comes from the type and the text from the title key, so this check shows the GPS
    // icon beside the proximity sensor's title.
    engine::RefPtr<DeviceCheckObject> gps = makeCheck(DEVICE_CHECK_GPS, "proximity");
    item->setDeviceCheckObject(gps.get());
    engine::Sprite* icon = findSprite(item, "images/icos/ico_gps2.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    engine::Label* title = findLabel(item, "Proximity sensor");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextColor(), engine::Color4B::BLACK);
    EXPECT_TRUE(title->isVisible());

    // A kind without an icon hides the icon rather than keep the last one.
    engine::RefPtr<DeviceCheckObject> none = makeCheck(DEVICE_CHECK_NONE, "no_such_key");
    item->setDeviceCheckObject(none.get());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(title->getString(), "no_such_key") << "an untranslated key shows as itself";
}

TEST_F(DeviceCheckItemViewTest, ANullCheckLeavesTheTileAsItWas) {
    engine::RefPtr<DeviceCheckObject> check = makeCheck(DEVICE_CHECK_GPS, "gps");
    check->state = DEVICE_CHECK_STATE_PASSED;
    item->setDeviceCheckObject(check.get());
    // Null is ignored rather than taken as a request to clear: the object, the title and the badge
    // all stay.
    item->setDeviceCheckObject(nullptr);
    EXPECT_EQ(item->getDeviceCheckObject(), check.get());
    EXPECT_NE(findLabel(item, "GPS"), nullptr);
    EXPECT_EQ(shownStatus(), "images/icos/ico_check_passed.png");
}

TEST_F(DeviceCheckItemViewTest, KeepsItsCheckAliveAfterTheListLetsGo) {
    engine::RefPtr<DeviceCheckObject> check = makeCheck(DEVICE_CHECK_GPS, "gps");
    // A plain pointer adds no reference, so after the reset below it is the tile's own reference
    // that keeps the object readable.
    DeviceCheckObject* shown = check.get();
    item->setDeviceCheckObject(shown);
    check.reset();  // The list that held it was replaced.
    ASSERT_EQ(item->getDeviceCheckObject(), shown);
    EXPECT_EQ(item->getDeviceCheckObject()->title, "gps");
}

TEST_F(DeviceCheckItemViewTest, ALongTitleShrinksAndTheNextTitleStartsAtFullSize) {
    engine::RefPtr<DeviceCheckObject> check =
        makeCheck(DEVICE_CHECK_GPS, "a title far too long to fit on the width of one tile");
    item->setDeviceCheckObject(check.get());
    engine::Label* title = findLabel(item, check->title);
    ASSERT_NE(title, nullptr);
    const float fullSize = title->getSystemFontSize();
    EXPECT_LT(title->getRenderingFontSize(), fullSize);
    EXPECT_FALSE(title->isWrapEnabled());

    // The same object is changed and set again, so the tile must not skip a check it already
    // holds. The shrunken size must not carry over either: the short title is drawn at full size
    // again.
    check->title = "gps";
    item->setDeviceCheckObject(check.get());
    EXPECT_EQ(title->getString(), "GPS");
    EXPECT_EQ(title->getRenderingFontSize(), fullSize);
}

TEST_F(DeviceCheckItemViewTest, AnInvalidTileIsDimmedButNotWhileInProgress) {
    engine::RefPtr<DeviceCheckObject> check = makeCheck(DEVICE_CHECK_GPS, "gps");
    check->state = DEVICE_CHECK_STATE_FAILED;
    item->setDeviceCheckObject(check.get());
    engine::Sprite* icon = findSprite(item, "ico_gps2");
    engine::Label* title = findLabel(item, "GPS");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(title, nullptr);
    item->setLblCountdown("12");
    engine::Label* countdown = findLabel(item, "12");
    ASSERT_NE(countdown, nullptr);

    EXPECT_FALSE(item->isValid()) << "not valid until told";
    item->setValid(false);
    // The list's type is spelled out because Sprite and Label pointers in bare braces give the
    // loop no single type to deduce.
    for (const engine::Node* node :
         std::initializer_list<const engine::Node*>{icon, statusIcon, title}) {
        EXPECT_EQ(node->getOpacity(), 127);
    }
    EXPECT_EQ(spinner->getOpacity(), 255);
    EXPECT_EQ(countdown->getOpacity(), 255);

    // Progress lifts the dimming without making the tile valid: the opacity goes from 127 back to
    // 255 while isValid() remains false.
    item->setInProgress(true);
    EXPECT_FALSE(item->isValid());
    for (const engine::Node* node :
         std::initializer_list<const engine::Node*>{icon, statusIcon, title}) {
        EXPECT_EQ(node->getOpacity(), 255);
    }

    item->setValid(true);
    EXPECT_TRUE(item->isValid());
    EXPECT_EQ(title->getOpacity(), 255);
}

TEST_F(DeviceCheckItemViewTest, InProgressTheSpinnerTurnsOverTheIconWithTheCountdown) {
    item->setLblCountdown("9");
    engine::Label* countdown = findLabel(item, "9");
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_FALSE(spinner->isVisible());

    item->setInProgress(true);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_TRUE(spinner->isVisible());
    // Starting with half a frame keeps the samples away from the moments when the image changes.
    // At 0.5 frames image 01 shows and at 5.5 image 06; at 17.5 the wheel of 12 images has gone
    // round once, and 17 - 12 = 5 gives 06 again.
    step(FRAME_SECONDS / 2);
    EXPECT_EQ(imageOf(spinner), std::string(SPINNER_FRAMES) + "01.png");
    step(FRAME_SECONDS * 5);
    EXPECT_EQ(imageOf(spinner), std::string(SPINNER_FRAMES) + "06.png");
    step(FRAME_SECONDS * 12);
    EXPECT_EQ(imageOf(spinner), std::string(SPINNER_FRAMES) + "06.png")
        << "a whole turn later the wheel is where it was";

    item->setInProgress(false);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    // The image it stops on is noted rather than assumed, then compared three frames later, time
    // enough for a wheel still turning to have moved on.
    const std::string stoppedAt = imageOf(spinner);
    step(FRAME_SECONDS * 3);
    EXPECT_EQ(imageOf(spinner), stoppedAt) << "the wheel stopped";

    item->setInProgress(true);
    step(FRAME_SECONDS / 2);
    EXPECT_EQ(imageOf(spinner), std::string(SPINNER_FRAMES) + "01.png")
        << "a new run starts from the first frame";

    item->setLblCountdown("8");
    EXPECT_EQ(countdown->getString(), "8");
    EXPECT_EQ(countdown->getTextColor(), engine::Color4B::BLACK);
}

TEST_F(DeviceCheckItemViewTest, ATileAloneIsVisibleFromCreation) {
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getContentSize(), TILE);
    // From the position given in SetUp: 320 - 200 / 2 = 220 and 568 - 250 / 2 = 443.
    EXPECT_EQ(item->getBoundingBox(), engine::Rect(220, 443, 200, 250))
        << "placed by its centre, as big as the tile";
}

}  // namespace
