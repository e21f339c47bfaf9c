/*
 * Builds groups of checks, shows the detail screen for them on a running engine and reads the
 * outcome back from the node tree, the director's scene stack and the calls recorded for Java. A
 * test usually goes from makeGroup to show, then searches the screen for labels, sprites or tiles.
 * The screen reacts in frames, so step(0) follows a tap or a scene change before its effect is
 * read; the share test holds that step back once to look in between.
 */
#include "results/ResultDetailViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/ResultObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/TableView.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/CheckObjects.h"
#include "tests/support/ScreenFixture.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/DeviceCheckRowView.h"

namespace {

// Shared start of the status image paths. findShownSprite matches by substring, so this finds a
// tile's status sprite whichever status it shows, and imageOf then tells which.
constexpr const char* STATUS_IMAGES = "images/icos/ico_check_";
constexpr const char* PASSED_BADGE = "images/icos/ico_result_round_passed.png";
constexpr const char* FAILED_BADGE = "images/icos/ico_result_round_failed.png";
constexpr engine::Color4B GREEN{76, 190, 57, 255};
constexpr engine::Color4B RED{255, 0, 0, 255};

using test::adopt;
using test::BACK_IMAGE;
using test::SHARE_IMAGE;

// The screen's tests on a fresh engine with a root scene under the screen.
class ResultDetailViewControllerTest : public ScreenFixture {
protected:
    // The base set-up comes first because the root scene is made on the engine it prepares. With
    // root running, a shown screen is the second scene on the stack, which gives Back a scene to
    // return to.
    void SetUp() override {
        ScreenFixture::SetUp();
        root = engine::Scene::create();
        runScene(root);
    }

    // A tap, and the frame in which the screen answers it.
    static void tapAndStep(engine::Vec2 point) {
        tap(point);
        step(0);
    }

    // A group of the type with one check per state, titled "check1", "check2" and so on.
    static engine::RefPtr<ResultObject> makeGroup(
        ENUM_RESULT_TYPE type, const std::vector<ENUM_DEVICE_CHECK_STATE>& states) {
        engine::RefPtr<ResultObject> group = adopt(ResultObject::create(type));
        for (ENUM_DEVICE_CHECK_STATE state : states) {
            addCheck(group.get(), state);
        }
        return group;
    }
    // Appends one check to the group, also after its screen has been shown. The returned pointer
    // is borrowed: the local reference ends here, so the check lives on through the group.
    static DeviceCheckObject* addCheck(ResultObject* group, ENUM_DEVICE_CHECK_STATE state) {
        engine::RefPtr<DeviceCheckObject> check =
            adopt(DeviceCheckObject::create(DEVICE_CHECK_GLASS));
        // Numbered from the size before the check is added: the first becomes "check1", and one
        // added to a group of one becomes "check2".
        check->title = "check" + std::to_string(group->deviceChecks.size() + 1);
        check->state = state;
        check->isNotSupported = state == DEVICE_CHECK_STATE_NOT_SUPPORTED;
        group->addDeviceCheckObject(check.get());
        return check.get();
    }

    // Pushes the group's screen over the root scene and shows it.
    ResultDetailViewController* show(ResultObject* group) {
        engine::Scene* scene = ResultDetailViewController::createScene(group);
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(scene);
        step(0);
        return screenOf<ResultDetailViewController>(scene);
    }

    // The asset path of the sprite's image.
    static std::string imageOf(const engine::Sprite* sprite) {
        const std::string prefix = std::string(SELFTEST_ASSETS_DIR) + "/";
        const std::string& path = sprite->getTexturePath();
        // A path outside the assets folder comes back whole, so a failed comparison shows where
        // the image came from.
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    }
    // The first shown sprite below `under` whose image path contains `name`.
    static engine::Sprite* findShownSprite(engine::Node* under, const std::string& name) {
        // The predicate accepts only sprites, so the static_cast fits what findNode returns, and
        // no match stays null.
        return static_cast<engine::Sprite*>(under->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && node != under && sprite->isVisible() &&
                   sprite->getTexturePath().find(name) != std::string::npos;
        }));
    }

    // The titles of the tiles, row by row from the top; a hidden tile is "-".
    static std::vector<std::vector<std::string>> getGrid(ResultDetailViewController* screen) {
        auto* table = static_cast<engine::ui::TableView*>(screen->findNode(
            [](engine::Node* node) { return dynamic_cast<engine::ui::TableView*>(node); }));
        std::vector<std::vector<std::string>> rows;
        if (!table) {
            return rows;
        }
        // Counts down because the top row has the highest index: with seven checks, row 2 holds
        // check1 to check3 and row 0 holds check7. The index is signed, so a table without rows
        // starts at -1 and the loop does not run.
        for (ssize_t index = screen->numberOfCellsInTableView(table) - 1; index >= 0; --index) {
            auto* row = dynamic_cast<DeviceCheckRowView*>(table->cellAtIndex(index));
            // Added before the row is looked at, so a cell that is missing or of another type
            // stays in the grid as an empty row instead of shifting the ones below.
            std::vector<std::string>& titles = rows.emplace_back();
            // The row answers null past its last column, which ends the loop.
            for (int column = 0; row && row->getDeviceCheckItemView(column); ++column) {
                DeviceCheckItemView* item = row->getDeviceCheckItemView(column);
                titles.push_back(item->isVisible() ? item->getDeviceCheckObject()->title : "-");
            }
        }
        return rows;
    }

    // Takes the first argument of each recorded shareImage call that has one, in the order of
    // getCalls. An empty list means nothing has been shared yet.
    std::vector<std::string> getShareCalls() const {
        std::vector<std::string> paths;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == "shareImage" && !call.arguments.empty()) {
                paths.push_back(std::get<std::string>(call.arguments[0]));
            }
        }
        return paths;
    }

    engine::Scene* root = nullptr;
};

// The count decides both badge and colour. Passed, failed, passed gives 2/3, short of the total,
// so the failed badge and red; 0/0 is equal on both sides and counts as passed.
TEST_F(ResultDetailViewControllerTest, HeaderShowsTheGroupInTheColourOfItsCount) {
    struct Case {
        ENUM_RESULT_TYPE type;
        std::vector<ENUM_DEVICE_CHECK_STATE> states;
        const char* name;
        const char* count;
        const char* badge;
        engine::Color4B color;
        const char* reason;
    };
    const Case cases[] = {
        {RESULT_TYPE_DISPLAY, {}, "Display", "0/0 Passed", PASSED_BADGE, GREEN, "an empty group"},
        {RESULT_TYPE_OTHERS,
         {DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_PASSED},
         "Others",
         "2/2 Passed",
         PASSED_BADGE,
         GREEN,
         "all passed"},
        {RESULT_TYPE_CONNECTIVITY,
         {DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_FAILED, DEVICE_CHECK_STATE_PASSED},
         "Connectivity",
         "2/3 Passed",
         FAILED_BADGE,
         RED,
         "one failed"},
        {RESULT_TYPE_SENSOR,
         {DEVICE_CHECK_STATE_NOT_SUPPORTED},
         "Sensors",
         "0/1 Passed",
         FAILED_BADGE,
         RED,
         "a check not supported counts in the total only"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        const engine::RefPtr<ResultObject> group = makeGroup(test.type, test.states);
        ResultDetailViewController* screen = show(group.get());
        ASSERT_NE(screen, nullptr);
        const std::string name = LanguageManager::getTranslation(group->key);
        EXPECT_EQ(name, test.name);
        engine::Label* nameLabel = findLabel(screen, name);
        engine::Label* countLabel = findLabel(screen, test.count);
        ASSERT_NE(nameLabel, nullptr);
        ASSERT_NE(countLabel, nullptr);
        EXPECT_EQ(nameLabel->getTextColor(), test.color);
        EXPECT_EQ(countLabel->getTextColor(), test.color);
        EXPECT_NE(findShownSprite(screen, test.badge), nullptr);
        EXPECT_NE(findShownSprite(screen, group->iconPath), nullptr);
        // Takes the screen down and runs a frame before this pass's group reference ends, and
        // leaves the root scene on top for the next case.
        engine::Director::getInstance()->popScene();
        step(0);
    }
}

// A row has three tiles, so seven checks need three rows; the last holds check7 and two hidden
// tiles, which getGrid writes as "-".
TEST_F(ResultDetailViewControllerTest, TilesReadLeftToRightFromTheTop) {
    struct Case {
        int checkCount;
        std::vector<std::vector<std::string>> grid;
        const char* reason;
    };
    const Case cases[] = {
        {0, {}, "an empty group has an empty grid"},
        {3, {{"check1", "check2", "check3"}}, "one full row"},
        {7,
         {{"check1", "check2", "check3"}, {"check4", "check5", "check6"}, {"check7", "-", "-"}},
         "the last row holds one tile on the left"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        const engine::RefPtr<ResultObject> group =
            makeGroup(RESULT_TYPE_DISPLAY,
                      std::vector<ENUM_DEVICE_CHECK_STATE>(static_cast<size_t>(test.checkCount),
                                                           DEVICE_CHECK_STATE_PASSED));
        ResultDetailViewController* screen = show(group.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(getGrid(screen), test.grid);
        engine::Director::getInstance()->popScene();
        step(0);
    }
}

// Three checks fill exactly one row, in the order of the expected images. A check that is not
// supported shows the warning image, not the failed one.
TEST_F(ResultDetailViewControllerTest, TilesShowTheStatusOfTheirChecks) {
    const engine::RefPtr<ResultObject> group = makeGroup(
        RESULT_TYPE_SENSOR,
        {DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_FAILED, DEVICE_CHECK_STATE_NOT_SUPPORTED});
    ResultDetailViewController* screen = show(group.get());
    ASSERT_NE(screen, nullptr);
    const std::vector<std::string> expected = {"images/icos/ico_check_passed.png",
                                               "images/icos/ico_check_failed.png",
                                               "images/icos/ico_check_warning.png"};
    auto* table = static_cast<engine::ui::TableView*>(screen->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::ui::TableView*>(node); }));
    ASSERT_NE(table, nullptr);
    auto* row = dynamic_cast<DeviceCheckRowView*>(table->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        DeviceCheckItemView* item = row->getDeviceCheckItemView(column);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isValid());
        // Searches below this tile alone, so a neighbour's status cannot be picked up.
        engine::Sprite* status = findShownSprite(item, STATUS_IMAGES);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(imageOf(status), expected[static_cast<size_t>(column)]);
    }
}

// The grid follows the group's checks as they were when the screen was entered. A check added
// while the screen is up stays out until the screen is left and entered again.
TEST_F(ResultDetailViewControllerTest, LaterEntryTakesTheGroupsChecksAgain) {
    const engine::RefPtr<ResultObject> group =
        makeGroup(RESULT_TYPE_AUDIO, {DEVICE_CHECK_STATE_PASSED});
    ResultDetailViewController* screen = show(group.get());
    ASSERT_NE(screen, nullptr);
    addCheck(group.get(), DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(getGrid(screen), (std::vector<std::vector<std::string>>{{"check1", "-", "-"}}));

    // Covers the screen with an empty scene and uncovers it. The covered scene stays on the stack,
    // so the screen pointer still refers to the same object afterwards.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    step(0);
    engine::Director::getInstance()->popScene();
    step(0);
    EXPECT_EQ(getGrid(screen), (std::vector<std::vector<std::string>>{{"check1", "check2", "-"}}));
}

TEST_F(ResultDetailViewControllerTest, BackReturnsToTheScreenUnderneathAndTilesDoNothing) {
    const engine::RefPtr<ResultObject> group =
        makeGroup(RESULT_TYPE_CAMERA, {DEVICE_CHECK_STATE_PASSED});
    ResultDetailViewController* screen = show(group.get());
    ASSERT_NE(screen, nullptr);
    // The status image stands for the tile; the header's passed badge has a different path, so the
    // search cannot hit it.
    engine::Sprite* tile = findShownSprite(screen, "images/icos/ico_check_passed.png");
    ASSERT_NE(tile, nullptr);
    tapAndStep(worldCentre(tile));
    // Root and the detail screen: the tap has neither opened another scene nor closed this one.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);

    engine::Sprite* back = findShownSprite(screen, BACK_IMAGE);
    ASSERT_NE(back, nullptr);
    tapAndStep(worldCentre(back));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), root);
}

// Sharing takes two steps: the tap hides the buttons, and the following frame takes the picture,
// hands its path to Java and shows the buttons again.
TEST_F(ResultDetailViewControllerTest, ShareHandsAPictureOfTheScreenToTheJavaSide) {
    const engine::RefPtr<ResultObject> group =
        makeGroup(RESULT_TYPE_DISPLAY, {DEVICE_CHECK_STATE_PASSED});
    ResultDetailViewController* screen = show(group.get());
    ASSERT_NE(screen, nullptr);
    engine::Sprite* share = findShownSprite(screen, SHARE_IMAGE);
    engine::Sprite* back = findShownSprite(screen, BACK_IMAGE);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(back, nullptr);
    const engine::Vec2 sharePoint = worldCentre(share);
    // A bare tap without a frame, since tapAndStep would run past the moment when the buttons are
    // hidden.
    tap(sharePoint);
    // Hidden while the picture is taken.
    EXPECT_FALSE(share->getParent()->isVisible());
    EXPECT_FALSE(back->getParent()->isVisible());
    EXPECT_TRUE(getShareCalls().empty());

    step(0);
    const std::string path = (folder / "sharing.png").string();
    // Compares the whole list, so a second call would fail as well as a wrong path.
    EXPECT_EQ(getShareCalls(), std::vector<std::string>{path});
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(share->getParent()->isVisible());
    EXPECT_TRUE(back->getParent()->isVisible());
}

TEST_F(ResultDetailViewControllerTest, EveryImageItNamesIsInTheAssets) {
    const char* const images[] = {BACK_IMAGE, SHARE_IMAGE, PASSED_BADGE, FAILED_BADGE,
                                  "images/imgs/img_result_bound_groups.png"};
    for (const char* image : images) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SELFTEST_ASSETS_DIR) / image));
    }
}

// This null is what show passes on instead of pushing a scene.
TEST_F(ResultDetailViewControllerTest, NoGroupMakesNoScreen) {
    EXPECT_EQ(ResultDetailViewController::createScene(nullptr), nullptr);
}

}  // namespace
