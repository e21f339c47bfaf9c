/*
 * Checks the row that sums up one past test run: a line with the passed and total counts and their
 * share, the date, and the rule along the bottom. Each test hands a record to setHistoryObject and
 * then looks for the label with the exact text expected, so wording, rounding and number format
 * are all checked by that one search.
 */
#include "widgets/HistoryItemView.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "RowsFixture.h"
#include "core/HistoryObject.h"
#include "platform/engine/Layer.h"

namespace {

constexpr engine::Size ROW{640, 110};
constexpr float SCALE = 1;
constexpr engine::Color4B GREEN{76, 190, 57, 255};
constexpr engine::Color4B RED{255, 0, 0, 255};

class HistoryItemViewTest : public RowsFixture {
protected:
    void SetUp() override {
        RowsFixture::SetUp();
        item = HistoryItemView::create(ROW, SCALE);
        ASSERT_NE(item, nullptr);
        scene->addChild(item);
    }

    static engine::RefPtr<HistoryObject> makeRecord(int passed, int total) {
        engine::RefPtr<HistoryObject> record = adopt(HistoryObject::create("record.json"));
        record->passedCount = passed;
        record->totalCount = total;
        return record;
    }

    HistoryItemView* item = nullptr;
};

TEST_F(HistoryItemViewTest, TheSummaryGivesTheRoundedShareInRedUnlessAllPassed) {
    struct Case {
        int passed;
        int total;
        const char* summary;
        engine::Color4B color;
        const char* reason;
    };
    // The colour follows the counts, not the rounded share: 199 of 200 reads 100% yet is red, and
    // 0 of 0 is green and shows 0% instead of dividing by zero. In the last two rows the share is
    // a hundred times the count, which does not fit an int, so it is held at the nearest limit:
    // INT_MAX of 1 shows 2147483647%.
    const Case cases[] = {
        {0, 0, "0/0 (0%) Passed", GREEN, "no checks: no share and nothing failed"},
        {1, 3, "1/3 (33%) Passed", RED, "33.3 rounds down"},
        {2, 3, "2/3 (67%) Passed", RED, "66.7 rounds up"},
        {1, 8, "1/8 (13%) Passed", RED, "12.5 rounds away from zero"},
        {5, 8, "5/8 (63%) Passed", RED, "62.5 too"},
        {199, 200, "199/200 (100%) Passed", RED, "99.5 shows as 100 and still fails"},
        {3, 3, "3/3 (100%) Passed", GREEN, "all passed"},
        {INT_MAX, 1, "2147483647/1 (2147483647%) Passed", GREEN, "a share beyond the int range"},
        {INT_MIN, 1, "-2147483648/1 (-2147483648%) Passed", RED, "and below it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::RefPtr<HistoryObject> record = makeRecord(c.passed, c.total);
        item->setHistoryObject(record.get());
        EXPECT_EQ(item->getHistoryObject(), record.get());
        engine::Label* summary = findLabel(item, c.summary);
        // A failure here ends the whole test and not just this row, because the next line would
        // read through a null label.
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getTextColor(), c.color);
    }
}

TEST_F(HistoryItemViewTest, TheDateShowsTimeBeforeDayMonthAndYear) {
    struct Case {
        std::tm time;
        const char* shown;
        const char* reason;
    };
    // std::tm counts months from 0 and years from 1900, so tm_mon 2 must print as 03 and tm_year
    // 121 as 2021.
    std::tm march{};
    march.tm_hour = 9;
    march.tm_min = 5;
    march.tm_sec = 3;
    march.tm_mday = 7;
    march.tm_mon = 2;
    march.tm_year = 121;
    std::tm newYearsEve{};
    newYearsEve.tm_hour = 23;
    newYearsEve.tm_min = 59;
    newYearsEve.tm_sec = 59;
    newYearsEve.tm_mday = 31;
    newYearsEve.tm_mon = 11;
    newYearsEve.tm_year = 99;
    const Case cases[] = {
        {march, "09:05:03 07/03/2021", "two digits each and months from 1"},
        {newYearsEve, "23:59:59 31/12/1999", "the last second of a year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::RefPtr<HistoryObject> record = makeRecord(1, 1);
        record->testTime = c.time;
        item->setHistoryObject(record.get());
        engine::Label* date = findLabel(item, c.shown);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->getTextColor(), engine::Color4B::BLACK);
    }
}

TEST_F(HistoryItemViewTest, ANullRecordLeavesTheRowAsItWas) {
    engine::RefPtr<HistoryObject> record = makeRecord(2, 4);
    item->setHistoryObject(record.get());
    item->setHistoryObject(nullptr);
    EXPECT_EQ(item->getHistoryObject(), record.get());
    EXPECT_NE(findLabel(item, "2/4 (50%) Passed"), nullptr);
}

TEST_F(HistoryItemViewTest, ARuleRunsAlongTheWholeBottomEdge) {
    const auto* rule = static_cast<engine::LayerColor*>(item->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::LayerColor*>(node) != nullptr; }));
    ASSERT_NE(rule, nullptr);
    // The row's origin is its lower left corner, so a rule on the bottom edge starts at y 0; at
    // scale 1 it is 640 wide and 1 high.
    EXPECT_EQ(rule->getBoundingBox(), engine::Rect(0, 0, ROW.width, SCALE));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(rule->getColor(), (engine::Color3B{218, 218, 218}));
    EXPECT_NE(findSprite(item, "images/icos/ico_arrow_history.png"), nullptr);
}

}  // namespace
