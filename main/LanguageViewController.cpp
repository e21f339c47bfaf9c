#include "main/LanguageViewController.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <utility>

#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "native/SoundUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/TableViewCell.h"
#include "widgets/ZyLabel.h"

namespace {

// Top band: Cancel and Done, each a square of the top bar's height.
constexpr float BUTTON_SIDE_MARGIN = 30;
constexpr float BUTTON_FONT_SIZE = 36;
constexpr float BUTTON_LABEL_DROP = 3.6f;
constexpr engine::Color4B BUTTON_COLOR{25, 157, 240, 255};

// Content band: the rows.
constexpr float ROW_HEIGHT = 80;
constexpr float NAME_LEFT = 30;
constexpr float NAME_WIDTH = 520;
constexpr float NAME_FONT_SIZE = 40;
constexpr float NAME_DROP = 4;
constexpr const char* CHECK_MARK_IMAGE = "images/icos/ico_language_checked.png";
constexpr float CHECK_MARK_RIGHT = 610;
constexpr engine::Color4B SEPARATOR_COLOR{226, 227, 231, 255};

constexpr int COVER_Z_ORDER = 10;
constexpr int TABLE_Z_ORDER = 0;

std::string toLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isCurrentLanguage(const std::string& code) {
    return toLower(code) == toLower(LanguageManager::getLanguageCode());
}

// A top-bar button of side `side` with its label centred a little below the middle.
ZyButton* createBarButton(const std::string& key, ZyLabel::FontType font, float side, float scale) {
    ZyButton* button = ZyButton::create(engine::Size(side, side));
    engine::Label* label = ZyLabel::create(
        LanguageManager::getTranslation(key), font, BUTTON_FONT_SIZE * scale, engine::Size(side, 0),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!button || !label) {
        return nullptr;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setTextColor(BUTTON_COLOR);
    label->setOverflow(engine::LabelOverflow::SHRINK);
    label->enableWrap(false);
    label->setPosition(side / 2, side / 2 - BUTTON_LABEL_DROP * scale);
    button->addChild(label);
    return button;
}

}  // namespace

// One row: the language's name, its check mark and the separator along its bottom.
class LanguageViewController::LanguageCell : public engine::ui::TableViewCell {
public:
    static LanguageCell* create(float width, float rowHeight, float separatorHeight,
                                engine::Size designScale, float scale) {
        auto* cell = new (std::nothrow) LanguageCell();
        if (!cell || !cell->init(width, rowHeight, separatorHeight, designScale, scale)) {
            delete cell;
            return nullptr;
        }
        cell->autorelease();
        return cell;
    }

    bool init(float width, float cellHeight, float lineHeight, engine::Size designScale,
              float scale) {
        nameLabel =
            ZyLabel::create("", ZyLabel::FONT_TYPE_REGULAR, NAME_FONT_SIZE * scale,
                            engine::Size(NAME_WIDTH * scale, 0), engine::TextHAlignment::LEFT,
                            engine::TextVAlignment::CENTER, true);
        checkMark = engine::Sprite::create(CHECK_MARK_IMAGE);
        engine::LayerColor* separator =
            engine::LayerColor::create(SEPARATOR_COLOR, width, lineHeight);
        if (!nameLabel || !checkMark || !separator) {
            return false;
        }
        nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        nameLabel->setTextColor(engine::Color4B::BLACK);
        nameLabel->setOverflow(engine::LabelOverflow::SHRINK);
        nameLabel->enableWrap(false);
        nameLabel->setPosition(NAME_LEFT * designScale.width, cellHeight / 2 - NAME_DROP * scale);
        addChild(nameLabel);
        checkMark->setScale(scale);
        checkMark->setAnchorPoint(engine::Vec2(1, 0.5f));
        checkMark->setPosition(CHECK_MARK_RIGHT * designScale.width, cellHeight / 2);
        checkMark->setVisible(false);
        addChild(checkMark);
        addChild(separator);
        return true;
    }

    void show(const LanguageObject& language, bool isSelected) {
        nameLabel->setString(language.name);
        checkMark->setVisible(isSelected);
    }
    void setChecked(bool isChecked) { checkMark->setVisible(isChecked); }

private:
    LanguageCell() = default;

    engine::Label* nameLabel = nullptr;
    engine::Sprite* checkMark = nullptr;
};

engine::Scene* LanguageViewController::createScene(std::function<void()> callback) {
    return makeScene<LanguageViewController>(std::move(callback));
}

bool LanguageViewController::init(std::function<void()> callback) {
    if (!BaseViewController::init(nullptr, false)) {
        return false;
    }
    completionCallback = std::move(callback);
    const DesignLayout layout = measureDesignLayout();
    const float scale = layout.scale;
    const float width = layout.visibleSize.width;
    const float height = layout.visibleSize.height;
    const float barHeight = topBarLayer->getContentSize().height;
    rowWidth = width;
    rowHeight = ROW_HEIGHT * designScale.height;
    separatorHeight = designScale.height;

    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B::WHITE, width, height);
    cancelButton = createBarButton("cancel", ZyLabel::FONT_TYPE_REGULAR, barHeight, scale);
    doneButton = createBarButton("done", ZyLabel::FONT_TYPE_BOLD, barHeight, scale);
    tableView = engine::ui::TableView::create(this, engine::Size(width, height - barHeight));
    if (!cover || !cancelButton || !doneButton || !tableView) {
        return false;
    }
    // Plain white over the base's background image.
    backgroundLayer->addChild(cover, COVER_Z_ORDER);

    topBarLayer->setVisible(true);
    if (titleLabel) {
        titleLabel->setString(LanguageManager::getTranslation("language"));
    }
    cancelButton->setPosition(BUTTON_SIDE_MARGIN * designScale.width, 0);
    cancelButton->callbackTap = [this] { tapCancel(); };
    topBarLayer->addChild(cancelButton);
    doneButton->setPosition(width - BUTTON_SIDE_MARGIN * designScale.width - barHeight, 0);
    doneButton->callbackTap = [this] { tapDone(); };
    doneButton->setVisible(false);
    topBarLayer->addChild(doneButton);

    tableView->setDelegate(this);
    tableView->setPosition(0, layout.bannerHeight);
    addChild(tableView, TABLE_Z_ORDER);
    return true;
}

void LanguageViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
    completionCallback = nullptr;
}

void LanguageViewController::initInterface() {
    unscheduleAllCallbacks();
    loadInterface();
}

void LanguageViewController::loadInterface() {
    const LanguageManager* manager = LanguageManager::getInstance();
    languageObjects = manager ? manager->languageObjects : engine::RefVector<LanguageObject>();
    // The user's touched language stays the selection when the new list still has it; else the
    // current language is.
    LanguageObject* kept = nullptr;
    LanguageObject* current = nullptr;
    for (LanguageObject* language : languageObjects) {
        if (!kept && selectedLanguage &&
            toLower(language->code) == toLower(selectedLanguage->code)) {
            kept = language;
        }
        if (!current && isCurrentLanguage(language->code)) {
            current = language;
        }
    }
    selectedLanguage = kept ? kept : current;
    selectedCell = nullptr;
    tableView->reloadData();
}

void LanguageViewController::releaseAll() {
    completionCallback = nullptr;
}

void LanguageViewController::tapCancel() {
    SoundUtils::playClick();
    // Copied, since the callback replaces this screen, which drops its own copy on the way out.
    const std::function<void()> callback = completionCallback;
    if (callback) {
        callback();
    }
}

void LanguageViewController::tapDone() {
    SoundUtils::playClick();
    if (selectedLanguage) {
        LanguageManager::setLanguageCode(selectedLanguage->code);
    }
    const std::function<void()> callback = completionCallback;
    if (callback) {
        callback();
    }
}

engine::Size LanguageViewController::tableCellSizeForIndex(engine::ui::TableView* /*table*/,
                                                           ssize_t index) {
    const bool isTopmost = index == static_cast<ssize_t>(languageObjects.size()) - 1;
    return engine::Size(rowWidth, isTopmost ? rowHeight : rowHeight + separatorHeight);
}

engine::ui::TableViewCell* LanguageViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                    ssize_t index) {
    // The table holds only the cells made here.
    auto* cell = static_cast<LanguageCell*>(table->dequeueCell());
    if (!cell) {
        cell = LanguageCell::create(rowWidth, rowHeight, separatorHeight, designScale,
                                    std::min(designScale.width, designScale.height));
        if (!cell) {
            return nullptr;
        }
    }
    LanguageObject* language = languageAtCell(index);
    const bool isSelected = language && language == selectedLanguage.get();
    if (cell == selectedCell && !isSelected) {
        selectedCell = nullptr;
    }
    cell->setVisible(language != nullptr);
    if (language) {
        cell->show(*language, isSelected);
    }
    if (isSelected) {
        selectedCell = cell;
    }
    return cell;
}

ssize_t LanguageViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    return static_cast<ssize_t>(languageObjects.size());
}

void LanguageViewController::tableCellTouched(engine::ui::TableView* /*table*/,
                                              engine::ui::TableViewCell* cell,
                                              engine::Vec2 pointInCell) {
    const engine::Rect row(0, 0, rowWidth, rowHeight);
    if (!cell || !row.containsPoint(pointInCell) || !cell->isVisible()) {
        return;
    }
    SoundUtils::playClick();
    LanguageObject* language = languageAtCell(cell->getIndex());
    if (!language) {
        return;
    }
    if (selectedCell) {
        selectedCell->setChecked(false);
    }
    auto* languageCell = static_cast<LanguageCell*>(cell);
    languageCell->setChecked(true);
    selectedLanguage = language;
    selectedCell = languageCell;
    doneButton->setVisible(!isCurrentLanguage(language->code));
}

LanguageObject* LanguageViewController::languageAtCell(ssize_t index) const {
    const ssize_t count = static_cast<ssize_t>(languageObjects.size());
    const ssize_t shown = count - 1 - index;
    return shown >= 0 && shown < count ? languageObjects[static_cast<size_t>(shown)] : nullptr;
}
