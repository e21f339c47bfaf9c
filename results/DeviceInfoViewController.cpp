/*
 * Shows device facts as text lines, three ring graphs and a table of rows. init builds the nodes
 * and fixes the scale that later drawing relies on, initData turns JSON members into row objects,
 * and initInterface stamps the time, starts the timer and loads once. Each tick runs
 * updateContentLayers, which reads the native figures as text, reduces them to fractions and
 * passes them to drawPercentGraph. The table pulls its rows through the data-source methods, and
 * sharing renders the whole screen into an image.
 */
#include "results/DeviceInfoViewController.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/TableViewCell.h"
#include "widgets/ZyLabel.h"

namespace {

// Content band, as distances below the top of the area above the banner.
constexpr float CONTENT_CENTRE_X = 320;
constexpr float TEXT_WIDTH = 620;
constexpr float DEVICE_NAME_DROP = 218;
constexpr float DEVICE_NAME_FONT_SIZE = 53;
constexpr engine::Color4B DEVICE_NAME_COLOR{34, 82, 82, 255};
constexpr float MODEL_DROP = 322;
constexpr float MODEL_FONT_SIZE = 38;
constexpr engine::Color4B MODEL_COLOR{63, 126, 126, 255};
constexpr float TIME_DROP = 383;
constexpr float TIME_FONT_SIZE = 23;
constexpr engine::Color4B TIME_COLOR{104, 161, 161, 255};

// The rings and their texts.
constexpr float GRAPH_RADIUS = 64.5f;
constexpr float GRAPH_WIDTH = 9;
constexpr float GRAPH_CENTRE_DROP = 569;
constexpr float GRAPH_NAME_DROP = 477;
constexpr float GRAPH_NAME_WIDTH = 193.5f;
constexpr float GRAPH_PERCENT_DROP = 571;
constexpr float GRAPH_PERCENT_WIDTH = 111;
constexpr float GRAPH_FONT_SIZE = 32;

// The name's translation key, the ring's centre in design units, and the colours of the used share
// and of the rest. The three centres lie 180 units apart, with the middle one on the content
// centre of 320.
struct Graph {
    const char* nameKey;
    float centreX;
    engine::Color4B color;
    engine::Color4B backColor;
};
constexpr Graph CPU_GRAPH{"cpu", 140, {240, 110, 170, 255}, {255, 237, 245, 255}};
constexpr Graph MEMORY_GRAPH{"memory", 320, {32, 167, 178, 255}, {219, 254, 231, 255}};
constexpr Graph STORAGE_GRAPH{"storage", 500, {72, 218, 255, 255}, {207, 245, 255, 255}};

// Bottom band: the rows.
constexpr float TABLE_HEIGHT = 323;
// With the table height of 323, the rows take up the drops from 721 to 1044.
constexpr float TABLE_BOTTOM_DROP = 1044;
constexpr float ROW_HEIGHT = 60;
constexpr float TOP_ROW_HEIGHT = 23;
constexpr float ROW_FONT_SIZE = 28;
// Half of the 23-unit top row, lowered by 2.8, gives 8.7 units above the cell's bottom. Measuring
// from the bottom lets the same value serve the 60-unit rows.
constexpr float ROW_TEXT_Y = 11.5f - 2.8f;
constexpr engine::Color4B ROW_COLOR{255, 0, 0, 255};

// Texts lie above the graphs, so each percentage stays visible on the white disc in the middle of
// its ring.
constexpr int GRAPH_Z_ORDER = 1;
constexpr int TEXT_Z_ORDER = 2;

// The unit of the ring's arc steps: one step is 1 / (DPI / ARC_DPI) of a degree.
constexpr float ARC_DPI = 160;
constexpr float FULL_TURN_DEGREES = 360;
constexpr float TOP_DEGREES = 90;

constexpr int MEMORY_MODE = 5;
constexpr int STORAGE_MODE = 2;

// The leading decimal number of a text, as atof reads it; 0 when it has none.
double readLeadingNumber(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string_view::npos) {
        return 0;
    }
    text.remove_prefix(start);
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double value = 0;
    // Parsing stops at the first character that is not part of the number, so "12.5 GB" gives
    // 12.5. The decimal sign is a point whatever the locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number outside the range of double comes back as an error, while "inf" and "nan" parse
    // without one; the finite check turns those into 0 as well.
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

// Part / whole; 0 when the whole is 0, and when the share is no float (beyond the float range,
// infinite or not a number), as for figures that are absent.
float shareOf(double part, double whole) {
    const double share = whole == 0 ? 0.0 : part / whole;
    // The comparison is false for a value that is not a number, so this one test covers that case
    // and infinity too. It has to precede the cast, because converting a double beyond the float
    // range is undefined.
    return std::abs(share) <= std::numeric_limits<float>::max() ? static_cast<float>(share) : 0.0f;
}

// The mean of inUse / total over the cores of a getCPUInfos text; nothing when the text is no
// JSON object. Each core's share is a float, so the sum of the shares never overflows.
std::optional<float> readProcessorLoad(const std::string& text) {
    rapidjson::Document document;
    if (!outsidejson::parse(text, document) || !document.IsObject()) {
        return std::nullopt;
    }
    const auto cores = document.FindMember("cpuInfos");
    // A valid object without a usable core list counts as a load of 0, which is shown as a
    // percentage; only text that is no object gives the empty result.
    if (cores == document.MemberEnd() || !cores->value.IsArray() || cores->value.Empty()) {
        return 0.0f;
    }
    // The figures are read from JSON strings. A missing member, or one of another type, counts as
    // 0.
    const auto numberOf = [](const rapidjson::Value& core, const char* name) {
        const auto member = core.FindMember(name);
        return member != core.MemberEnd() && member->value.IsString()
                   ? readLeadingNumber(member->value.GetString())
                   : 0.0;
    };
    double sum = 0;
    for (const rapidjson::Value& core : cores->value.GetArray()) {
        if (core.IsObject()) {
            sum += shareOf(numberOf(core, "inUse"), numberOf(core, "total"));
        }
    }
    // Two cores with 1 of 4 and 3 of 4 in use sum to 1.0 and give 0.5. The divisor is the length
    // of the array, so an entry that is no object weighs in as an idle core.
    return shareOf(sum, cores->value.Size());
}

// "24%" for 0.237.
std::string formatPercent(float fraction) {
    // Room for the percentage of the largest float.
    char text[64];
    // Widened to double before multiplying, since the largest float times 100 would overflow a
    // float. That product prints as 41 digits and the percent sign.
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(fraction) * 100);
    return text;
}

std::string formatLocalTime(std::time_t moment) {
    std::tm local{};
    if (!localtime_r(&moment, &local)) {
        return {};
    }
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: month 2 and year 125 print
    // as 03/2025. The precision pads with zeros, as in 09:05:07.
    std::snprintf(text, sizeof text, "%.2i:%.2i:%.2i %.2i/%.2i/%.4i", local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

// A member's value as text: a string as it is, anything else as its JSON.
std::string valueText(const rapidjson::Value& value) {
    if (value.IsString()) {
        // The length is passed along so that a string with a zero character inside is kept whole.
        return std::string(value.GetString(), value.GetStringLength());
    }
    return outsidejson::write(value);
}

// One centred line, shrunk to fit its width.
engine::Label* createLine(const std::string& text, ZyLabel::FontType font, float fontSize,
                          float width, engine::Color4B color, bool forceSystemFont = false) {
    engine::Label* label = ZyLabel::create(text, font, fontSize, engine::Size(width, 0),
                                           engine::TextHAlignment::CENTER,
                                           engine::TextVAlignment::CENTER, forceSystemFont);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextColor(color);
        label->setOverflow(engine::LabelOverflow::SHRINK);
        label->enableWrap(false);
    }
    return label;
}

}  // namespace

// One row: "title: value" on one line near the cell's bottom.
class DeviceInfoViewController::InfoCell : public engine::ui::TableViewCell {
public:
    static InfoCell* create(float width, float scale) {
        auto* cell = new (std::nothrow) InfoCell();
        if (!cell || !cell->init(width, scale)) {
            // Deleting null does nothing, so a failed allocation and a failed init share this
            // branch. The cell has not been handed to autorelease yet, so it is deleted directly.
            delete cell;
            return nullptr;
        }
        // The caller gets a cell it does not own; whoever wants to keep it past the current frame
        // must retain it, as the table does.
        cell->autorelease();
        return cell;
    }

    bool init(float cellWidth, float rowScale) {
        label = createLine("", ZyLabel::FONT_TYPE_REGULAR, ROW_FONT_SIZE * rowScale,
                           TEXT_WIDTH * rowScale, ROW_COLOR, true);
        if (!label) {
            return false;
        }
        label->setPosition(cellWidth / 2, ROW_TEXT_Y * rowScale);
        addChild(label);
        return true;
    }

    // Joined, not formatted: the texts come from outside.
    void show(const InfoObject& info) { label->setString(info.title + ": " + info.value); }

private:
    InfoCell() = default;

    // Set by init and owned by the cell as its child, so show may use it on any cell that create
    // returned.
    engine::Label* label = nullptr;
};

engine::Scene* DeviceInfoViewController::createScene() {
    return makeScene<DeviceInfoViewController>();
}

bool DeviceInfoViewController::init() {
    if (!BaseViewController::init(nullptr, false)) {
        return false;
    }
    const DesignLayout layout = measureDesignLayout();
    scale = layout.scale;
    // Reads the member at each call, so `scale` must be assigned before the first use.
    const auto scaled = [this](float units) { return units * scale; };
    const float width = layout.visibleSize.width;
    layoutHeight = layout.visibleSize.height;
    graphRadius = scaled(GRAPH_RADIUS);
    graphWidth = scaled(GRAPH_WIDTH);

    if (titleLabel) {
        titleLabel->setString(LanguageManager::getTranslation("device_info"));
    }
    if (!topBar.init(this, layout, [this] { tapShare(); })) {
        return false;
    }
    engine::Label* deviceNameLabel =
        createLine(NativeUtils::getDeviceName(), ZyLabel::FONT_TYPE_BOLD,
                   scaled(DEVICE_NAME_FONT_SIZE), scaled(TEXT_WIDTH), DEVICE_NAME_COLOR);
    modelLabel = createLine(NativeUtils::getHardwareDescription(), ZyLabel::FONT_TYPE_BOLD,
                            scaled(MODEL_FONT_SIZE), scaled(TEXT_WIDTH), MODEL_COLOR);
    timeLabel = createLine("", ZyLabel::FONT_TYPE_REGULAR, scaled(TIME_FONT_SIZE),
                           scaled(TEXT_WIDTH), TIME_COLOR);
    tableView = engine::ui::TableView::create(this, engine::Size(width, scaled(TABLE_HEIGHT)));
    // Everything is checked before the first node is placed, because the loop below uses the
    // labels without a test.
    if (!deviceNameLabel || !modelLabel || !timeLabel || !tableView) {
        return false;
    }
    const float centreX = scaled(CONTENT_CENTRE_X);
    for (const auto& [label, drop] :
         {std::pair{deviceNameLabel, DEVICE_NAME_DROP}, std::pair{modelLabel, MODEL_DROP},
          std::pair{timeLabel, TIME_DROP}}) {
        // Positions count up from the bottom, so a drop is subtracted: with a height of 1000 and a
        // scale of 1, the device name stands at 782 and the model at 678.
        label->setPosition(centreX, layoutHeight - scaled(drop));
        contentLayer->addChild(label, TEXT_Z_ORDER);
    }

    // Each tuple joins a graph's constants to the addresses of the members it fills, so one body
    // makes all three rings. The draw nodes stay empty until updateContentLayers runs.
    for (const auto& [graph, drawNode, percentLabel] :
         {std::tuple{&CPU_GRAPH, &cpuGraph, &cpuLabel},
          std::tuple{&MEMORY_GRAPH, &memoryGraph, &memoryLabel},
          std::tuple{&STORAGE_GRAPH, &storageGraph, &storageLabel}}) {
        *drawNode = engine::DrawNode::create();
        engine::Label* nameLabel =
            createLine(LanguageManager::getTranslation(graph->nameKey), ZyLabel::FONT_TYPE_REGULAR,
                       scaled(GRAPH_FONT_SIZE), scaled(GRAPH_NAME_WIDTH), graph->color);
        *percentLabel = createLine("", ZyLabel::FONT_TYPE_REGULAR, scaled(GRAPH_FONT_SIZE),
                                   scaled(GRAPH_PERCENT_WIDTH), engine::Color4B::BLACK);
        if (!*drawNode || !nameLabel || !*percentLabel) {
            return false;
        }
        contentLayer->addChild(*drawNode, GRAPH_Z_ORDER);
        nameLabel->setPosition(scaled(graph->centreX), layoutHeight - scaled(GRAPH_NAME_DROP));
        contentLayer->addChild(nameLabel, TEXT_Z_ORDER);
        (*percentLabel)
            ->setPosition(scaled(graph->centreX), layoutHeight - scaled(GRAPH_PERCENT_DROP));
        contentLayer->addChild(*percentLabel, TEXT_Z_ORDER);
    }

    tableView->setDelegate(this);
    tableView->setBounceable(false);
    tableView->setPosition(0, layoutHeight - scaled(TABLE_BOTTOM_DROP));
    contentLayer->addChild(tableView, TEXT_Z_ORDER);
    return true;
}

void DeviceInfoViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void DeviceInfoViewController::initData() {
    // Cleared first, so a missing or malformed text leaves an empty table and not the rows of an
    // earlier call.
    infoObjects.clear();
    const DataManager* dataManager = DataManager::getInstance();
    const std::string text = dataManager ? dataManager->additionalInfo : std::string();
    rapidjson::Document document;
    if (!outsidejson::parse(text, document) || !document.IsObject()) {
        return;
    }
    for (const auto& member : document.GetObject()) {
        InfoObject* row =
            InfoObject::create(std::string(member.name.GetString(), member.name.GetStringLength()),
                               valueText(member.value));
        if (row) {
            infoObjects.pushBack(row);
            // The list holds its own reference, so the one from create is given up here; otherwise
            // the row would outlive the list.
            row->release();
        }
    }
}

void DeviceInfoViewController::initInterface() {
    timeLabel->setString(formatLocalTime(std::time(nullptr)));
    schedule(engine::timerSelector(&DeviceInfoViewController::updateCountdownTimer), 1.0f);
    // The first tick comes a second later, so the table and rings are filled once right away.
    loadInterface();
}

void DeviceInfoViewController::loadInterface() {
    // The reload asks the data-source methods for count, sizes and cells again, so infoObjects
    // must be filled before it.
    tableView->reloadData();
    updateContentLayers();
}

void DeviceInfoViewController::updateContentLayers() {
    const std::optional<float> load = readProcessorLoad(NativeUtils::getCPUInfos());
    const float memory = shareOf(readLeadingNumber(NativeUtils::getInUseMemory(MEMORY_MODE, true)),
                                 readLeadingNumber(NativeUtils::getTotalMemory(MEMORY_MODE, true)));
    const double freeStorage =
        readLeadingNumber(NativeUtils::getAvailableCapacity(STORAGE_MODE, true));
    const double totalStorage =
        readLeadingNumber(NativeUtils::getTotalCapacity(STORAGE_MODE, true, false));
    // The native side is asked for free space, so the used part is the difference: a total of 128
    // with 32 free gives 96 / 128 = 0.75. A total that cannot be read is 0 and gives an empty
    // ring.
    const float storage = shareOf(totalStorage - freeStorage, totalStorage);

    const float centreY = layoutHeight - GRAPH_CENTRE_DROP * scale;
    // Without a processor load the ring is drawn empty and its text reads N/A, whereas a real load
    // of 0 reads 0%.
    for (const auto& [graph, drawNode, label, fraction, text] :
         {std::tuple{&CPU_GRAPH, cpuGraph, cpuLabel, load.value_or(0),
                     load ? formatPercent(*load) : std::string("N/A")},
          std::tuple{&MEMORY_GRAPH, memoryGraph, memoryLabel, memory, formatPercent(memory)},
          std::tuple{&STORAGE_GRAPH, storageGraph, storageLabel, storage,
                     formatPercent(storage)}}) {
        drawPercentGraph(drawNode, engine::Vec2(graph->centreX * scale, centreY), graphRadius,
                         graphWidth, engine::Color4F(graph->color),
                         engine::Color4F(graph->backColor), fraction);
        label->setString(text);
    }
}

void DeviceInfoViewController::drawPercentGraph(engine::DrawNode* drawNode, engine::Vec2 centre,
                                                float radius, float width,
                                                engine::Color4F fillColor,
                                                engine::Color4F backColor, float fraction) {
    // Shapes add up in a draw node, so without this every refresh would pile another ring onto the
    // last.
    drawNode->clear();
    // The arc gets finer with the screen's density: 160 dpi gives one step per degree, 320 dpi
    // gives two, or 720 steps for a full turn.
    const float stepsPerDegree = static_cast<float>(engine::Device::getDPI()) / ARC_DPI;
    // Not a number draws nothing, since std::clamp would let it through to the casts below.
    const float drawn = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f;
    // At 320 dpi a fraction of 0.25 gives 180 filled steps and 540 for the rest, which starts at
    // step 180.
    const int filledSteps = static_cast<int>(drawn * FULL_TURN_DEGREES * stepsPerDegree);
    const int restSteps = static_cast<int>((1 - drawn) * FULL_TURN_DEGREES * stepsPerDegree);
    std::vector<engine::Vec2> points;
    // A fan from the centre over `count` arc points, clockwise from the top and `first` steps on.
    const auto drawSector = [&](int first, int count, engine::Color4F fill) {
        // A fraction of 0 or 1 leaves one sector without arc points, and that sector is skipped.
        if (count <= 0) {
            return;
        }
        points.clear();
        points.push_back(centre);
        for (int step = first; step < first + count; ++step) {
            // Step 0 points straight up at 90 degrees, and subtracting turns clockwise: with two
            // steps per degree, step 180 is at 0 degrees, to the right.
            const float radians = (TOP_DEGREES - step / stepsPerDegree) * 3.14159265f / 180;
            points.emplace_back(centre.x + radius * std::cos(radians),
                                centre.y + radius * std::sin(radians));
        }
        points.push_back(centre);
        drawNode->drawSolidPoly(points.data(), static_cast<unsigned int>(points.size()), fill);
    };
    drawSector(0, filledSteps, fillColor);
    drawSector(filledSteps, restSteps, backColor);
    // Drawn last, to cover the middle of both sectors. At a scale of 1 the radius of 64.5 less the
    // width of 9 leaves a white disc of 55.5, so only the outer band shows.
    drawNode->drawDot(centre, radius - width, engine::Color4F::WHITE);
}

void DeviceInfoViewController::tapBack() {
    ResultTopBar::tapBack();
}

void DeviceInfoViewController::tapShare() {
    topBar.tapShare([this]() -> engine::RenderTexture* {
        const engine::Size screenSize = getContentSize();
        engine::RenderTexture* screenImage = engine::RenderTexture::create(
            static_cast<int>(screenSize.width), static_cast<int>(screenSize.height));
        const engine::Size visibleSize = NativeUtils::getVisibleSize(nullptr, false);
        engine::RenderTexture* sharedImage = engine::RenderTexture::create(
            static_cast<int>(visibleSize.width), static_cast<int>(visibleSize.height));
        if (!screenImage || !sharedImage) {
            return nullptr;
        }
        // The screen goes into an image of its own first. That image is then a node that can be
        // placed freely inside the shared one without moving the live screen.
        screenImage->begin();
        screenImage->visitNode(this);
        screenImage->end();
        // The screen stands above the banner strip; the shared image leaves the strip out.
        screenImage->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        screenImage->setPosition(visibleSize.width / 2,
                                 (visibleSize.height - NativeUtils::getBannerHeight(nullptr)) / 2);
        sharedImage->begin();
        sharedImage->visitNode(screenImage);
        sharedImage->end();
        return sharedImage;
    });
}

engine::Size DeviceInfoViewController::tableCellSizeForIndex(engine::ui::TableView* table,
                                                             ssize_t index) {
    // The last index is the topmost row. It needs no gap above its text, so with three rows the
    // heights from index 0 upwards are 60, 60 and 23 units.
    const bool isTopRow = index == static_cast<ssize_t>(infoObjects.size()) - 1;
    return engine::Size(table->getViewSize().width,
                        (isTopRow ? TOP_ROW_HEIGHT : ROW_HEIGHT) * scale);
}

engine::ui::TableViewCell* DeviceInfoViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                      ssize_t index) {
    // The table holds only the cells made here.
    auto* cell = static_cast<InfoCell*>(table->dequeueCell());
    // A recycled cell is preferred, and show overwrites its old text; a new one is made when the
    // table has none to give back.
    if (!cell) {
        cell = InfoCell::create(table->getViewSize().width, scale);
        if (!cell) {
            return nullptr;
        }
    }
    const ssize_t count = static_cast<ssize_t>(infoObjects.size());
    // Indices run from the bottom up, so the order is turned round: of three rows, index 0 shows
    // row 2 and index 2 shows row 0, which puts the first JSON member on top.
    const ssize_t row = count - 1 - index;
    // Set on every call, because a recycled cell keeps the visibility of its earlier use. An index
    // outside the list hides the cell, and the list is not read.
    cell->setVisible(row >= 0 && row < count);
    if (cell->isVisible()) {
        cell->show(*infoObjects[static_cast<size_t>(row)]);
    }
    return cell;
}

ssize_t DeviceInfoViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    return static_cast<ssize_t>(infoObjects.size());
}

void DeviceInfoViewController::updateCountdownTimer(float /*delta*/) {
    updateContentLayers();
}
