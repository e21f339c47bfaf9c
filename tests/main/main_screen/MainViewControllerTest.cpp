/*
 * Launches the app on a simulated phone and checks the main screen: how it waits for and loads a
 * request list, spreads it over its tables, and answers taps on tiles, settings rows and the top
 * bar. A test prepares the settings, phone profile or shared file that the launch is to find,
 * launches, steps the simulated clock, and then reads the screen's fields, the current screen and
 * the logged Java calls. Scene changes take effect on a step, so tests step the clock before they
 * look at the next screen. The layout cases need no launch and compare measured sizes with figures
 * worked out by hand.
 */
#include "main/MainViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/LanguageManager.h"
#include "core/SettingObject.h"
#include "main/LanguageViewController.h"
#include "results/DeviceInfoViewController.h"
#include "results/HistoryViewController.h"
#include "tests/main/main_screen/MainScreenFixture.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/DeviceCheckRowView.h"
#include "widgets/SettingItemView.h"
#include "widgets/SettingView.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyPopup.h"

namespace {

using Keys = std::vector<std::string>;

class MainViewControllerTest : public MainScreenFixture {};

TEST_F(MainViewControllerTest, ShowsTheDashboardOfTheStationsRequestInExternalMode) {
    // The list ends in a semicolon and a line break, and that tail must not turn up as a fourth
    // key below.
    writeShared("testList.txt", "proximity;volumeup;volumedown;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);

    EXPECT_TRUE(main->isDeviceChecksLoaded);
    EXPECT_EQ(keysOf(main->dashboardChecks), (Keys{"proximity", "volumeup", "volumedown"}));
    EXPECT_TRUE(main->contentLayer->isVisible());
    EXPECT_TRUE(main->autoTestBarLayer->isVisible());
    EXPECT_FALSE(main->activityIndicator->isVisible());
    EXPECT_EQ(main->autoTestLabel->getString(), LanguageManager::getTranslation("start"));
    EXPECT_FALSE(main->percentLabel->isVisible());
    // The station's status file waits for the test's start.
    EXPECT_FALSE(isInShared("status.txt"));
}

TEST_F(MainViewControllerTest, ShowsTheAssetsListOutsideExternalMode) {
    // Has to precede the launch, which picks the source of the list; the fixture's SetUp turned
    // external mode on.
    settings->isExternalModeEnabled = false;
    // A decoy: if the shared file were still read, the first key would be proximity and not gps.
    writeShared("testList.txt", "proximity;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);

    ASSERT_FALSE(main->dashboardChecks.empty());
    EXPECT_EQ(main->dashboardChecks.front()->key, "gps");
    EXPECT_EQ(settings->requestMode, 2);
}

TEST_F(MainViewControllerTest, WaitsForTheListAndAsksForTheReadPermission) {
    phone->getProfile().isReadFilePermissionEnabled = false;
    // No list has been written yet and reading is forbidden, so the screen comes up in its waiting
    // state, with the indicator in place of the content.
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isDeviceChecksLoaded);
    EXPECT_TRUE(main->activityIndicator->isVisible());
    EXPECT_FALSE(main->contentLayer->isVisible());
    // Drops the calls logged during the launch, so the count below covers the next two seconds
    // alone.
    log->take();

    test::runFor(2.0f);
    // Two seconds of waiting bring exactly two requests for the permission. takeCalls empties the
    // whole log, not just the entries it returns, so each later look starts from here.
    EXPECT_EQ(takeCalls("enableReadFilePermission").size(), 2u);

    // The permission alone does not end the wait, because the list file is still absent.
    phone->getProfile().isReadFilePermissionEnabled = true;
    test::runFor(1.0f);
    EXPECT_FALSE(main->isDeviceChecksLoaded);
    // The list wait does not arm the proximity start over an empty list.
    EXPECT_TRUE(takeCalls("setProximityDetector").empty());

    writeShared("testList.txt", "volumeup;\n");
    test::runFor(1.0f);
    EXPECT_TRUE(main->isDeviceChecksLoaded);
    EXPECT_EQ(keysOf(main->dashboardChecks), (Keys{"volumeup"}));
    EXPECT_FALSE(main->activityIndicator->isVisible());
    // No further retries once the list is there.
    log->take();
    // Three seconds would hold several more requests at the rate seen above, so an empty result
    // shows that the retrying has stopped.
    test::runFor(3.0f);
    EXPECT_TRUE(takeCalls("enableReadFilePermission").empty());
}

TEST_F(MainViewControllerTest, ReplacesItselfOnceWhenTheRequestChangesTheAds) {
    settings->isAdsShown = true;
    // The request switches off the ads that the line above switched on. This change is what makes
    // the screen replace itself.
    writeShared("request.json", R"({"ads": "0", "portindex": "7",
        "requests": [{"headerKey": "proximity", "functionDescription": "proximity"}]})");
    MainViewController* first = launch();
    ASSERT_NE(first, nullptr);
    // Keeps the first screen alive past its replacement. Otherwise its memory could be reused for
    // the second one, and comparing the two pointers would prove nothing.
    engine::RefPtr<MainViewController> held(first);
    test::step(0);
    MainViewController* second = getMainScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isDeviceChecksLoaded);
    // The second screen starts with the ads setting already in line with the request, so a further
    // step must not replace it again.
    test::step(0);
    EXPECT_EQ(getMainScreen(), second);
    // The station's port-index text shows as the watermark.
    EXPECT_EQ(second->watermarkLabel->getString(), "7");
}

TEST_F(MainViewControllerTest, DropsTheFirstAndLastEntriesAndUnsupportedChecks) {
    // Makes proximity a known but unsupported check, whereas nosuchcheck in the list is a key that
    // matches no check. Both are left out, and the remaining two keep their order.
    phone->getProfile().isProximityNotSupported = true;
    writeShared("testList.txt", "proximity;volumeup;nosuchcheck;volumedown;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(keysOf(main->dashboardChecks), (Keys{"volumeup", "volumedown"}));

    // With "showall" the unsupported check stays and tells why it cannot be opened.
    writeShared("testList.txt", "main:showall;proximity;volumeup;\n");
    // Reads the rewritten file on the screen that is already running, without a second launch.
    main->refreshAutoTest();
    ASSERT_EQ(keysOf(main->dashboardChecks), (Keys{"proximity", "volumeup"}));
    // Two checks fill a single row, so cell 0 is that row whichever end the table counts from.
    auto* row = static_cast<DeviceCheckRowView*>(main->upperTableView->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    DeviceCheckItemView* tile = row->getDeviceCheckItemView(0);
    // Calls the touch handler directly with the position of the first tile, which is the
    // unsupported proximity check. The popup must appear and no single check may begin.
    main->tableCellTouched(main->upperTableView, row, tile->getPosition());
    EXPECT_TRUE(ZyPopup::getInstance()->isShowing);
    EXPECT_FALSE(dataManager->isSingleCheck);
}

// The dashboard shows the check list without its first and last entries. In a list of one they are
// the same entry, which may be removed only once; a second removal would act on an empty list.
TEST_F(MainViewControllerTest, OneEntryListLosesItOnce) {
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    engine::RefVector<DeviceCheckObject> one;
    test::addCheck(one, DEVICE_CHECK_VOLUME_UP);
    dataManager->setDeviceChecks(one);
    main->loadInterface();
    EXPECT_TRUE(main->dashboardChecks.empty());
    // An empty dashboard has no check left to run, yet it must not count as a finished test.
    EXPECT_FALSE(main->isAutoTestFinished);
}

// The layout formulas at two screen sizes, in both layouts.
struct LayoutCase {
    const char* name;
    engine::Size screen;
    bool isMiddleBar;
    int columns;
    // One value serves for the gaps across and down.
    float gap;
    float upperHeight;
    // Zero in the bottom-bar layout, where the upper table takes all the height left between the
    // bars.
    float lowerHeight;
    // Rows the lower table has beyond those of the upper one.
    int extraRows;
    // What is added to the upper table's vertical content offset to get the lower table's.
    float offsetDelta;
};

class MainLayoutTest : public MainScreenFixture,
                       public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MainLayoutTest, FollowsTheFormulas) {
    const LayoutCase& c = GetParam();
    // measureLayout takes no arguments and works from the current screen size and settings, so
    // both must be set before the call.
    setScreenSize(c.screen);
    settings->isMiddleBarLayout = c.isMiddleBar;
    const MainViewController::Layout layout = MainViewController::measureLayout();
    EXPECT_EQ(layout.columnCount, c.columns);
    EXPECT_NEAR(layout.tileSpacing.width, c.gap, 0.01f);
    EXPECT_NEAR(layout.tileSpacing.height, c.gap, 0.01f);
    // In the PhoneBottomBar case this is 1920 - 148.5 - 249.75 = 1521.75, the bottom bar being 148
    // x 1.6875 = 249.75.
    EXPECT_NEAR(layout.upperTableSize.height, c.upperHeight, 0.01f);
    EXPECT_NEAR(layout.lowerTableSize.height, c.lowerHeight, 0.01f);
    EXPECT_EQ(layout.extraRowCount, c.extraRows);
    EXPECT_NEAR(layout.tableOffsetDelta.y, c.offsetDelta, 0.01f);
}

// 640 x 1136 at scale 1: 3 tiles of 206 and gaps of (640 - 618) / 4 = 5.5; the top bar is 88.
// Middle bar: the upper table is 5.5 + 2 x 237.5 = 480.5, the lower one
// 1136 - 88 - 480.5 - 80 = 487.5, so one extra row and a delta of 487.5 - 480.5 + 5.5 - 232.
// Bottom bar: 1136 - 88 - 148.
// 1080 x 1920: scale min(1.6875, 1.6901) = 1.6875; tiles of 347.625, 3 columns, gaps of
// (1080 - 1042.875) / 4 = 9.28125; rows of 391.5 + 9.28125; the top bar 148.5, the middle bar
// 135; the upper table 9.28125 + 2 x 400.78125 = 810.84375; the lower one
// 1920 - 148.5 - 810.84375 - 135 = 825.65625: one extra row, a delta of
// 825.65625 - 810.84375 + 9.28125 - 391.5.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BothLayoutsAtTwoSizes, MainLayoutTest,
    ::testing::Values(
        LayoutCase{"DesignFrameMiddleBar", {640, 1136}, true, 3, 5.5f, 480.5f, 487.5f, 1,
                   487.5f - 480.5f + 5.5f - 232},
        LayoutCase{"DesignFrameBottomBar", {640, 1136}, false, 3, 5.5f, 900, 0, 0, 0},
        LayoutCase{"PhoneMiddleBar", {1080, 1920}, true, 3, 9.28125f, 810.84375f, 825.65625f, 1,
                   825.65625f - 810.84375f + 9.28125f - 391.5f},
        LayoutCase{"PhoneBottomBar", {1080, 1920}, false, 3, 9.28125f, 1920 - 148.5f - 249.75f,
                   0, 0, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& layoutCase) {
        // The name becomes part of the test's name, so it must be unique within the suite and made
        // of letters and digits only.
        return std::string(layoutCase.param.name);
    });
// clang-format on

TEST_F(MainViewControllerTest, MapsSevenEntriesOntoTheTables) {
    // The size of the DesignFrameMiddleBar case: scale 1, three columns, gaps of 5.5 and tiles 232
    // high.
    setScreenSize({640, 1136});
    writeShared("testList.txt",
                "proximity;volumeup;volumedown;motion;accelerometer;compass;barometer;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->dashboardChecks.size(), 7u);
    engine::ui::TableView* upper = main->upperTableView;
    engine::ui::TableView* lower = main->lowerTableView;
    ASSERT_NE(lower, nullptr);

    // Seven entries in three columns need three rows, the last one holding a single tile.
    EXPECT_EQ(main->numberOfCellsInTableView(upper), 3);
    EXPECT_EQ(main->numberOfCellsInTableView(lower), 3 + main->layout.extraRowCount);
    const float gap = main->layout.tileSpacing.height;
    // Cells count from the bottom, so index 2 is the top row. It carries a second gap above its
    // tiles: 232 + 2 x 5.5 = 243, against 237.5 for the others.
    EXPECT_FLOAT_EQ(main->tableCellSizeForIndex(upper, 2).height, 232 + 2 * gap);
    EXPECT_FLOAT_EQ(main->tableCellSizeForIndex(upper, 1).height, 232 + gap);
    EXPECT_FLOAT_EQ(main->tableCellSizeForIndex(lower, 3).height, 232 + gap);

    // The upper table's top cell shows the first row; its bottom cell the last entry alone.
    const auto shownKeys = [main](engine::ui::TableView* table, ssize_t cell) {
        // Asks the data source for the cell instead of the table, so rows that are out of view can
        // be checked too.
        auto* row = static_cast<DeviceCheckRowView*>(main->tableCellAtIndex(table, cell));
        Keys keys;
        for (int column = 0; column < 3; ++column) {
            DeviceCheckItemView* tile = row->getDeviceCheckItemView(column);
            // A hidden tile is written as a dash, so an unfilled column differs from a missing
            // one.
            keys.push_back(tile->isVisible() ? tile->getDeviceCheckObject()->key : "-");
        }
        return keys;
    };
    EXPECT_EQ(shownKeys(upper, 2), (Keys{"proximity", "volumeup", "volumedown"}));
    EXPECT_EQ(shownKeys(upper, 0), (Keys{"barometer", "-", "-"}));
    // The lower table goes on with the third row at its top.
    EXPECT_EQ(shownKeys(lower, 3), (Keys{"barometer", "-", "-"}));
    // One cell further down there are no entries left. This is the extra row, whose tiles are all
    // hidden.
    EXPECT_EQ(shownKeys(lower, 2), (Keys{"-", "-", "-"}));
    // Other tables get nothing.
    EXPECT_EQ(main->numberOfCellsInTableView(nullptr), 0);
    EXPECT_EQ(main->tableCellAtIndex(nullptr, 0), nullptr);
}

TEST_F(MainViewControllerTest, TheTwoTablesScrollTogether) {
    setScreenSize({640, 1136});
    writeShared("testList.txt",
                "proximity;volumeup;volumedown;motion;accelerometer;compass;barometer;light;"
                "placedown;home;power;charge;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // Here the delta is 487.5 - 480.5 + 5.5 - 232 = -219.5, so an upper offset of -100 puts the
    // lower table at -319.5. Twelve entries make four rows, more than the upper table can show at
    // once.
    const engine::Vec2 delta = main->layout.tableOffsetDelta;

    main->upperTableView->setContentOffset(engine::Vec2(0, -100));
    EXPECT_FLOAT_EQ(main->lowerTableView->getContentOffset().y,
                    main->upperTableView->getContentOffset().y + delta.y);
    main->lowerTableView->setContentOffset(engine::Vec2(0, -200));
    EXPECT_FLOAT_EQ(main->upperTableView->getContentOffset().y,
                    main->lowerTableView->getContentOffset().y - delta.y);
}

TEST_F(MainViewControllerTest, TileTapRunsOneCheckAndComesBack) {
    writeShared("testList.txt", "volumeup;proximity;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // Long enough for the proximity start to be armed, so that the tap below has a detector to
    // switch off.
    test::runFor(1.5f);
    log->take();

    auto* row = static_cast<DeviceCheckRowView*>(main->upperTableView->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    DeviceCheckItemView* tile = row->getDeviceCheckItemView(1);
    ASSERT_EQ(tile->getDeviceCheckObject()->key, "proximity");
    test::tapNode(tile);
    EXPECT_TRUE(dataManager->isSingleCheck);
    EXPECT_EQ(takeCalls("setProximityDetector").front(), "java setProximityDetector(false)");
    // The check's screen becomes current only on the next step.
    test::step(0);
    EXPECT_EQ(getScreenCheckKey(), "proximity");

    jni::didProximitySensor(true);
    test::runFor(0.5f);
    // The very same main screen must return, since the result is then read from its own list of
    // checks.
    ASSERT_EQ(getMainScreen(), main);
    EXPECT_FALSE(dataManager->isSingleCheck);
    EXPECT_EQ(main->dashboardChecks[1]->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_FALSE(takeCalls("setSystemVolumeToOriginal").empty());
    EXPECT_FALSE(dataManager->isAutoTestRunning);
}

TEST_F(MainViewControllerTest, SettingsRowsOpenWhatTheyName) {
    writeShared("testList.txt", "volumeup;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->settingView, nullptr);
    const auto touchRow = [&](ENUM_SETTING_TYPE type, const std::string& link) {
        SettingObject* setting = SettingObject::create(type);
        setting->link = link;
        SettingItemView* row = SettingItemView::create(engine::Size(400, 80), engine::Size(1, 1));
        row->setSettingObject(setting);
        // Gives up the test's own reference once the row has the setting.
        setting->release();
        main->didTouchItemViewInSettingView(main->settingView, row);
    };
    // A null view or row does nothing.
    main->didTouchItemViewInSettingView(nullptr, nullptr);
    log->take();
    touchRow(SETTING_TYPE_POLICY, "https://policy.example/privacy-policy");
    touchRow(SETTING_TYPE_RATING, "https://store.example/app");
    touchRow(SETTING_TYPE_SHARING, "https://store.example/app");
    touchRow(SETTING_TYPE_SHARING, "");
    // Of the four touches only the policy row opens the browser; the rating row and both sharing
    // rows must leave no such call, with or without a link.
    EXPECT_EQ(takeCalls("openWebBrowser"),
              (Keys{"java openWebBrowser(\"https://policy.example/privacy-policy\")"}));

    touchRow(SETTING_TYPE_DEVICE_INFO, "");
    test::step(0);
    EXPECT_NE(dynamic_cast<DeviceInfoViewController*>(BaseViewController::getCurrentScreen()),
              nullptr);
    // Device info lies on top of the main screen, so popping it brings back the screen that the
    // next touch uses.
    director->popScene();
    test::step(0);

    touchRow(SETTING_TYPE_RESULT_HISTORY, "");
    test::step(0);
    EXPECT_NE(dynamic_cast<HistoryViewController*>(BaseViewController::getCurrentScreen()),
              nullptr);
    director->popScene();
    test::step(0);

    touchRow(SETTING_TYPE_LANGUAGE, "");
    test::step(0);
    EXPECT_NE(dynamic_cast<LanguageViewController*>(BaseViewController::getCurrentScreen()),
              nullptr);
    // A count of one shows that the language screen replaced the main screen instead of covering
    // it. Nothing here holds the old screen, so main must not be used after this point.
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(MainViewControllerTest, MenuAndRefreshDoNothingButTheInterstitialWhileATestRuns) {
    writeShared("testList.txt", "volumeup;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    test::runFor(0.5f);
    // Switched on only now, so the launch and the start of the test still ran without ads.
    settings->isAdsShown = true;
    main->tapTopMenu();
    main->tapTopRefresh();
    EXPECT_FALSE(test::hasClicked());
    EXPECT_TRUE(dataManager->isAutoTestRunning);
    // The one requested check plus the first and last entries that the dashboard leaves out.
    EXPECT_EQ(keysOf(dataManager->getDeviceChecks()).size(), 3u);
}

}  // namespace
