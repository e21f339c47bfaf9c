/*
 * Drives one option row with taps and direct calls, and judges it by the button image it shows,
 * the option's isOn flag, the callback and a stored sound status. The fixture creates the item and
 * remembers the sprite of its button, which stays the same node while its image changes with style
 * and state. A tap is expected to flip the option, redraw the button and then call
 * callbackChanged, in that order. The later tests cover an item without an option, a callback that
 * replaces both option and callback, and assets that lack the radio images.
 */
#include "widgets/SelectorItemView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RowsFixture.h"
#include "core/SelectorObject.h"
#include "platform/engine/TextureCache.h"

namespace {

constexpr engine::Size ROW{640, 81};
constexpr float SCALE = 1;
constexpr const char* BUTTON_IMAGES = "images/btns/";
// The click is observed through this stored number: it is 0 before a tap and SOUND_ON after one.
constexpr const char* SOUND_STATUS_KEY = "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX";
constexpr int SOUND_ON = 3;

class SelectorItemViewTest : public RowsFixture {
protected:
    void SetUp() override {
        RowsFixture::SetUp();
        item = makeItem();
        ASSERT_NE(item, nullptr);
    }

    // Returns null on failure and leaves the check to the caller, as the ASSERT macros cannot be
    // used in a function that returns a value. Every call points switchImage at the new item's
    // button.
    SelectorItemView* makeItem() {
        SelectorItemView* made = SelectorItemView::create(ROW, SCALE);
        if (made) {
            made->setPosition(ROW.width / 2, 300);
            scene->addChild(made);
            // The folder alone is the search text, so the sprite is found whichever button image
            // it starts with.
            switchImage = findSprite(made, BUTTON_IMAGES);
        }
        return made;
    }

    static engine::RefPtr<SelectorObject> makeOption(const std::string& title, bool isRadio) {
        return adopt(SelectorObject::create(title, isRadio));
    }

    // Aims at the button on the scene, while tests that call tapButton() go to the item directly.
    void tapSwitch() const { tapNode(switchImage); }

    SelectorItemView* item = nullptr;
    engine::Sprite* switchImage = nullptr;
};

TEST_F(SelectorItemViewTest, ShowsTheTitleAndTheButtonOfItsStyle) {
    struct Case {
        bool isRadio;
        bool isOn;
        const char* image;
    };
    const Case cases[] = {
        {false, false, "images/btns/btn_switcher_off.png"},
        {false, true, "images/btns/btn_switcher_on.png"},
        {true, false, "images/btns/btn_optional_select_off.png"},
        {true, true, "images/btns/btn_optional_select_on.png"},
    };
    ASSERT_NE(switchImage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        engine::RefPtr<SelectorObject> option = makeOption("camera", c.isRadio);
        option->isOn = c.isOn;
        item->setSelectorObject(option.get());
        EXPECT_EQ(item->getSelectorObject(), option.get());
        EXPECT_EQ(imageOf(switchImage), c.image);
        EXPECT_TRUE(switchImage->isVisibleOnStage());
        // The option holds "camera" and the label reads "Camera": the title is looked up as a text
        // key before it is shown.
        engine::Label* title = findLabel(item, "Camera");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getTextColor(), engine::Color4B::BLACK);
    }
}

TEST_F(SelectorItemViewTest, SetOnRedrawsWithoutWritingTheOption) {
    engine::RefPtr<SelectorObject> option = makeOption("camera", false);
    item->setSelectorObject(option.get());
    // The arguments are the state and then the radio style. Both differ from the option's own
    // values, so the image below can come from this call alone.
    item->setOn(true, true);
    EXPECT_EQ(imageOf(switchImage), "images/btns/btn_optional_select_on.png");
    EXPECT_FALSE(option->isOn);
}

TEST_F(SelectorItemViewTest, ATapFlipsTheOptionRedrawsAndThenReports) {
    for (const bool isRadio : {false, true}) {
        SCOPED_TRACE(isRadio ? "radio" : "switch");
        engine::RefPtr<SelectorObject> option = makeOption("camera", isRadio);
        item->setSelectorObject(option.get());
        std::vector<std::string> reports;
        // Flag and image are read at the moment of the call, which proves the order: a report made
        // before the flip would start with "off", and one made before the redraw would name the
        // old image. The lambda refers to variables of this loop pass, so each pass installs its
        // own before tapping.
        item->callbackChanged = [&] {
            reports.push_back(std::string(option->isOn ? "on " : "off ") + imageOf(switchImage));
        };
        tapSwitch();
        tapSwitch();
        const std::string style = isRadio ? "optional_select" : "switcher";
        EXPECT_EQ(reports, (std::vector<std::string>{"on images/btns/btn_" + style + "_on.png",
                                                     "off images/btns/btn_" + style + "_off.png"}))
            << "the item itself never refuses, even to turn a chosen radio option off";
    }
}

TEST_F(SelectorItemViewTest, ATapPlaysTheClick) {
    // The test's reference ends with this statement, so the item has to hold the option itself
    // until tapButton() uses it.
    item->setSelectorObject(makeOption("camera", false).get());
    ASSERT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY), 0);
    item->tapButton();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY), SOUND_ON);
}

TEST_F(SelectorItemViewTest, WithoutAnOptionATapDoesNothing) {
    int reports = 0;
    item->callbackChanged = [&] { ++reports; };
    tapSwitch();
    item->tapButton();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY), 0)
        << "no click either";
}

TEST_F(SelectorItemViewTest, TheCallbackMayGiveTheItemANewOptionAndCallback) {
    // As a screen's table reload does when the callback reloads the table.
    engine::RefPtr<SelectorObject> first = makeOption("camera", true);
    engine::RefPtr<SelectorObject> second = makeOption("display", true);
    int secondReports = 0;
    item->setSelectorObject(first.get());
    item->callbackChanged = [&] {
        // Drops the test's reference to the option whose tap is still being handled.
        first.reset();
        item->setSelectorObject(second.get());
        // Replaces the callback that is running at this moment. It has to stay the last statement,
        // since the captures of the running lambda may be gone after it.
        item->callbackChanged = [&] { ++secondReports; };
    };
    tapSwitch();
    EXPECT_NE(findLabel(item, "Display"), nullptr);
    // Had the flip come after the callback, it would have hit the option that the callback put in.
    EXPECT_FALSE(second->isOn) << "only the tapped option flips";

    tapSwitch();
    EXPECT_TRUE(second->isOn);
    EXPECT_EQ(secondReports, 1);
}

TEST_F(SelectorItemViewTest, WithoutItsImageTheButtonHidesAndTakesNoTaps) {
    // Assets that have the switch images but not the radio ones.
    const std::filesystem::path assets = folder / "assets";
    for (const char* path : {"images/btns/btn_switcher_off.png", "images/btns/btn_switcher_on.png",
                             "images/imgs/ZyButton/transparentPixel.png"}) {
        // Does nothing when the folder is already there, as for the second switch image.
        std::filesystem::create_directories((assets / path).parent_path());
        std::filesystem::copy_file(std::filesystem::path(SELFTEST_ASSETS_DIR) / path,
                                   assets / path);
    }
    // The order matters: first the new folder, then an empty texture cache so that no radio image
    // loaded earlier is served, and only then a new item that loads from there.
    engine::FileUtils::getInstance()->setAssetsPath(assets.string());
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    item->removeFromParent();
    item = makeItem();
    ASSERT_NE(item, nullptr);
    // The place is noted while the button still shows. The tap below needs a point, because it has
    // to land where the hidden button would be.
    const engine::Vec2 switchPlace = worldCentre(switchImage);

    engine::RefPtr<SelectorObject> option = makeOption("camera", true);
    int reports = 0;
    item->callbackChanged = [&] { ++reports; };
    item->setSelectorObject(option.get());
    EXPECT_FALSE(switchImage->isVisibleOnStage());
    tap(switchPlace);
    EXPECT_FALSE(option->isOn);
    EXPECT_EQ(reports, 0);

    // Hiding is not final: a style whose image exists brings the button back on the same item.
    item->setOn(false, false);
    EXPECT_TRUE(switchImage->isVisibleOnStage()) << "the switch style still has its image";
}

}  // namespace
