/*
 * Runs the sliding settings menu on a live scene and checks its rows, layout, touches and slides.
 * The fixture answers the app's name and version from the Java side, adds the menu and finds its
 * table, panel and dimmed layer by type or by their place among the nodes. Tests call open() to
 * finish the slide, then inject touches at world points taken from the rows' backgrounds. What the
 * menu does is read back from the recording delegate, the stored sound status, and a counter
 * behind the menu for touches that got past it. Tests that change the shared list of settings have
 * to make the menu load it again.
 */
#include "widgets/SettingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "core/SettingObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/engine/ui/TableView.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/SceneSteps.h"
#include "widgets/SettingItemView.h"

namespace {

using engine::Rect;
using engine::Vec2;
using test::step;
using test::tap;
using test::TOUCH_ID;

// The JNI signature of a method without arguments that returns a String. An answer is registered
// under the method's name together with it.
constexpr const char* TO_TEXT = "()Ljava/lang/String;";
constexpr const char* SOUND_STATUS_KEY = "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX";
constexpr int SOUND_ON = 3;

// The main screen's menu at scale 1 on a 640 x 1136 screen without a banner.
constexpr engine::Size VISIBLE{640, 1136};
// As high as the screen, so the centred panel stands at y 0.
constexpr engine::Size PANEL{400, 1136};
constexpr engine::Size SCALE{1, 1};
constexpr engine::Color3B ROW_COLOR{241, 242, 246};
// The row colour with each channel lowered by 15.
constexpr engine::Color3B HIGHLIGHTED_ROW_COLOR{226, 227, 231};
constexpr float SLIDE_SECONDS = 0.15f;
// Far enough to the right of the panel to land on the dimmed area.
constexpr Vec2 ON_DIMMED_AREA{600, 500};

// Records the rows the menu reports, with the row's background colour at that moment.
class RecordingDelegate : public SettingViewDelegate {
public:
    // The colour is copied because the row may change it later. The pointers are there to be
    // compared and keep nothing alive.
    struct Report {
        SettingView* menu;
        SettingItemView* row;
        engine::Color3B background;
    };

    void didTouchItemViewInSettingView(SettingView* menu, SettingItemView* row) override;

    std::vector<Report> reports;
};

// Takes the first colour layer found at or under the row. The static_cast holds because the
// predicate has already tested the type, and a row without such a layer gives null.
engine::LayerColor* backgroundOf(engine::Node* row) {
    return static_cast<engine::LayerColor*>(row->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::LayerColor*>(node) != nullptr; }));
}

// A null row is recorded with a default colour, so that a wrong report shows up as a failed
// comparison and not as a crash.
void RecordingDelegate::didTouchItemViewInSettingView(SettingView* menu, SettingItemView* row) {
    reports.push_back({menu, row, row ? backgroundOf(row)->getColor() : engine::Color3B()});
}

// A running scene in the app's first state with the shipped assets and English texts, settings
// in a folder of the test's own, a Java side that names and numbers the app, and the settings rows
// of the build defaults. Behind the menu a catcher counts the touches that nothing swallowed.
class SettingViewTest : public testing::Test {
protected:
    void SetUp() override {
        // A static value that outlasts a test, so it is set here for a layout without a banner.
        NativeUtils::bannerHeight = 0;
        // The answers are in place before addMenu() below, because the menu shows them in its
        // texts.
        javaSide.setAnswer("getAppName", TO_TEXT, std::string("Phone Checker"));
        javaSide.setAnswer("getAppVersion", TO_TEXT, std::string("2.5"));
        javaSide.setAnswer("getAppBuild", TO_TEXT, std::string("17"));
        LanguageManager::preload();
        // A copy of the shared list. Some tests erase or insert rows in the original, and
        // TearDown() puts this copy back.
        defaultRows = SettingManager::getInstance()->settingObjects;

        scene = engine::Scene::create();
        ASSERT_NE(scene, nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(scene);
        step(0);
        // Order -1 puts the catcher behind the menu. Its listener claims whatever reaches it, so
        // touchesBelow stays 0 as long as the menu takes the touches.
        engine::Node* catcher = engine::Node::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        scene->addChild(catcher, -1);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);

        ASSERT_TRUE(addMenu(PANEL));
    }
    void TearDown() override {
        // Runs while the delegate, which the menu points to, still exists as a member of the
        // fixture.
        environment.reset();
        SettingManager::getInstance()->settingObjects = defaultRows;
    }

    // Puts a menu with that panel on the scene in place of the fixture's.
    bool addMenu(engine::Size panelSize) {
        // Null on the first call, from SetUp().
        if (menu) {
            menu->removeFromParent();
        }
        menu = SettingView::create(panelSize, SCALE);
        if (!menu) {
            return false;
        }
        menu->setDelegate(&delegate);
        scene->addChild(menu);
        table = static_cast<engine::ui::TableView*>(menu->findNode([](engine::Node* node) {
            return dynamic_cast<engine::ui::TableView*>(node) != nullptr;
        }));
        return table != nullptr;
    }

    // Shows the menu and lets it slide in all the way.
    void open() {
        menu->show();
        // One step covers the whole slide. The step of zero length after it adds no time.
        step(SLIDE_SECONDS);
        step(0);
    }

    // Sends a single phase, which lets a test look at a row between press and release. All phases
    // share one id, so they belong to the same finger.
    static void touch(engine::TouchPhase phase, Vec2 point) {
        engine::Director::getInstance()->getEventDispatcher()->injectTouch(phase, TOUCH_ID, point);
    }

    // The rows the table shows now, from the top down.
    std::vector<SettingItemView*> shownRows() const {
        std::vector<SettingItemView*> rows;
        for (engine::Node* node : table->getContainer()->getChildren()) {
            if (auto* row = dynamic_cast<SettingItemView*>(node); row && row->isVisible()) {
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end(), [](SettingItemView* a, SettingItemView* b) {
            return a->getPositionY() > b->getPositionY();
        });
        return rows;
    }

    // The row's grey background in world points.
    static Rect worldBackground(SettingItemView* row) {
        const engine::LayerColor* background = backgroundOf(row);
        return Rect(background->convertToWorldSpace(Vec2()), background->getContentSize());
    }
    static Vec2 centreOf(const Rect& rect) { return {rect.getMidX(), rect.getMidY()}; }

    static std::string titleOf(SettingItemView* row) {
        const auto* label = static_cast<engine::Label*>(row->findNode(
            [](engine::Node* node) { return dynamic_cast<engine::Label*>(node) != nullptr; }));
        // A row without a label gives an empty title, which no expected list contains.
        return label ? label->getString() : "";
    }

    static int soundStatus() {
        return engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY);
    }

    // Relies on the table being a direct child of the panel.
    engine::LayerColor* panel() const {
        return static_cast<engine::LayerColor*>(table->getParent());
    }
    // Relies on the dimmed layer being the menu's first child, behind the panel.
    engine::LayerColor* dimLayer() const {
        return static_cast<engine::LayerColor*>(menu->getChildren().front());
    }

    // Declared first because members are built in order: javaSide below binds to it.
    test::AppTestEnvironment environment{VISIBLE};
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    engine::RefVector<SettingObject> defaultRows;
    engine::Scene* scene = nullptr;
    SettingView* menu = nullptr;
    engine::ui::TableView* table = nullptr;
    RecordingDelegate delegate;
    int touchesBelow = 0;
};

TEST_F(SettingViewTest, ListsTheDefaultRowsFromTheTopUnderTheAppsNameAndVersion) {
    open();
    const std::vector<SettingItemView*> rows = shownRows();
    std::vector<std::string> titles;
    for (SettingItemView* row : rows) {
        titles.push_back(titleOf(row));
        const auto* icon = static_cast<engine::Sprite*>(row->findNode(
            [](engine::Node* node) { return dynamic_cast<engine::Sprite*>(node) != nullptr; }));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible()) << titles.back() << ": its icon is shipped";
        // The texture path is a full one, so the row's relative icon path is searched for within
        // it.
        EXPECT_NE(icon->getTexturePath().find(row->getSettingObject()->iconPath),
                  std::string::npos);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Language", "Share this app", "Rate this app",
                                        "Privacy policy", "Device information", "Result history"}));
    for (size_t index = 0; index < rows.size(); ++index) {
        // Indexes count from the top row, whatever order the table keeps its cells in.
        EXPECT_EQ(rows[index]->itemIndex, static_cast<int>(index));
    }

    const auto hasText = [this](const std::string& text) {
        return menu->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }) != nullptr;
    };
    EXPECT_TRUE(hasText("Phone Checker"));
    // The version "2.5" and the build "17" are joined with a dot.
    EXPECT_TRUE(hasText("Version: 2.5.17"));
}

TEST_F(SettingViewTest, RowsAre78HighWithATwoUnitLineBetweenThemBelowTheRule) {
    open();
    const std::vector<SettingItemView*> rows = shownRows();
    ASSERT_EQ(rows.size(), 6u);
    // The panel spans the screen's height; the table fills it from 24 above its lower edge to
    // 24 below the rule at 158 from its top.
    const Rect tableArea(table->convertToWorldSpace(Vec2()), table->getViewSize());
    // The height is 930, so the table reaches from 24 up to 954.
    EXPECT_EQ(tableArea, Rect(0, 24, 400, 1136 - 158 - 2 * 24));
    // Walks down from the table's top: the first row covers 876 to 954, the line takes 2, and the
    // second row covers 796 to 874.
    float expectedTop = tableArea.getMaxY();
    for (SettingItemView* row : rows) {
        SCOPED_TRACE(titleOf(row));
        EXPECT_EQ(worldBackground(row), Rect(0, expectedTop - 78, 400, 78));
        expectedTop -= 78 + 2;
    }
}

TEST_F(SettingViewTest, FiveRowsShowInTheOrderOfTheSettings) {
    // Works on a copy and then assigns it. The menu is already on the scene with six rows, so it
    // needs loadInterface() to see the shorter list.
    engine::RefVector<SettingObject> five = defaultRows;
    five.erase(five.size() - 1);
    SettingManager::getInstance()->settingObjects = five;
    menu->loadInterface();
    open();
    std::vector<std::string> titles;
    for (SettingItemView* row : shownRows()) {
        titles.push_back(titleOf(row));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Language", "Share this app", "Rate this app",
                                                "Privacy policy", "Device information"}));
}

TEST_F(SettingViewTest, EveryEntryIntoTheSceneTakesTheRowsAfresh) {
    // Keeps the menu alive while it has no parent.
    engine::RefPtr<SettingView> held(menu);
    menu->removeFromParent();
    // No loadInterface() call follows: entering the scene has to be enough to pick up the change.
    SettingManager::getInstance()->settingObjects.erase(0);
    scene->addChild(menu);
    open();
    const std::vector<SettingItemView*> rows = shownRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(titleOf(rows.front()), "Share this app");
}

TEST_F(SettingViewTest, ATapOnARowReportsThatRowAfterTheClickAndTheUnhighlight) {
    open();
    const std::vector<SettingItemView*> rows = shownRows();
    ASSERT_EQ(soundStatus(), 0);
    for (SettingItemView* row : rows) {
        SCOPED_TRACE(titleOf(row));
        // Cleared for each row, so that exactly one report is expected per tap.
        delegate.reports.clear();
        tap(centreOf(worldBackground(row)));
        ASSERT_EQ(delegate.reports.size(), 1u);
        EXPECT_EQ(delegate.reports[0].menu, menu);
        EXPECT_EQ(delegate.reports[0].row, row);
        EXPECT_EQ(delegate.reports[0].background, ROW_COLOR) << "unhighlighted first";
        EXPECT_EQ(soundStatus(), SOUND_ON) << "the click came first";
    }
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(menu->isVisible()) << "the menu stays open";
}

TEST_F(SettingViewTest, ARowIsHighlightedWhileHeldAndNotReportedWhenDragged) {
    open();
    SettingItemView* row = shownRows()[1];
    const Vec2 centre = centreOf(worldBackground(row));
    touch(engine::TouchPhase::BEGAN, centre);
    EXPECT_EQ(backgroundOf(row)->getColor(), HIGHLIGHTED_ROW_COLOR);
    // The row's edge is 39 from its centre, so 60 carries the finger out of the row. The release
    // at the same point must not report a neighbour either.
    touch(engine::TouchPhase::MOVED, centre + Vec2(0, 60));
    EXPECT_EQ(backgroundOf(row)->getColor(), ROW_COLOR) << "a drag is no tap";
    touch(engine::TouchPhase::ENDED, centre + Vec2(0, 60));
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(SettingViewTest, TapsBesideTheRowsDoNothingAndKeepTheMenuOpen) {
    open();
    const std::vector<SettingItemView*> rows = shownRows();
    const Rect second = worldBackground(rows[1]);
    struct Case {
        Vec2 point;
        const char* reason;
    };
    const Case cases[] = {
        {{second.getMidX(), second.getMaxY() + 1}, "the line between two rows"},
        {{200, 1100}, "the panel's logo band"},
        {{200, 10}, "the panel below the table"},
        {{200, 300}, "the table below its last row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        tap(c.point);
        // Gives a slide-out started by mistake the time to finish, so that the checks below would
        // notice it.
        step(SLIDE_SECONDS);
        EXPECT_TRUE(delegate.reports.empty());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(panel()->getPositionX(), 0);
        EXPECT_EQ(touchesBelow, 0) << "the panel takes its taps";
    }
    EXPECT_EQ(soundStatus(), 0) << "and plays no click";
}

TEST_F(SettingViewTest, WithoutADelegateARowTapOnlyClicks) {
    // Taken away before the tap: the click must not depend on anyone listening.
    menu->setDelegate(nullptr);
    EXPECT_EQ(menu->getDelegate(), nullptr);
    open();
    tap(centreOf(worldBackground(shownRows()[0])));
    EXPECT_EQ(soundStatus(), SOUND_ON);
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(SettingViewTest, ShowDimsAndSlidesThePanelInOverAFifteenthOfASecond) {
    EXPECT_FALSE(menu->isVisible()) << "hidden after creation";
    EXPECT_EQ(panel()->getPositionX(), -PANEL.width);
    menu->show();
    EXPECT_TRUE(menu->isVisible());
    step(SLIDE_SECONDS / 2);
    // Halfway in time is halfway in place, -200, as the slide runs at an even speed.
    EXPECT_NEAR(panel()->getPositionX(), -PANEL.width / 2, 0.5f);
    // Whole-number division gives 63, and the tolerance of 1 also admits 64.
    EXPECT_NEAR(dimLayer()->getOpacity(), 127 / 2, 1);
    step(SLIDE_SECONDS / 2);
    EXPECT_EQ(panel()->getPositionX(), 0);
    EXPECT_EQ(dimLayer()->getOpacity(), 127);
    EXPECT_EQ(panel()->getPositionY(), 0) << "centred in the visible height";

    // Showing an open menu changes nothing.
    menu->show();
    // Half a slide is the telling moment: a slide started over would have the panel near -200
    // here.
    step(SLIDE_SECONDS / 2);
    EXPECT_EQ(panel()->getPositionX(), 0);
    EXPECT_EQ(dimLayer()->getOpacity(), 127);
}

TEST_F(SettingViewTest, HideSlidesThePanelOutAndHidesTheMenuWhenItIsGone) {
    open();
    menu->hide();
    step(SLIDE_SECONDS / 2);
    // The menu has to stay visible until the panel is gone, or the slide-out would not be seen.
    EXPECT_TRUE(menu->isVisible()) << "still closing";
    EXPECT_NEAR(panel()->getPositionX(), -PANEL.width / 2, 0.5f);
    EXPECT_NEAR(dimLayer()->getOpacity(), 127 / 2, 1);
    step(SLIDE_SECONDS / 2);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(panel()->getPositionX(), -PANEL.width);

    // Hiding a hidden menu changes nothing either.
    menu->hide();
    step(SLIDE_SECONDS);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(panel()->getPositionX(), -PANEL.width);
}

TEST_F(SettingViewTest, ShowWhileClosingLeavesTheMenuClosed) {
    open();
    menu->hide();
    // A third of the slide has passed, so the panel is still partly on the screen when show() is
    // called.
    step(SLIDE_SECONDS / 3);
    menu->show();
    // Long enough for the rest of the closing and also for a whole opening, so a show() that had
    // been obeyed or queued would be visible now.
    step(SLIDE_SECONDS);
    step(0);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(panel()->getPositionX(), -PANEL.width);
}

TEST_F(SettingViewTest, HideWhileClosingDoesNotOpenThePanelAgain) {
    open();
    menu->hide();
    step(SLIDE_SECONDS / 2);
    // Taken just before the second call. A slide-out started over would begin from x 0 again.
    const float halfway = panel()->getPositionX();
    menu->hide();
    EXPECT_EQ(panel()->getPositionX(), halfway) << "no jump back to the open place";
    // Exactly the time left of the first slide. A restarted one would still be halfway and the
    // menu visible.
    step(SLIDE_SECONDS / 2);
    EXPECT_FALSE(menu->isVisible()) << "closed when the first hide said";
    EXPECT_EQ(panel()->getPositionX(), -PANEL.width);
}

TEST_F(SettingViewTest, ATapOnTheDimmedAreaClosesTheMenuThenCallsBack) {
    open();
    int dismissals = 0;
    // Runs inside the tap below, so its checks see the state at the moment of the call: clicked,
    // sliding, not yet hidden.
    menu->callbackDismiss = [&] {
        ++dismissals;
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(soundStatus(), SOUND_ON);
        EXPECT_GT(panel()->getNumberOfRunningActions(), 0u) << "the slide-out has started";
    };
    tap(ON_DIMMED_AREA);
    EXPECT_EQ(dismissals, 1);
    // While the menu is open, the dimmed area keeps the tap from the screen behind it.
    EXPECT_EQ(touchesBelow, 0);
    step(SLIDE_SECONDS);
    step(0);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(delegate.reports.empty());

    // Closed, the menu lets touches through to the screen.
    tap(ON_DIMMED_AREA);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(SettingViewTest, ARowsPositionFollowsTheScrolledTable) {
    // A panel short enough that the table shows only some of the rows.
    ASSERT_TRUE(addMenu({400, 500}));
    open();
    // Without a row there is no place to give, and the answer is the zero point.
    EXPECT_EQ(menu->getRowPosition(nullptr), Vec2());
    for (const float scrolled : {0.0f, 100.0f}) {
        SCOPED_TRACE(scrolled);
        const Vec2 offset = table->getContentOffset();
        // The first pass adds nothing and the second moves the content by 100 from there. The rows
        // are fetched after the move, as scrolling can change which ones are shown.
        table->setContentOffset(offset + Vec2(0, scrolled));
        for (SettingItemView* row : shownRows()) {
            SCOPED_TRACE(titleOf(row));
            // The returned place is in the panel's space. Converted from there, it has to meet the
            // row's own origin, converted from the row.
            EXPECT_EQ(panel()->convertToWorldSpace(menu->getRowPosition(row)),
                      row->convertToWorldSpace(Vec2()));
        }
    }
}

TEST_F(SettingViewTest, OtherTablesGetNothing) {
    // The menu is asked directly as a data source, so this table needs none of its own.
    engine::ui::TableView* other = engine::ui::TableView::create(nullptr, {100, 100});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(menu->numberOfCellsInTableView(other), 0);
    EXPECT_EQ(menu->tableCellSizeForIndex(other, 0), engine::Size());
    EXPECT_EQ(menu->tableCellAtIndex(other, 0), nullptr);
    // The same question about its own table still counts the six default rows, which shows that
    // the table passed in decides.
    EXPECT_EQ(menu->numberOfCellsInTableView(table), 6);
}

TEST_F(SettingViewTest, ARowWithoutAnIconKeepsItsTitle) {
    engine::RefPtr<SettingObject> iconless(SettingObject::create(SETTING_TYPE_LANGUAGE));
    // create() hands over one reference and the RefPtr takes another. Giving the first back leaves
    // the RefPtr as the owner.
    iconless->release();
    iconless->iconPath = "images/icos/no_such_icon.png";
    // Put at the front so that the first shown row is the one to look at. The default Language row
    // moves to second place.
    SettingManager::getInstance()->settingObjects.insert(0, iconless.get());
    menu->loadInterface();
    open();
    SettingItemView* row = shownRows().front();
    EXPECT_EQ(row->getSettingObject(), iconless.get());
    const auto* icon = static_cast<engine::Sprite*>(row->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::Sprite*>(node) != nullptr; }));
    ASSERT_NE(icon, nullptr);
    // The sprite stays in the row and is hidden, so the node is still found.
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(titleOf(row), "Language");
}

TEST_F(SettingViewTest, TheRowsOutsideTheDefaultListHaveTheirIconsToo) {
    for (const ENUM_SETTING_TYPE type :
         {SETTING_TYPE_ABOUT, SETTING_TYPE_SHOP_MAP, SETTING_TYPE_GET_UDID}) {
        engine::RefPtr<SettingObject> row(SettingObject::create(type));
        row->release();
        SCOPED_TRACE(row->key);
        // The row view is tested alone, outside menu and scene, because the default list has no
        // rows of these types.
        SettingItemView* view = SettingItemView::create({400, 78}, SCALE);
        ASSERT_NE(view, nullptr);
        view->setSettingObject(row.get());
        const auto* icon = static_cast<engine::Sprite*>(view->findNode(
            [](engine::Node* node) { return dynamic_cast<engine::Sprite*>(node) != nullptr; }));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
    }
}

}  // namespace
