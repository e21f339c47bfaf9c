#include "results/QRCodeViewController.h"

#include <gtest/gtest.h>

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
    const GreyImage image = renderSymbol(node->getModuleCount(), [&](int column, int row) {
        return node->getModuleData()[column][row] != 0;
    });
    EXPECT_EQ(decodeImage(image), LINK);
    engine::Label* link = findLabel(screen, LINK);
    ASSERT_NE(link, nullptr);
    EXPECT_LT(contentCentre(link).y, node->convertToWorldSpace(engine::Vec2()).y);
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
        engine::Application::clearOpenedURLs();
        ASSERT_NE(pushScreen(c.link), nullptr);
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
