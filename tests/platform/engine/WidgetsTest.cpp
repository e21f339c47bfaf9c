/*
 * Runs the text, list, text field and web view widgets inside a live scene and compares their
 * sizes, positions and callbacks with values worked out by hand. Fixtures build on one another:
 * the widget fixture fixes the text metric before the running scene is set up, and the text field
 * fixture adds a field with a recording delegate. Typing goes through the shared input method,
 * which passes it to the attached field, which first asks its delegate. Work that widgets put off,
 * such as a web view's reports, shows only after the director is stepped by a frame.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/InputMethod.h"
#include "platform/engine/ui/ListView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextField.h"
#include "platform/engine/ui/WebView.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine::ui {
namespace {

// The widgets on the fixed text metric, which a null layouter gives.
class WidgetsTest : public RunningSceneTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that whatever is created from then on is measured by the
        // fixed metric and the widths below hold whatever fonts the machine has.
        Label::setTextLayouter(nullptr);
        RunningSceneTest::SetUp();
    }
};

// The fixed metric: at size 20 a Latin character is 10 wide and a line 24 high.
TEST_F(WidgetsTest, TextTakesTheHeightOfItsLinesInItsAreaWidth) {
    struct Case {
        Size area;
        Size expected;
        const char* reason;
    };
    // The text has 14 characters, 140 wide on one line. In a width of 100, "aaaa bbbb" takes 90
    // and the third word no longer fits, which gives two lines of 24, or 48. A height of 0 lets
    // the text decide, while 30 is kept although two lines need 48.
    const Case cases[] = {
        {{100, 0}, {100, 48}, "wraps after the second word"},
        {{200, 0}, {200, 24}, "fits on one line"},
        {{0, 0}, {140, 24}, "no area: one unwrapped line"},
        {{100, 30}, {100, 30}, "a fixed height"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        Text* text = Text::create("aaaa bbbb cccc", "fonts/Some.ttf", 20);
        text->setTextAreaSize(test.area);
        EXPECT_EQ(text->getContentSize(), test.expected);
        EXPECT_TRUE(text->getFont().isFontFile);
    }
}

TEST_F(WidgetsTest, ListViewStacksItemsFromItsTopEdge) {
    struct Case {
        float firstHeight;
        float secondHeight;
        float contentHeight;
        const char* reason;
    };
    // The content is as high as the items together but at least as high as the view: 100 + 300 is
    // 400 and gives 500, while 400 + 500 gives 900.
    const Case cases[] = {
        {100, 300, 500, "shorter than the view: starts at the top edge"},
        {400, 500, 900, "longer than the view: scrolls, shown from its top"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        ListView* list = ListView::create({200, 500});
        scene->addChild(list);
        Node* first = Node::create();
        first->setContentSize({200, test.firstHeight});
        Node* second = Node::create();
        // The first item keeps its default anchor and this one is anchored at its top centre. Both
        // boxes are expected to start at x 0, so the layout has to allow for the anchor when it
        // sets a position.
        second->setAnchorPoint({0.5f, 1});
        second->setContentSize({150, test.secondHeight});
        list->pushBackCustomItem(first);
        list->pushBackCustomItem(second);
        EXPECT_EQ(list->getContentSize().height, test.contentHeight);
        // The offset is 0 for content of 500 and -400 for content of 900: tall content is lowered
        // until its top edge meets the view's. In content of 900 the first item spans y 500 to 900
        // and the second 0 to 500.
        EXPECT_EQ(list->getContentOffset().y, 500 - test.contentHeight);
        EXPECT_EQ(first->getBoundingBox(),
                  Rect(0, test.contentHeight - test.firstHeight, 200, test.firstHeight));
        EXPECT_EQ(second->getBoundingBox(),
                  Rect(0, test.contentHeight - test.firstHeight - test.secondHeight, 150,
                       test.secondHeight));
        // The world position of the first item's top edge is the view's top edge.
        EXPECT_EQ(first->convertToWorldSpace({0, test.firstHeight}).y, 500);
        // Takes the list out of the shared scene, so that the next case starts without it.
        list->removeFromParent();
    }
}

// At a width of 200 a line holds 20 characters, so 400 characters need 480 in height and 600 need
// 720. The first stays under the view's 500 and the second exceeds it.
TEST_F(WidgetsTest, ListViewLaysOutAgainWhenAnItemGrows) {
    ListView* list = ListView::create({200, 500});
    Text* text = Text::create("", "fonts/Some.ttf", 20);
    text->setTextAreaSize({200, 0});
    list->pushBackCustomItem(text);
    text->setString(std::string(400, 'a'));  // 20 lines of 24.
    // The string changes after the item was added, so the list is laid out again before its size
    // is read.
    list->forceDoLayout();
    EXPECT_EQ(list->getContentSize().height, 500) << "never lower than the view";
    text->setString(std::string(600, 'a'));  // 30 lines.
    list->forceDoLayout();
    EXPECT_EQ(list->getContentSize().height, 720);
    // The grown text still ends at the top of the content, which has moved from 500 to 720.
    EXPECT_EQ(text->getBoundingBox().getMaxY(), 720);
    // Removal through the general child method must also drop the item from the list's own record
    // of items.
    list->removeChild(text);
    EXPECT_TRUE(list->getItems().empty());
}

// Writes the calls it gets and refuses what it is told to.
class RecordingFieldDelegate : public TextFieldDelegate {
public:
    // The result is a refusal: true stops the field from attaching and false lets it go on. The
    // other callbacks work the same way, and each records its call before it answers.
    bool onTextFieldAttachWithIME(TextField*) override {
        calls.emplace_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(TextField*) override {
        calls.emplace_back("detach");
        return refuseDetach;
    }
    // The string is built from the pointer and the length, so no terminator is relied on. The
    // length counts bytes, which is why one accented character is recorded with a 2.
    bool onTextFieldInsertText(TextField*, const char* text, size_t length) override {
        calls.push_back("insert " + std::string(text, length) + " " + std::to_string(length));
        return refuseChanges;
    }
    bool onTextFieldDeleteBackward(TextField*, const char* text, size_t length) override {
        calls.push_back("delete " + std::string(text, length) + " " + std::to_string(length));
        return refuseChanges;
    }

    // One flag answers for both typing and deleting.
    bool refuseChanges = false;
    bool refuseAttach = false;
    bool refuseDetach = false;
    std::vector<std::string> calls;
};

class TextFieldTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        field = TextField::create("Name", "sans-serif", 24);
        // The field is given the address of a fixture member, so one delegate serves the whole
        // test and its flags can be changed between calls.
        field->setDelegate(&delegate);
        scene->addChild(field);
    }

    InputMethod* keyboard = InputMethod::getInstance();
    RecordingFieldDelegate delegate;
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, TypesOnlyWhileAttachedAndAsksTheDelegateFirst) {
    struct Step {
        // REFUSE and ACCEPT touch only the delegate's flag. The other actions go through the
        // keyboard or the field.
        enum Action { TYPE, DELETE, ATTACH, DETACH, REFUSE, ACCEPT } action;
        const char* typed;
        const char* expectedText;
        // Null means that the step must not reach the delegate.
        const char* expectedCall;
    };
    // The steps share one field, so each starts from the text the last one left. Typing before
    // ATTACH or after DETACH changes nothing and asks nobody. The two bytes C3 A9 are one UTF-8
    // character and are deleted together. A refused change is still reported, but the text stays,
    // and deleting from an empty text makes no call.
    const Step steps[] = {
        {Step::TYPE, "ab", "", nullptr},
        {Step::ATTACH, nullptr, "", "attach"},
        {Step::TYPE, "ab", "ab", "insert ab 2"},
        {Step::TYPE, "\xC3\xA9", "ab\xC3\xA9", "insert \xC3\xA9 2"},
        {Step::REFUSE, nullptr, "ab\xC3\xA9", nullptr},
        {Step::TYPE, "c", "ab\xC3\xA9", "insert c 1"},
        {Step::DELETE, nullptr, "ab\xC3\xA9", "delete \xC3\xA9 2"},
        {Step::ACCEPT, nullptr, "ab\xC3\xA9", nullptr},
        {Step::DELETE, nullptr, "ab", "delete \xC3\xA9 2"},
        {Step::DELETE, nullptr, "a", "delete b 1"},
        {Step::DELETE, nullptr, "", "delete a 1"},
        {Step::DELETE, nullptr, "", nullptr},
        {Step::DETACH, nullptr, "", "detach"},
        {Step::TYPE, "x", "", nullptr},
    };
    for (size_t index = 0; index < std::size(steps); ++index) {
        const Step& step = steps[index];
        SCOPED_TRACE("step " + std::to_string(index));
        // Each step is compared with its own calls only, so those of the step before are dropped.
        delegate.calls.clear();
        switch (step.action) {
            case Step::TYPE:
                keyboard->insertText(step.typed);
                break;
            case Step::DELETE:
                keyboard->deleteBackward();
                break;
            case Step::ATTACH:
                EXPECT_TRUE(field->attachWithIME());
                break;
            case Step::DETACH:
                EXPECT_TRUE(field->detachWithIME());
                break;
            case Step::REFUSE:
                delegate.refuseChanges = true;
                break;
            case Step::ACCEPT:
                delegate.refuseChanges = false;
                break;
        }
        EXPECT_EQ(field->getString(), step.expectedText);
        const std::vector<std::string> expectedCalls =
            step.expectedCall ? std::vector<std::string>{step.expectedCall}
                              : std::vector<std::string>{};
        EXPECT_EQ(delegate.calls, expectedCalls);
    }
}

TEST_F(TextFieldTest, ShowsThePlaceholderWhileNothingIsTyped) {
    // Through a Label pointer getString gives the text on show, while the field's own getString
    // gives what was typed, which is still empty here.
    const Label* shown = field;
    EXPECT_EQ(shown->getString(), "Name");
    field->attachWithIME();
    keyboard->insertText("Jo");
    EXPECT_EQ(shown->getString(), "Jo");
    keyboard->deleteBackward();
    keyboard->deleteBackward();
    EXPECT_EQ(shown->getString(), "Name");
}

TEST_F(TextFieldTest, AttachingAnotherFieldDetachesThisOneUnlessItsDelegateRefuses) {
    TextField* other = TextField::create("", "fonts/Some.ttf", 24);
    scene->addChild(other);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(other->attachWithIME());
    EXPECT_EQ(keyboard->getAttachedField(), other);
    // The second field has no delegate, so both calls come from the first: its own attach, then
    // the detach that the other field's attach brought about.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"attach", "detach"}));

    ASSERT_TRUE(field->attachWithIME());
    delegate.refuseDetach = true;
    // The attached field's delegate refuses to let go, so the newcomer fails and the keyboard
    // stays where it was. A direct detach is refused by the same flag.
    EXPECT_FALSE(other->attachWithIME());
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_EQ(keyboard->getAttachedField(), field);
    delegate.refuseDetach = false;
    EXPECT_TRUE(field->detachWithIME());
    EXPECT_EQ(keyboard->getAttachedField(), nullptr);

    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_EQ(keyboard->getAttachedField(), nullptr);
}

TEST_F(TextFieldTest, ADestroyedFieldLeavesTheKeyboard) {
    field->attachWithIME();
    field->removeFromParent();
    // The field pointer is not used after this step, since the scene no longer holds the field.
    director->step(FRAME);
    EXPECT_EQ(keyboard->getAttachedField(), nullptr);
    // Typing with no field attached has to pass without effect.
    keyboard->insertText("x");
}

TEST_F(WidgetsTest, WebViewRecordsLoadsAndReportsTheirEndInTheNextFrame) {
    WebView* webView = WebView::create();
    scene->addChild(webView);
    std::vector<std::string> reports;
    webView->setOnDidFinishLoading([&](WebView* sender, const std::string& url) {
        EXPECT_EQ(sender, webView);
        reports.push_back("finished " + url);
    });
    webView->setOnDidFailLoading(
        [&](WebView*, const std::string& url) { reports.push_back("failed " + url); });

    webView->loadURL("https://example.com/a", true);
    webView->loadURL("https://example.com/b");
    // Both loads are recorded in order, the second with false for the flag it left out.
    EXPECT_EQ(webView->getLoadRequests(),
              (std::vector<WebView::LoadRequest>{{"https://example.com/a", true},
                                                 {"https://example.com/b", false}}));
    // The test ends the loads by hand. The reports wait for the next step and then arrive in the
    // order in which the loads ended, the failure first.
    webView->failLoading("https://example.com/a");
    webView->finishLoading("https://example.com/b");
    EXPECT_TRUE(reports.empty());
    director->step(FRAME);
    EXPECT_EQ(reports, (std::vector<std::string>{"failed https://example.com/a",
                                                 "finished https://example.com/b"}));
}

TEST_F(WidgetsTest, WebViewOutlivesItsParentUntilTheReportArrives) {
    WebView* webView = WebView::create();
    scene->addChild(webView);
    int reports = 0;
    webView->setOnDidFinishLoading([&](WebView* sender, const std::string&) {
        ++reports;
        EXPECT_EQ(sender->getParent(), nullptr);
    });
    webView->finishLoading("https://example.com/");
    // The scene lets go of the view while a report is still due. The view must live until the
    // callback has run, which then finds it without a parent.
    webView->removeFromParent();
    director->step(FRAME);
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace engine::ui
