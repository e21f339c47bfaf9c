/*
 * Builds a row's labels, arrow and rule once and refills the labels for each record. init creates
 * the two labels empty and places every part from the row's size and the layout scale;
 * setHistoryObject later writes only text and colour into those same labels, so it needs an init
 * that returned true.
 */
#include "widgets/HistoryItemView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/LanguageManager.h"
#include "platform/engine/Layer.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* ARROW_IMAGE = "images/icos/ico_arrow_history.png";
// Takes passed, total, percent and the translated word in that order; %% prints one percent sign,
// so 9 of 12 starts as 9/12 (75%).
constexpr const char* SUMMARY_FORMAT = "%i/%i (%i%%) %s";
// Hours, minutes, seconds, day, month, year.
constexpr const char* TIME_FORMAT = "%.2i:%.2i:%.2i %.2i/%.2i/%.4i";
constexpr const char* PASSED_KEY = "passed";

constexpr engine::Color3B PASSED_COLOR{76, 190, 57};
constexpr engine::Color3B FAILED_COLOR{255, 0, 0};
constexpr engine::Color4B RULE_COLOR{218, 218, 218, 255};

// Design units; heights are measured down from the row's top edge unless noted.
constexpr float TEXT_X = 36;
constexpr float SUMMARY_FONT_SIZE = 32;
constexpr float SUMMARY_FROM_TOP = 39;
constexpr float DATE_FONT_SIZE = 20;
constexpr float DATE_FROM_TOP = 74;
// The arrow is placed from the right and bottom edges.
constexpr float ARROW_FROM_RIGHT = 48;
constexpr float ARROW_Y = 54;
constexpr float RULE_HEIGHT = 1;

// The passed share in whole percent, halves away from zero; 0 for a record without checks. The
// counts come from a file name, so the share is held to the int range before it becomes one.
int percentOf(int passed, int total) {
    // 0 / 0 would give NaN, which passes through the clamp unchanged and has no defined result in
    // lround.
    if (total == 0) {
        return 0;
    }
    // 1 of 8 gives 12.5 and so 13; 7 of 9 gives 77.78 and so 78.
    const float percent = static_cast<float>(passed) / static_cast<float>(total) * 100.0f;
    // The clamp works in double because a float cannot hold INT_MAX: it would round up to
    // 2147483648, one past the range.
    return static_cast<int>(
        std::lround(std::clamp(static_cast<double>(percent), double{INT_MIN}, double{INT_MAX})));
}

}  // namespace

HistoryItemView* HistoryItemView::create(engine::Size itemSize, float scale) {
    return engine::createNode<HistoryItemView>(itemSize, scale);
}

bool HistoryItemView::init(engine::Size size, float factor) {
    if (!Sprite::init()) {
        return false;
    }
    itemSize = size;
    scale = factor;
    setContentSize(itemSize);

    summaryLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, SUMMARY_FONT_SIZE * scale, {},
                                   engine::TextHAlignment::LEFT, engine::Color3B::BLACK);
    dateLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, DATE_FONT_SIZE * scale, {},
                                engine::TextHAlignment::LEFT, engine::Color3B::BLACK);
    engine::Sprite* arrow = engine::Sprite::create(ARROW_IMAGE);
    engine::LayerColor* rule =
        engine::LayerColor::create(RULE_COLOR, itemSize.width, RULE_HEIGHT * scale);
    if (!summaryLabel || !dateLabel || !arrow || !rule) {
        return false;
    }

    // y runs upward from the row's bottom edge, so distances from the top are subtracted: in a row
    // 108 high at scale 1 the summary sits at y = 69.
    summaryLabel->setPosition(TEXT_X * scale, itemSize.height - SUMMARY_FROM_TOP * scale);
    addChild(summaryLabel);
    dateLabel->setPosition(TEXT_X * scale, itemSize.height - DATE_FROM_TOP * scale);
    addChild(dateLabel);
    arrow->setScale(scale);
    arrow->setPosition(itemSize.width - ARROW_FROM_RIGHT * scale, ARROW_Y * scale);
    addChild(arrow);
    rule->setPosition(0, 0);
    addChild(rule);
    return true;
}

void HistoryItemView::onEnter() {
    Sprite::onEnter();
    isFirstEnter = false;
}

void HistoryItemView::setHistoryObject(HistoryObject* record) {
    if (!record) {
        return;
    }
    historyObject = record;
    const int passed = record->passedCount;
    const int total = record->totalCount;
    summaryLabel->setString(formatText(SUMMARY_FORMAT, passed, total, percentOf(passed, total),
                                       LanguageManager::getTranslation(PASSED_KEY).c_str()));
    // Red needs passed below total, so a record of 0 checks shows 0% in green.
    summaryLabel->setTextColor({passed < total ? FAILED_COLOR : PASSED_COLOR, 255});

    const std::tm& time = record->testTime;
    // std::tm counts months from 0 and years from 1900, so tm_mon 0 and tm_year 100 print as
    // 01/2000.
    dateLabel->setString(formatText(TIME_FORMAT, time.tm_hour, time.tm_min, time.tm_sec,
                                    time.tm_mday, time.tm_mon + 1, time.tm_year + 1900));
}
