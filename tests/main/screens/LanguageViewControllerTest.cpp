/*
 * Checks the language screen through real touches on a small assets folder that each test gets for
 * itself. SetUp builds the folder, useLanguages writes the language list and makes LanguageManager
 * load it, and runScreen opens the screen and finds its table. Tests then touch rows and buttons
 * and read back the check marks, the Done label and the language code. Cancel and Done end in a
 * callback that counts its calls and puts an empty scene in the screen's place, after which the
 * screen and table pointers may be used only if something still holds the screen.
 */
#include "main/LanguageViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/LanguageManager.h"
#include "core/LanguageObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UserDefault.h"
#include "platform/engine/ui/TableView.h"
#include "platform/engine/ui/TableViewCell.h"
#include "tests/support/ScreenFixture.h"

namespace {

// findSprite matches the end of a texture path. If this name were wrong, every row would look
// unchecked, so the last test makes sure that the image exists.
constexpr const char* CHECK_MARK_IMAGE = "images/icos/ico_language_checked.png";

struct Language {
    std::string code;
    std::string name;
};

// English and German have tables; the others are only names in the list.
const std::vector<Language> LANGUAGES = {
    {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"it", "Italiano"}};

// Replaces a file that is already there, which lets useLanguages write the list several times in
// one test.
void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The screen on assets of the test's own: the shipped images and base texts, and a language
// list of the test's choice.
class LanguageViewControllerTest : public ScreenFixture {
protected:
    void SetUp() override {
        // Comes first because it creates the folder that the assets are placed in.
        ScreenFixture::SetUp();
        const std::filesystem::path shipped = test::shippedAssetsFolder();
        assets = folder / "assets";
        std::filesystem::create_directories(assets / "languages");
        // Links stand in for copies here, and removing the test's folder deletes the links without
        // touching what they point to. The languages folder is a real one, since the tests write
        // into it.
        for (const char* shared : {"images", "fonts", "files"}) {
            std::filesystem::create_directory_symlink(shipped / shared, assets / shared);
        }
        std::filesystem::copy_file(shipped / "languages" / "base.json",
                                   assets / "languages" / "base.json");
        writeText(assets / "languages" / "en.json", "{}");
        writeText(assets / "languages" / "de.json", R"({"cancel": "Abbrechen"})");
        // Must come before useLanguages, whose preload reads the list from this path.
        engine::FileUtils::getInstance()->setAssetsPath(assets.string());
        useLanguages(LANGUAGES);
    }

    // Makes the list LanguageManager offers, as the app loads it at start-up.
    void useLanguages(const std::vector<Language>& languages) {
        std::string info = R"({"supported_languages": [)";
        for (size_t i = 0; i < languages.size(); ++i) {
            // Puts a comma before each item but the first, giving for example {"key": "en",
            // "value": "English"},{"key": "de", "value": "Deutsch"}. Nothing is escaped, so codes
            // and names must not contain quotes or backslashes.
            info += (i ? "," : "") + std::string(R"({"key": ")") + languages[i].code +
                    R"(", "value": ")" + languages[i].name + R"("})";
        }
        writeText(assets / "languages" / "info.json", info + "]}");
        // SetUp has already loaded a list, so that one is dropped before the new file is read.
        LanguageManager::resetForTesting();
        LanguageManager::preload();
    }

    // Returns null if the scene, the screen or its table is absent, so one assertion in the test
    // covers all three.
    LanguageViewController* runScreen() {
        engine::Scene* scene = LanguageViewController::createScene([this] {
            ++callbackCount;
            // A new scene for each call, kept so that a test can tell whether it is the one
            // running.
            mainScene = engine::Scene::create();
            engine::Director::getInstance()->replaceScene(mainScene);
        });
        if (!scene) {
            return nullptr;
        }
        runScene(scene);
        screen = dynamic_cast<LanguageViewController*>(
            scene->getChildByTag(BaseViewController::SCREEN_TAG));
        table = screen
                    ? static_cast<engine::ui::TableView*>(screen->findNode([](engine::Node* node) {
                          return dynamic_cast<engine::ui::TableView*>(node) != nullptr;
                      }))
                    : nullptr;
        return table ? screen : nullptr;
    }

    // The cell that shows the list's row, top row first; null while it is out of view.
    engine::ui::TableViewCell* cellOfRow(size_t row) const {
        const auto count =
            static_cast<ssize_t>(LanguageManager::getInstance()->languageObjects.size());
        // The table counts its cells from the bottom: with four languages, row 0 is cell 3 and row
        // 3 is cell 0.
        return table->cellAtIndex(count - 1 - static_cast<ssize_t>(row));
    }

    // Also false for a row that is out of view, as it has no cell to look at.
    bool isChecked(size_t row) const {
        engine::ui::TableViewCell* cell = cellOfRow(row);
        engine::Sprite* mark = cell ? findSprite(cell, CHECK_MARK_IMAGE) : nullptr;
        return mark && mark->isVisible();
    }

    // The rows in view whose check mark shows.
    std::vector<size_t> checkedRows(size_t rowCount) const {
        std::vector<size_t> rows;
        for (size_t row = 0; row < rowCount; ++row) {
            if (isChecked(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    void touchRow(size_t row) {
        // Looked up anew for each touch, because scrolling and reloading can give a row another
        // cell. A failed assertion leaves only this helper, not the calling test.
        engine::ui::TableViewCell* cell = cellOfRow(row);
        ASSERT_NE(cell, nullptr);
        // The lower part of the cell is its row; the gap above it is the separator's.
        tap(cell->convertToWorldSpace(engine::Vec2(DISPLAY_SIZE.width / 2, 20)));
    }

    // A label that exists but is hidden, itself or through a parent, counts as not shown.
    bool isDoneShown() const {
        engine::Label* done = findLabel(screen, LanguageManager::getTranslation("done"));
        return done && done->isVisibleOnStage();
    }

    void tapLabel(const std::string& key) {
        engine::Label* label = findLabel(screen, LanguageManager::getTranslation(key));
        ASSERT_NE(label, nullptr);
        tap(contentCentre(label));
        // Lets the scene change requested by the button take place.
        step(0);
    }

    std::filesystem::path assets;
    LanguageViewController* screen = nullptr;
    engine::ui::TableView* table = nullptr;
    engine::Scene* mainScene = nullptr;
    int callbackCount = 0;
};

TEST_F(LanguageViewControllerTest, ListsTheLanguagesTopDownAndMarksTheCurrentOne) {
    ASSERT_NE(runScreen(), nullptr);
    EXPECT_EQ(screen->titleLabel->getString(), LanguageManager::getTranslation("language"));
    for (size_t row = 0; row < LANGUAGES.size(); ++row) {
        SCOPED_TRACE(LANGUAGES[row].name);
        engine::ui::TableViewCell* cell = cellOfRow(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(findLabel(cell, LANGUAGES[row].name), nullptr);
    }
    // Row 0 is English, the language code that the fixture sets before each test.
    EXPECT_EQ(checkedRows(LANGUAGES.size()), std::vector<size_t>{0});
    EXPECT_FALSE(isDoneShown());
}

TEST_F(LanguageViewControllerTest, ShowsDoneOnlyForALanguageOtherThanTheCurrentOne) {
    struct Case {
        size_t row;
        bool isDoneShown;
        const char* reason;
    };
    // The cases run in order on one screen, so each touch starts from the selection that the
    // previous one left.
    const Case cases[] = {
        {0, false, "the current language"},
        {1, true, "another language"},
        {0, false, "the current language again"},
        {2, true, "a language without a table"},
    };
    ASSERT_NE(runScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        touchRow(c.row);
        EXPECT_EQ(isDoneShown(), c.isDoneShown);
        EXPECT_EQ(checkedRows(LANGUAGES.size()), std::vector<size_t>{c.row});
    }
}

TEST_F(LanguageViewControllerTest, CodesThatDifferOnlyInCaseAreTheSameLanguage) {
    // The current code is the lower-case "en", which has to match "EN" in the second row.
    useLanguages({{"DE", "Deutsch"}, {"EN", "English"}});
    ASSERT_NE(runScreen(), nullptr);
    EXPECT_EQ(checkedRows(2), std::vector<size_t>{1});
    touchRow(0);
    EXPECT_TRUE(isDoneShown());
    touchRow(1);
    EXPECT_FALSE(isDoneShown());
}

TEST_F(LanguageViewControllerTest, KeepsTheTouchedRowWhateverTheTableRedraws) {
    ASSERT_NE(runScreen(), nullptr);
    touchRow(1);
    // Builds the cells afresh, so the selection survives only if it is kept outside them.
    table->reloadData();
    EXPECT_EQ(checkedRows(LANGUAGES.size()), std::vector<size_t>{1});
    // Entering again takes the list afresh.
    screen->loadInterface();
    EXPECT_EQ(checkedRows(LANGUAGES.size()), std::vector<size_t>{1});
    EXPECT_TRUE(isDoneShown());
    tapLabel("done");
    // Proves that the marked row is also the one that Done applies, not merely the one drawn as
    // checked.
    EXPECT_EQ(LanguageManager::getLanguageCode(), "de");
}

TEST_F(LanguageViewControllerTest, KeepsTheTouchedRowWhenItsCellIsReusedByScrolling) {
    std::vector<Language> many = LANGUAGES;
    // Forty more rows make 44, far more than the display can show at once.
    for (int i = 0; i < 40; ++i) {
        many.push_back({"x" + std::to_string(i), "Language " + std::to_string(i)});
    }
    useLanguages(many);
    ASSERT_NE(runScreen(), nullptr);
    touchRow(1);
    const engine::Vec2 top = table->getContentOffset();
    // To the bottom of the list, which reuses the top rows' cells, and back.
    table->setContentOffset(engine::Vec2());
    // Row 1 is cell 44 - 1 - 1 = 42. It must really have left the view, or the scroll back would
    // prove nothing.
    ASSERT_EQ(cellOfRow(1), nullptr);
    // A cell reused for another language must not bring the old check mark along.
    EXPECT_TRUE(checkedRows(many.size()).empty());
    table->setContentOffset(top);
    EXPECT_EQ(checkedRows(many.size()), std::vector<size_t>{1});
    tapLabel("done");
    EXPECT_EQ(LanguageManager::getLanguageCode(), "de");
}

TEST_F(LanguageViewControllerTest, EndsInTheCallbackWhichReplacesTheScreen) {
    struct Case {
        const char* button;
        bool touchesGerman;
        const char* languageCode;
        const char* reason;
    };
    const Case cases[] = {
        {"cancel", true, "en", "Cancel keeps the language"},
        {"done", true, "de", "Done switches to the touched language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Starts each case over, so that the language chosen in one cannot carry into the next.
        // The stored settings are read again before the list is loaded.
        LanguageManager::resetForTesting();
        engine::UserDefault::getInstance()->reload();
        useLanguages(LANGUAGES);
        callbackCount = 0;
        ASSERT_NE(runScreen(), nullptr);
        // Replacing the scene would otherwise free the screen, which is called once more at the
        // end of the case.
        const engine::RefPtr<LanguageViewController> held(screen);
        if (c.touchesGerman) {
            touchRow(1);
        }
        tapLabel(c.button);
        EXPECT_EQ(LanguageManager::getLanguageCode(), c.languageCode);
        EXPECT_EQ(callbackCount, 1);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mainScene);
        // The screen dropped its callback as it left.
        held->tapCancel();
        EXPECT_EQ(callbackCount, 1);
    }
}

TEST_F(LanguageViewControllerTest, NamesOnlyShippedImages) {
    EXPECT_TRUE(isAsset(CHECK_MARK_IMAGE));
}

}  // namespace
