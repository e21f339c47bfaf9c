/*
 * Tests the screen that shows a link as a QR code with the link's text below it. The code is
 * checked in two ways: its module data is rendered and decoded alone, and the window's pixels are
 * read back and decoded, with a further search for dark modules that are not fully black. For the
 * pixel check areaOf converts the node's corners to window pixels, and both pixel readers sample
 * by that area. The remaining tests tap the link, the back button and the share button.
 */
#include "results/QRCodeViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "results/QRDrawNode.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/results/SymbolDecoder.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScreenPicture.h"

namespace {

using test::BACK_IMAGE;
using test::SHARE_IMAGE;
constexpr const char* LINK = "https://api.quillfen.example/result?id=7f3a9c";

// Only records the links it is asked to open.
class LinkOpeningApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class QRCodeViewControllerTest : public ScreenFixture {
protected:
    QRCodeViewController* pushScreen(const std::string& link) {
        baseScene = engine::Scene::create();
        runScene(baseScene);
        engine::Scene* scene = QRCodeViewController::createScene(link);
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(scene);
        step(0);
        screen = screenOf<QRCodeViewController>(scene);
        return screen;
    }

    QRDrawNode* code() const {
        return static_cast<QRDrawNode*>(screen->findNode(
            [](engine::Node* node) { return dynamic_cast<QRDrawNode*>(node) != nullptr; }));
    }

    LinkOpeningApplication application;
    engine::Scene* baseScene = nullptr;
    QRCodeViewController* screen = nullptr;
};

TEST_F(QRCodeViewControllerTest, ShowsTheCodeOfTheLinkAndTheLinkUnderIt) {
    ASSERT_NE(pushScreen(LINK), nullptr);
    QRDrawNode* node = code();
    ASSERT_NE(node, nullptr);
    // The display is the design frame, so the 400-unit square is 400 points.
    EXPECT_FLOAT_EQ(node->getSize(), 400);
    ASSERT_GT(node->getModuleCount(), 0);
    // The module data is indexed by column first, then row, and a non-zero entry is a dark module.
    // Swapping the two would mirror the symbol across its diagonal.
    const GreyImage image = renderSymbol(node->getModuleCount(), [&](int column, int row) {
        return node->getModuleData()[column][row] != 0;
    });
    EXPECT_EQ(decodeImage(image), LINK);
    engine::Label* link = findLabel(screen, LINK);
    ASSERT_NE(link, nullptr);
    // World y grows upwards, so the link's centre must lie below the node's origin, its lower left
    // corner.
    EXPECT_LT(contentCentre(link).y, node->convertToWorldSpace(engine::Vec2()).y);
}

// Where the drawn symbol lies in the window's pixels, row 0 at the top.
struct SymbolArea {
    float left = 0;
    float top = 0;
    float moduleSide = 0;
    int moduleCount = 0;
};

SymbolArea areaOf(const QRDrawNode& node) {
    // The symbol is taken to span the node's size rounded down to a whole unit. World y grows
    // upwards while image rows grow downwards: in a window 1136 high, an upper edge at y 900
    // becomes top 236. The module count is a divisor, so it must not be 0.
    const float extent = std::floor(node.getSize());
    const engine::Vec2 lowerLeft = node.convertToWorldSpace(engine::Vec2());
    const engine::Vec2 upperRight = node.convertToWorldSpace(engine::Vec2(extent, extent));
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    return {lowerLeft.x, windowHeight - upperRight.y,
            (upperRight.x - lowerLeft.x) / static_cast<float>(node.getModuleCount()),
            node.getModuleCount()};
}

// The window's pixels round the symbol, with a margin of four modules for zbar's quiet zone.
GreyImage readSymbol(const ScreenPicture& picture, const SymbolArea& area) {
    const float margin = 4 * area.moduleSide;
    const auto left = static_cast<int>(std::floor(area.left - margin));
    const auto top = static_cast<int>(std::floor(area.top - margin));
    // Both margins are included: 25 modules of 10 pixels with a margin of 40 give a side of 330.
    const auto side = static_cast<int>(
        std::ceil(area.moduleSide * static_cast<float>(area.moduleCount) + 2 * margin));
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    GreyImage image{side, side, {}};
    for (int row = top; row < top + side; ++row) {
        for (int column = left; column < left + side; ++column) {
            // The half pixel aims at the pixel's centre, and the row is turned back into an upward
            // y: row 0 of a window 1136 high is sampled at 1135.5.
            const engine::Color3B pixel = picture.colourAt(
                {static_cast<float>(column) + 0.5f, windowHeight - static_cast<float>(row) - 0.5f});
            image.pixels.push_back(static_cast<uint8_t>((pixel.r + pixel.g + pixel.b) / 3));
        }
    }
    return image;
}

// The pixels that lie wholly on dark modules yet are not black: a seam where two dark modules
// meet shows up here, the grey edge of a dark module next to a light one does not.
std::vector<std::string> findLightPixelsOnDarkModules(const ScreenPicture& picture,
                                                      const QRDrawNode& node,
                                                      const SymbolArea& area, int& checkedPixels) {
    // Gives the first and last module a pixel touches along one axis. With start 10 and modules
    // 2.5 wide, pixel 12 covers 0.8 to 1.2 and touches modules 0 and 1. Pixel 14 covers 1.6 to 2
    // and touches module 1 alone, because rounding up less one keeps an end exactly on an edge out
    // of the next module.
    const auto modulesUnder = [&area](float start, int pixel) {
        return std::pair{
            static_cast<int>(std::floor((static_cast<float>(pixel) - start) / area.moduleSide)),
            static_cast<int>(std::ceil((static_cast<float>(pixel) + 1 - start) / area.moduleSide)) -
                1};
    };
    const auto isAllDark = [&](std::pair<int, int> columns, std::pair<int, int> rows) {
        // Pixels that reach past the symbol are turned away before the module data is indexed.
        if (columns.first < 0 || rows.first < 0 || columns.second >= area.moduleCount ||
            rows.second >= area.moduleCount) {
            return false;
        }
        for (int column = columns.first; column <= columns.second; ++column) {
            for (int row = rows.first; row <= rows.second; ++row) {
                if (node.getModuleData()[column][row] == 0) {
                    return false;
                }
            }
        }
        return true;
    };
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    const auto extent =
        static_cast<int>(std::ceil(area.moduleSide * static_cast<float>(area.moduleCount)));
    std::vector<std::string> light;
    // Lets the caller tell an empty list that means black modules from one where no pixel
    // qualified.
    checkedPixels = 0;
    // The loops go one pixel past the extent, as a symbol that starts inside a pixel can end
    // inside the next one. Surplus pixels fail the dark test.
    for (int row = static_cast<int>(area.top); row <= static_cast<int>(area.top) + extent; ++row) {
        for (int column = static_cast<int>(area.left);
             column <= static_cast<int>(area.left) + extent; ++column) {
            if (!isAllDark(modulesUnder(area.left, column), modulesUnder(area.top, row))) {
                continue;
            }
            ++checkedPixels;
            const engine::Color3B pixel = picture.colourAt(
                {static_cast<float>(column) + 0.5f, windowHeight - static_cast<float>(row) - 0.5f});
            if (pixel.r != 0 || pixel.g != 0 || pixel.b != 0) {
                light.push_back(std::to_string(column) + "," + std::to_string(row) + ": " +
                                std::to_string(pixel.r));
            }
        }
    }
    return light;
}

TEST_F(QRCodeViewControllerTest, PictureOfTheCodeReadsAsTheLinkAndIsBlackOnEveryDarkModule) {
    // 1080 is 1.6875 times 640, so the two widths can put module edges at different places within
    // the pixels.
    const engine::Size displays[] = {{640, 1136}, {1080, 1920}};
    for (const engine::Size& display : displays) {
        SCOPED_TRACE(std::to_string(display.width) + " x " + std::to_string(display.height));
        startFresh();
        engine::Director::getInstance()->setWindowSize(display);
        // Created once the window has its size and before the screen is pushed, since the screen's
        // later frames are read from it.
        const ScreenPicture picture;
        ASSERT_TRUE(picture.isReady());
        ASSERT_NE(pushScreen(LINK), nullptr);
        const QRDrawNode* node = code();
        ASSERT_NE(node, nullptr);
        ASSERT_GT(node->getModuleCount(), 0);
        const SymbolArea area = areaOf(*node);

        EXPECT_EQ(decodeImage(readSymbol(picture, area)), LINK);
        int checkedPixels = 0;
        const std::vector<std::string> light =
            findLightPixelsOnDarkModules(picture, *node, area, checkedPixels);
        EXPECT_GT(checkedPixels, 0);
        // The message is built only when the assertion fails, and then the list has a first entry
        // for front() to return.
        EXPECT_TRUE(light.empty())
            << light.size() << " light pixels, the first at " << light.front();
    }
}

TEST_F(QRCodeViewControllerTest, OpensOnlyWebLinksWhenTheTextIsTapped) {
    struct Case {
        std::string link;
        std::vector<std::string> opened;
        const char* reason;
    };
    const Case cases[] = {
        {LINK, {LINK}, "an https link"},
        {"http://quillfen.example/r", {"http://quillfen.example/r"}, "an http link"},
        {"javascript:alert(1)", {}, "no web link"},
        {"file:///etc/passwd", {}, "a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The list is static and keeps the links of the case before, so each case empties it
        // first.
        engine::Application::clearOpenedURLs();
        ASSERT_NE(pushScreen(c.link), nullptr);
        // A link that must not open is still displayed, so it can be found and tapped; the tap
        // then has to leave the list empty.
        engine::Label* link = findLabel(screen, c.link);
        ASSERT_NE(link, nullptr);
        tap(contentCentre(link));
        EXPECT_EQ(engine::Application::getOpenedURLs(), c.opened);
    }
}

TEST_F(QRCodeViewControllerTest, ShowsALinkTooLongForACodeWithoutOne) {
    // More bytes than version 40 holds at level L.
    const std::string link = "https://quillfen.example/" + std::string(3000, 'a');
    ASSERT_NE(pushScreen(link), nullptr);
    QRDrawNode* node = code();
    ASSERT_NE(node, nullptr);
    // The node stays on the screen but draws nothing, and tapping the text still opens the link.
    EXPECT_TRUE(node->getShapes().empty());
    engine::Label* text = findLabel(screen, link);
    ASSERT_NE(text, nullptr);
    tap(contentCentre(text));
    EXPECT_EQ(engine::Application::getOpenedURLs(), std::vector<std::string>{link});
}

TEST_F(QRCodeViewControllerTest, BackPopsTheScreen) {
    ASSERT_NE(pushScreen(LINK), nullptr);
    engine::Sprite* back = findSprite(screen, BACK_IMAGE);
    ASSERT_NE(back, nullptr);
    tap(contentCentre(back));
    step(0);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), baseScene);
}

TEST_F(QRCodeViewControllerTest, ShareHandsASavedPictureToTheShareSheet) {
    ASSERT_NE(pushScreen(LINK), nullptr);
    engine::Sprite* share = findSprite(screen, SHARE_IMAGE);
    ASSERT_NE(share, nullptr);
    tap(contentCentre(share));
    // The button goes at once, and the single frame that follows saves the picture, shares it and
    // brings the button back.
    EXPECT_FALSE(share->isVisibleOnStage());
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
}

}  // namespace
