/*
 * Tests the device information screen against a scripted Java side. Canned answers to the device
 * calls are set before a screen opens, pushScreen lays that screen over a plain scene, and the
 * helpers read its labels, ring drawings and table rows back from the node tree. The helpers go
 * through the stored screen pointer, so a successful pushScreen has to come first. Answers changed
 * later reach the display when the screen refreshes, either as time advances or by a direct
 * updateContentLayers call.
 */
#include "results/DeviceInfoViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/TableView.h"
#include "platform/engine/ui/TableViewCell.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/ScreenFixture.h"

namespace {

constexpr const char* TO_TEXT = "()Ljava/lang/String;";
constexpr const char* INT_BOOL_TO_TEXT = "(IZ)Ljava/lang/String;";
constexpr const char* INT_BOOL_BOOL_TO_TEXT = "(IZZ)Ljava/lang/String;";
using test::BACK_IMAGE;
using test::SHARE_IMAGE;
// The figures are JSON strings, not numbers. Their shares are 0.2 and 0.4, so the mean is 0.3: the
// text reads 30% and the filled part takes 216 of the 720 arc points.
constexpr const char* TWO_CORES =
    R"({"cpuInfos": [{"inUse": "0.2", "total": "1"}, {"inUse": "0.4", "total": "1"}]})";

// Nested deeper than a recursive parse or write could go on the stack.
const std::string DEEP_VALUE = std::string(200000, '[') + std::string(200000, ']');

// At 320 dots per inch a ring has two arc points per degree.
constexpr int ARC_POINTS = 720;

class DeviceInfoViewControllerTest : public ScreenFixture {
protected:
    // The answers have to be in place before a test opens a screen. These defaults give 1536 /
    // 4096 = 37.5%, shown as 38%, for memory and (64 - 16) / 64 = 75% for storage. The scene
    // registration is emptied too, so that a test which needs one sets its own.
    void SetUp() override {
        ScreenFixture::SetUp();
        javaSide.setAnswer("getDeviceName", TO_TEXT, std::string("Kestrel"));
        javaSide.setAnswer("getHardwareDescription", TO_TEXT, std::string("KS-200"));
        answerFigures(TWO_CORES, "1536 MB", "4096 MB", "16.00 GB", "64.00 GB");
        BaseViewController::registerDeviceInfoScene(nullptr);
    }
    // The registration does not belong to the fixture and would outlive the test, so it is emptied
    // again.
    void TearDown() override {
        BaseViewController::registerDeviceInfoScene(nullptr);
        ScreenFixture::TearDown();
    }

    // Memory is given as the part in use but storage as the part free, so the two pairs are not
    // interchangeable. The total capacity call takes a second boolean, hence its own signature.
    void answerFigures(const std::string& cpu, const std::string& memoryInUse,
                       const std::string& memoryTotal, const std::string& storageFree,
                       const std::string& storageTotal) {
        javaSide.setAnswer("getCPUInfos", TO_TEXT, cpu);
        javaSide.setAnswer("getInUseMemory", INT_BOOL_TO_TEXT, memoryInUse);
        javaSide.setAnswer("getTotalMemory", INT_BOOL_TO_TEXT, memoryTotal);
        javaSide.setAnswer("getAvailableCapacity", INT_BOOL_TO_TEXT, storageFree);
        javaSide.setAnswer("getTotalCapacity", INT_BOOL_BOOL_TO_TEXT, storageTotal);
    }

    // Runs a new screen over a plain scene, as the main screen pushes it.
    DeviceInfoViewController* pushScreen() {
        baseScene = engine::Scene::create();
        runScene(baseScene);
        engine::Scene* scene = DeviceInfoViewController::createScene();
        // A failed creation leaves the screen member as it was, so callers assert on the returned
        // pointer before using the helpers.
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(scene);
        step(0);
        screen = screenOf<DeviceInfoViewController>(scene);
        return screen;
    }

    // The ring's name label, by its translation key.
    engine::Label* graphName(const std::string& key) const {
        return findLabel(screen->contentLayer, LanguageManager::getTranslation(key));
    }

    // The percentage shown inside the ring: the nearest label under the name, at its x.
    std::string percentText(const std::string& key) const {
        engine::Label* name = graphName(key);
        engine::Label* percent = nullptr;
        // World y grows upwards, so the nearest label below the name has the greatest y that is
        // still less than the name's. With the name at 100 and labels at 60 and 20, 60 wins in
        // whatever order the children come. The x values are compared exactly, which relies on
        // both labels being given the same x.
        for (engine::Node* child : screen->contentLayer->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (name && label && label->getPositionX() == name->getPositionX() &&
                label->getPositionY() < name->getPositionY() &&
                (!percent || label->getPositionY() > percent->getPositionY())) {
                percent = label;
            }
        }
        return percent ? percent->getString() : "no percentage";
    }

    // The ring's drawing: the draw node whose centre lies at the name's x.
    const engine::DrawNode* graph(const std::string& key) const {
        engine::Label* name = graphName(key);
        for (engine::Node* child : screen->contentLayer->getChildren()) {
            auto* drawNode = dynamic_cast<engine::DrawNode*>(child);
            // The first point of a drawing's first shape serves as its centre, so empty drawings
            // must be skipped before front() is called. The tolerance absorbs float rounding
            // between that centre and the label's x.
            if (name && drawNode && !drawNode->getShapes().empty() &&
                std::abs(drawNode->getPoints(drawNode->getShapes().front()).front().x -
                         name->getPositionX()) < 0.01f) {
                return drawNode;
            }
        }
        return nullptr;
    }

    // The arc points of the ring's polygons in the colour; 0 when it has none in it.
    static int arcPoints(const engine::DrawNode* drawNode, engine::Color4B color) {
        const engine::Color4F fill(color);
        for (const engine::DrawNode::Shape& shape : drawNode->getShapes()) {
            // A part is a pie slice that starts and ends at the centre: the 30% part has 218
            // points, of which 216 lie on the arc. Alpha is left out of the comparison.
            if (shape.kind == engine::DrawNode::ShapeKind::POLYGON && shape.fillColor.r == fill.r &&
                shape.fillColor.g == fill.g && shape.fillColor.b == fill.b) {
                // Less the centre at either end.
                return static_cast<int>(shape.pointCount) - 2;
            }
        }
        return 0;
    }

    engine::ui::TableView* table() const {
        return static_cast<engine::ui::TableView*>(screen->findNode([](engine::Node* node) {
            return dynamic_cast<engine::ui::TableView*>(node) != nullptr;
        }));
    }

    // The row texts in view, top row first.
    std::vector<std::string> rowTexts() const {
        engine::ui::TableView* rows = table();
        std::vector<std::string> texts;
        // The walk runs from the highest index down because the top row has the last index. A row
        // without a cell and a hidden cell are both left out, so the result holds the rows on
        // display, which may be fewer than the data source counts.
        const ssize_t count = rows->getDataSource()->numberOfCellsInTableView(rows);
        for (ssize_t index = count - 1; index >= 0; --index) {
            engine::ui::TableViewCell* cell = rows->cellAtIndex(index);
            auto* label =
                cell ? dynamic_cast<engine::Label*>(cell->getChildren().front()) : nullptr;
            if (label && cell->isVisible()) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }

    engine::Scene* baseScene = nullptr;
    DeviceInfoViewController* screen = nullptr;
};

TEST_F(DeviceInfoViewControllerTest, ShowsTheDeviceAndTheMomentOfOpening) {
    ASSERT_NE(pushScreen(), nullptr);
    EXPECT_EQ(screen->titleLabel->getString(), LanguageManager::getTranslation("device_info"));
    EXPECT_NE(findLabel(screen->contentLayer, "Kestrel"), nullptr);
    EXPECT_NE(findLabel(screen->contentLayer, "KS-200"), nullptr);
    const std::regex timeFormat(R"(\d\d:\d\d:\d\d \d\d/\d\d/\d\d\d\d)");
    engine::Label* time = nullptr;
    for (engine::Node* child : screen->contentLayer->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        time = label && std::regex_match(label->getString(), timeFormat) ? label : time;
    }
    ASSERT_NE(time, nullptr);
    const std::string opened = time->getString();

    answerFigures(R"({"cpuInfos": [{"inUse": "1", "total": "1"}]})", "1", "1", "0", "1");
    // Runs long enough for a timed refresh. The load reaching 100% proves that the refresh took
    // place, so the unchanged time is not merely that of a screen that stood still.
    stepUntil(engine::Director::getInstance()->getTotalTime() + 2.5);
    EXPECT_EQ(percentText("cpu"), "100%");
    EXPECT_EQ(time->getString(), opened);
}

TEST_F(DeviceInfoViewControllerTest, ShowsTheProcessorLoadAsTheMeanOverTheCores) {
    struct Case {
        std::string cpuInfos;
        std::string expected;
        const char* reason;
    };
    // Unusable shares still count in the divisor: 5 / 0 gives 0 and 1 / 2 gives 0.5, so the two
    // cores show 25%. Opposite overflows would add infinity to minus infinity and turn the mean
    // into NaN; counted as 0 they leave 0.5 / 3, shown as 17%. Text that is not JSON gives N/A,
    // while a readable object without cores gives 0%.
    const Case cases[] = {
        {TWO_CORES, "30%", "the mean of 0.2 and 0.4"},
        {R"({"cpuInfos": [{"inUse": "23.7", "total": "100"}]})", "24%", "rounded"},
        {R"({"cpuInfos": [{"inUse": "1.5 GHz", "total": "3 GHz"}]})", "50%", "leading numbers"},
        {R"({"cpuInfos": [{"inUse": "5", "total": "0"}, {"inUse": "1", "total": "2"}]})", "25%",
         "a core with a total of 0 counts 0"},
        {R"({"cpuInfos": [{"inUse": "1"}, {"inUse": "1", "total": "1"}]})", "50%",
         "a core without its total counts 0"},
        {R"({"cpuInfos": [{"inUse": "x", "total": "1"}]})", "0%", "no number counts 0"},
        {R"({"cpuInfos": []})", "0%", "no cores"},
        {"{}", "0%", "an object without cpuInfos"},
        {"busy", "N/A", "no JSON"},
        {"", "N/A", "no answer"},
        {R"({"cpuInfos": [{"inUse": "1e308", "total": "1e-300"},)"
         R"( {"inUse": "-1e308", "total": "1e-300"}, {"inUse": "1", "total": "2"}]})",
         "17%", "an infinite share counts 0, so the mean is a number"},
        {R"({"cpuInfos": [{"inUse": "1e300", "total": "1"}, {"inUse": "1", "total": "2"}]})", "25%",
         "a share beyond the float range counts 0"},
        {R"({"cpuInfos": [{"inUse": "1", "total": "2", "deep": )" + DEEP_VALUE + "}]}", "50%",
         "nesting deeper than any stack"},
    };
    ASSERT_NE(pushScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.setAnswer("getCPUInfos", TO_TEXT, c.cpuInfos);
        // The direct call saves waiting for the timed refresh. One screen serves all the cases, so
        // each also has to replace the text of the case before.
        screen->updateContentLayers();
        EXPECT_EQ(percentText("cpu"), c.expected);
    }
}

TEST_F(DeviceInfoViewControllerTest, ShowsMemoryAndStorageInUse) {
    struct Case {
        std::string memoryInUse, memoryTotal, storageFree, storageTotal;
        std::string memory, storage;
        const char* reason;
    };
    // Storage in use is the total minus the free part, so -8 free of 8 gives (8 + 8) / 8 = 200%,
    // and 6 of 4 in memory gives 150%: these texts are not capped at 100%. In the last case the
    // figures overflow even a double, and both texts fall back to 0%.
    const Case cases[] = {
        {"1536 MB", "4096 MB", "16.00 GB", "64.00 GB", "38%", "75%", "ordinary figures"},
        {"512", "0", "10", "0", "0%", "0%", "totals of 0"},
        {"6 GB", "4 GB", "-8", "8", "150%", "200%", "more in use than the total"},
        {"", "", "", "", "0%", "0%", "no answers"},
        {"1e308", "1e-300", "-1e308", "1e308", "0%", "0%", "shares beyond any float count 0"},
    };
    ASSERT_NE(pushScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        answerFigures(TWO_CORES, c.memoryInUse, c.memoryTotal, c.storageFree, c.storageTotal);
        screen->updateContentLayers();
        EXPECT_EQ(percentText("memory"), c.memory);
        EXPECT_EQ(percentText("storage"), c.storage);
    }
}

TEST_F(DeviceInfoViewControllerTest, DrawsEachRingAsFilledAndBackParts) {
    struct Case {
        std::string cpuInfos;
        int filledPoints;
        int backPoints;
        const char* reason;
    };
    // Multiplying before the integer division gives 216 and 504, which together make 720. Unlike
    // the memory and storage texts, the drawing is capped: 3 / 2 fills all 720 points and leaves
    // no back part.
    const Case cases[] = {
        {TWO_CORES, ARC_POINTS * 3 / 10, ARC_POINTS * 7 / 10, "30%"},
        {"busy", 0, ARC_POINTS, "an unreadable load draws an empty ring"},
        {R"({"cpuInfos": [{"inUse": "3", "total": "2"}]})", ARC_POINTS, 0,
         "a load above 1 draws a full ring"},
        {R"({"cpuInfos": [{"inUse": "1e308", "total": "1e-300"},)"
         R"( {"inUse": "-1e308", "total": "1e-300"}]})",
         0, ARC_POINTS, "infinite shares draw an empty ring"},
    };
    ASSERT_NE(pushScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.setAnswer("getCPUInfos", TO_TEXT, c.cpuInfos);
        screen->updateContentLayers();
        const engine::DrawNode* ring = graph("cpu");
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(arcPoints(ring, {240, 110, 170, 255}), c.filledPoints);
        EXPECT_EQ(arcPoints(ring, {255, 237, 245, 255}), c.backPoints);
        // Each redraw replaces the last: the parts drawn and the white middle.
        const size_t parts = (c.filledPoints > 0 ? 1 : 0) + (c.backPoints > 0 ? 1 : 0);
        ASSERT_EQ(ring->getShapes().size(), parts + 1);
        // The dot comes last so that it lies over the centre of the pie slices and leaves a ring.
        const engine::DrawNode::Shape& middle = ring->getShapes().back();
        EXPECT_EQ(middle.kind, engine::DrawNode::ShapeKind::DOT);
        EXPECT_FLOAT_EQ(middle.radius, 64.5f - 9);
    }
}

TEST_F(DeviceInfoViewControllerTest, ListsTheRowsOfTheAdditionalInformation) {
    struct Case {
        std::string additionalInfo;
        std::vector<std::string> rows;
        const char* reason;
    };
    // Input that cannot be read as a JSON object gives an empty list, not an error row. The
    // percent signs would come out changed if a row's text were used as a format string.
    const Case cases[] = {
        {R"({"IMEI": "3569", "Grade": "A", "Cycles": 412})",
         {"IMEI: 3569", "Grade: A", "Cycles: 412"},
         "in member order, a number as its text"},
        {R"({"%s%n": "%d%%"})", {"%s%n: %d%%"}, "texts are shown, never formatted"},
        {"", {}, "no information"},
        {"{broken", {}, "no JSON"},
        {R"(["IMEI", "3569"])", {}, "no object"},
        {R"({"IMEI": "3569", "Parts": )" + DEEP_VALUE + "}",
         {"IMEI: 3569", "Parts: " + DEEP_VALUE},
         "nesting deeper than any stack, read and written back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Set before the push, because each case opens a new screen that is to list this
        // information.
        DataManager::getInstance()->additionalInfo = c.additionalInfo;
        ASSERT_NE(pushScreen(), nullptr);
        EXPECT_EQ(rowTexts(), c.rows);
        // The rings and texts show whatever the rows.
        EXPECT_EQ(percentText("cpu"), "30%");
    }
}

TEST_F(DeviceInfoViewControllerTest, OpensFromALinkWithItsInformation) {
    BaseViewController::registerDeviceInfoScene(&DeviceInfoViewController::createScene);
    ASSERT_NE(pushScreen(), nullptr);
    screen->applicationOpenURL(R"(selftest://info?data={"Owner": "Shop 7"})");
    step(0);
    auto* opened = dynamic_cast<DeviceInfoViewController*>(BaseViewController::getCurrentScreen());
    ASSERT_NE(opened, nullptr);
    // The link must open another screen, not refill the current one. The member is then switched
    // over because rowTexts reads through it.
    ASSERT_NE(opened, screen);
    screen = opened;
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"Owner: Shop 7"});
}

TEST_F(DeviceInfoViewControllerTest, BackPopsTheScreen) {
    ASSERT_NE(pushScreen(), nullptr);
    engine::Sprite* back = findSprite(screen, BACK_IMAGE);
    ASSERT_NE(back, nullptr);
    tap(contentCentre(back));
    step(0);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), baseScene);
}

TEST_F(DeviceInfoViewControllerTest, ShareHandsASavedPictureToTheShareSheet) {
    ASSERT_NE(pushScreen(), nullptr);
    engine::Sprite* share = findSprite(screen, SHARE_IMAGE);
    engine::Sprite* back = findSprite(screen, BACK_IMAGE);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(back, nullptr);
    tap(contentCentre(share));
    // The tap hides the buttons at once while the sharing waits for the next frame, so the buttons
    // can be out of the picture by the time it is saved.
    EXPECT_FALSE(share->isVisibleOnStage());
    EXPECT_FALSE(back->isVisibleOnStage());
    EXPECT_EQ(countJavaCalls("shareImage"), 0);
    step(0);
    const std::string path = (folder / "sharing.png").string();
    ASSERT_EQ(countJavaCalls("shareImage"), 1);
    for (const java::JavaCall& call : javaSide.getCalls()) {
        if (call.method == "shareImage") {
            ASSERT_FALSE(call.arguments.empty());
            EXPECT_EQ(std::get<std::string>(call.arguments.front()), path);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(share->isVisibleOnStage());
    EXPECT_TRUE(back->isVisibleOnStage());
}

// The other tests look sprites up by these names, which does not show that the asset files exist,
// so they are checked on disk.
TEST_F(DeviceInfoViewControllerTest, NamesOnlyShippedImages) {
    for (const char* image : {BACK_IMAGE, SHARE_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SELFTEST_ASSETS_DIR) / image));
    }
}

}  // namespace
