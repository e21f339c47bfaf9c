/*
 * Checks which font a label gets and that its text settings arrive unchanged. The tests switch the
 * engine between the shipped assets and a folder without the font file, then create labels and
 * read back their font and layout. The font's name and the mark that says whether it is loaded as
 * a file are checked separately, since forcing the system font changes only the mark.
 */
#include "widgets/ZyLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WidgetFixture.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"

namespace {

using engine::TextHAlignment;
using engine::TextVAlignment;

constexpr const char* FONT_FILE = "fonts/noname.ttf";

class ZyLabelTest : public WidgetFixture {
protected:
    // Assets without the app's font file.
    static void useAssetsWithoutFont() {
        const std::filesystem::path folder =
            std::filesystem::path(testing::TempDir()) / "zylabel-assets-without-font";
        // The folder has to exist but gets no files, so looking up the font there finds nothing.
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setAssetsPath(folder.string());
    }
};

TEST_F(ZyLabelTest, UsesTheFontFileForEveryKindElseTheSystemFontOfTheKind) {
    struct Case {
        bool hasFontFile;
        ZyLabel::FontType type;
        bool forceSystemFont;
        std::string fontName;
        // Whether the label treats the name as a file to load or as the name of a system font.
        bool isFontFile;
        const char* reason;
    };
    // Without the file the kind decides: bold gets the heavy font and the others the plain one,
    // including the value 7, which is none of the named kinds. With the file the name is the same
    // for all three kinds.
    const Case cases[] = {
        {false, ZyLabel::FONT_TYPE_BOLD, false, "sans-serif-black", false, "bold: heavy font"},
        {false, ZyLabel::FONT_TYPE_REGULAR, false, "sans-serif", false, "regular"},
        {false, ZyLabel::FONT_TYPE_TITLE, false, "sans-serif", false, "title as regular"},
        {false, static_cast<ZyLabel::FontType>(7), false, "sans-serif", false,
         "any other kind as regular"},
        {false, ZyLabel::FONT_TYPE_BOLD, true, "sans-serif-black", false,
         "forcing changes nothing without the file"},
        {true, ZyLabel::FONT_TYPE_BOLD, false, FONT_FILE, true, "bold from the file"},
        {true, ZyLabel::FONT_TYPE_REGULAR, false, FONT_FILE, true, "regular from the file"},
        {true, ZyLabel::FONT_TYPE_TITLE, false, FONT_FILE, true, "title from the file"},
        {true, ZyLabel::FONT_TYPE_REGULAR, true, FONT_FILE, false,
         "forced: a system font named by the file's path"},
    };
    // The assets path is set in both branches, because the case before may have left the other one
    // in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.hasFontFile) {
            engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        } else {
            useAssetsWithoutFont();
        }
        // getFontPath is not told about forcing, so it names the font file even in the last case,
        // where the label does not load it as a file.
        EXPECT_EQ(ZyLabel::getFontPath(c.type), c.fontName);

        engine::Label* label = ZyLabel::create("Text", c.type, 30, {}, TextHAlignment::CENTER,
                                               TextVAlignment::CENTER, c.forceSystemFont);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFont().name, c.fontName);
        EXPECT_EQ(label->getFont().isFontFile, c.isFontFile);
    }
}

TEST_F(ZyLabelTest, MakesTheTextWithItsSizeBoxAndAlignmentsWithEitherFont) {
    // The pass with the font file uses the path set by the fixture, so it has to run before the
    // other pass changes that path.
    for (const bool hasFontFile : {true, false}) {
        SCOPED_TRACE(hasFontFile ? "font file" : "system font");
        if (!hasFontFile) {
            useAssetsWithoutFont();
        }
        // The last argument is left out, and the first pass expects the font file, so system fonts
        // are not forced by default.
        engine::Label* label =
            ZyLabel::create("Remove the headset", ZyLabel::FONT_TYPE_REGULAR, 26.5f, {300, 0},
                            TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFont().isFontFile, hasFontFile);
        EXPECT_EQ(label->getString(), "Remove the headset");
        // The half point shows that the size is not rounded to a whole number.
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 26.5f);
        EXPECT_EQ(label->getDimensions(), engine::Size(300, 0));
        EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
        EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::BOTTOM);
        // The label comes without a parent and is held by the autorelease pool, so a caller has to
        // add it to a node or retain it within the frame.
        EXPECT_EQ(label->getParent(), nullptr);
        EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(label))
            << "released at the end of the frame unless kept";
    }
}

}  // namespace
