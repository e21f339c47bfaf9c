/*
 * The result screen is checked from both its sources, a run just finished and a stored record. A
 * finished run is posted at once and again each second until an answer carries a usable link, and
 * the history file is written along with each post and once more with the link. Most tests answer
 * by hand through the fixture's scripted client; one fixture puts a real HTTP client and a
 * loopback server in its place, and another attaches a renderer to read pixels. Requests and phone
 * calls pile up within a test, so cases clear them or count from a starting point.
 */
#include "results/ResultViewController.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/LoopbackHttpServer.h"
#include "results/HistoryFile.h"
#include "results/QRCodeViewController.h"
#include "results/ResultDetailViewController.h"
#include "tests/platform/http/RefusingPort.h"
#include "tests/results/ResultScreenFixture.h"
#include "tests/results/SymbolDecoder.h"
#include "widgets/ResultItemView.h"

namespace {

constexpr const char* LINK = "https://api.quillfen.example/r/7f3a9c";
using test::BACK_IMAGE;
using test::SHARE_IMAGE;
// Green stands for a run in which no check falls short, and that includes an empty run; a single
// check that did not pass makes the text red.
constexpr engine::Color4B GREEN{76, 190, 57, 255};
constexpr engine::Color4B RED{255, 0, 0, 255};

// The link is inserted without escaping, so it must not contain quotes or backslashes.
std::string acceptedBody(const std::string& link) {
    return R"({"status":true,"urlResult":")" + link + R"("})";
}

// The tile that shows the group.
ResultItemView* tileOf(engine::Node* screen, const ResultObject* group) {
    return static_cast<ResultItemView*>(screen->findNode([group](engine::Node* node) {
        auto* tile = dynamic_cast<ResultItemView*>(node);
        return tile && tile->getResultObject() == group && tile->isVisible();
    }));
}

std::optional<historyfile::StoredResult> readStored(const std::string& text) {
    return historyfile::readFileText(text);
}

class ResultViewControllerTest : public ResultScreenFixture {};

TEST_F(ResultViewControllerTest, PutsEveryKindIntoItsGroup) {
    // Display, audio, sensor, connectivity, camera; every other kind is in the others group.
    const std::vector<std::vector<int>> groupKinds = {
        {8, 9, 10, 11, 26}, {21, 22, 23, 24, 28}, {4, 5, 6, 7, 25, 27, 39, 40}, {2, 3, 31, 32},
        {18, 30},
    };
    CheckList list;
    // Both ends are included, so even the NONE and COMPLETE kinds are given to the screen and have
    // to land in a group.
    for (int kind = DEVICE_CHECK_NONE; kind <= DEVICE_CHECK_COMPLETE; ++kind) {
        test::addCheck(list, static_cast<ENUM_DEVICE_CHECK_INDEX>(kind));
    }
    ResultViewController* screen = showResult(list);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->resultObjects.size(), 6u);

    std::vector<std::set<int>> expected(6);
    for (int kind = DEVICE_CHECK_NONE; kind <= DEVICE_CHECK_COMPLETE; ++kind) {
        // A kind starts in the last group and moves only if one of the lists names it, so a newly
        // added kind is expected among the others.
        size_t group = 5;
        for (size_t named = 0; named < groupKinds.size(); ++named) {
            const std::vector<int>& kinds = groupKinds[named];
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
                group = named;
            }
        }
        expected[group].insert(kind);
    }
    for (size_t group = 0; group < 6; ++group) {
        SCOPED_TRACE(screen->resultObjects[group]->key);
        // Sets make the comparison independent of the order within a group, while a missing or
        // misplaced kind still shows.
        std::set<int> kinds;
        for (const DeviceCheckObject* check : screen->resultObjects[group]->deviceChecks) {
            kinds.insert(check->type);
        }
        EXPECT_EQ(kinds, expected[group]);
    }
    // Counting starts at zero, so the kinds up to and including COMPLETE number COMPLETE + 1.
    EXPECT_EQ(screen->totalCount, DEVICE_CHECK_COMPLETE + 1);
}

TEST_F(ResultViewControllerTest, ShowsTheModelThePassedShareAndTheTimeOfTheRun) {
    using State = ENUM_DEVICE_CHECK_STATE;
    constexpr State PASSED = DEVICE_CHECK_STATE_PASSED;
    constexpr State FAILED = DEVICE_CHECK_STATE_FAILED;
    struct Case {
        std::vector<State> states;
        const char* passed;
        engine::Color4B color;
        const char* reason;
    };
    // The percentage is rounded: 1/3 is 33.3 and gives 33, 2/3 is 66.7 and gives 67, and 1/8 is
    // exactly 12.5 and gives 13. With no checks the share is shown as 0 instead of being divided
    // by zero.
    const Case cases[] = {
        {{}, "0/0 (0%) Passed", GREEN, "no checks"},
        {{PASSED, PASSED}, "2/2 (100%) Passed", GREEN, "all passed"},
        {{PASSED, DEVICE_CHECK_STATE_SKIPPED, DEVICE_CHECK_STATE_NOT_SUPPORTED},
         "1/3 (33%) Passed",
         RED,
         "skipped and not supported count but do not pass"},
        {{PASSED, PASSED, FAILED}, "2/3 (67%) Passed", RED, "rounded to the nearest"},
        {{PASSED, FAILED, FAILED, FAILED, FAILED, FAILED, FAILED, FAILED},
         "1/8 (13%) Passed",
         RED,
         "a half rounds away from zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CheckList list;
        for (const State state : c.states) {
            // One kind serves for every check, since the share depends on the states and not on
            // the groups.
            test::addCheck(list, DEVICE_CHECK_BLUETOOTH)->state = state;
        }
        ResultViewController* screen = showResult(list);
        ASSERT_NE(screen, nullptr);
        const engine::Label* passed = test::findLabel(screen, c.passed);
        ASSERT_NE(passed, nullptr);
        EXPECT_EQ(passed->getTextColor(), c.color);
        // For a finished run the model and capacity come from the phone; a stored record brings
        // its own.
        EXPECT_NE(test::findLabel(screen, "Simulated Phone 1 64"), nullptr);
        EXPECT_NE(test::findLabel(screen, "14:05:09 03/07/2026"), nullptr);
    }
}

TEST_F(ResultViewControllerTest, PostsTheRunAndKeepsItInAHistoryFileWithoutTheWifiPassword) {
    settings->isExternalModeEnabled = true;
    std::ofstream(environment.getRoot() / "shared" / "testList.txt")
        << "wifi:Office:hunter2;bluetooth;gps;";
    // Reading the three entries gives five checks. The filter then drops the two that the request
    // did not name, and the "_2_3_" in the file name below confirms that three are counted.
    const CheckList read = DataManager::initDeviceChecksWithUpdateOrNot("", "");
    ASSERT_EQ(read.size(), 5u);
    CheckList list = historyfile::filterReplayedChecks(read, false, false);
    list[0]->state = DEVICE_CHECK_STATE_PASSED;
    list[1]->state = DEVICE_CHECK_STATE_PASSED;
    list[2]->state = DEVICE_CHECK_STATE_FAILED;

    ResultViewController* screen = showResult(list);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(client.getRequests().size(), 1u) << "posted at once";
    // A copy is taken, so the body can still be compared with the file after the client has
    // recorded more.
    const http::HttpRequest request = client.getRequests()[0];
    EXPECT_EQ(request.url, SERVICE_ADDRESS);
    // The name holds the time of the run, 14:05:09 on 3 July 2026, then two passed out of three
    // checks.
    const std::string name = "20260703140509_2_3_7.json";
    EXPECT_EQ(historyFiles(), std::vector<std::string>{name});
    const std::string text = readHistory(name);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    // A reverse search limited to position 0 matches only at the start, so this is a prefix test.
    // The password is gone but the colon before it stays, which keeps the entry's number of
    // fields.
    EXPECT_EQ(text.rfind(R"({"requestName":"testList.txt",)"
                         R"("requestString":"wifi:Office:;bluetooth;gps;","resultString":)",
                         0),
              0u)
        << text;
    auto stored = readStored(text);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->resultString, request.body) << "the file keeps what was posted";
    // No answer has come yet, so the first version of the file carries the default link.
    EXPECT_EQ(stored->urlResult, DEFAULT_LINK);
    rapidjson::Document body;
    body.Parse(request.body.data(), request.body.size());
    ASSERT_TRUE(body.IsObject());
    EXPECT_STREQ(body["numPassedCheckups"].GetString(), "2");
    EXPECT_STREQ(body["testTime"].GetString(), "2026-07-03 14:05:09");
    EXPECT_STREQ(body["testDuration"].GetString(), "95");

    client.respondToNext(answer(200, acceptedBody(LINK)));
    test::step(0);
    // The first write came with the post and the second with the accepted link. The time and the
    // counts have not changed, so both go to the same name.
    EXPECT_EQ(historyWrites(), 2) << "once more with the link";
    EXPECT_EQ(historyFiles(), std::vector<std::string>{name});
    stored = readStored(readHistory(name));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->urlResult, LINK);
    EXPECT_EQ(stored->requestString, "wifi:Office:;bluetooth;gps;");
}

TEST_F(ResultViewControllerTest, PostsOnceASecondUntilAnAnswerCarriesTheLink) {
    struct Case {
        http::HttpResponse response;
        bool isAccepted;
        const char* reason;
    };
    // Only the error text is set, so this response has no successful status and no body, as when
    // nothing was reached.
    http::HttpResponse noNetwork;
    noNetwork.errorText = "Could not connect";
    const Case cases[] = {
        {noNetwork, false, "no network"},
        {answer(200, R"({"status":1,"urlResult":"https://x.example/1"})"), false,
         "a status that is not the literal true"},
        {answer(200, R"({"urlResult":7})"), false, "a link that is not a text"},
        {answer(200, R"({"urlResult":""})"), false, "an empty link"},
        {answer(302, acceptedBody(LINK)), false, "a status outside 2xx"},
        {answer(200, R"({"urlResult":"https://x.example/1"})"), true, "no status is accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The phone's calls can be cleared, but the client's requests keep growing from case to
        // case, so posts are counted from here.
        phone->clearCalls();
        const size_t sent = client.getRequests().size();
        ResultViewController* screen = showResult({});
        ASSERT_NE(screen, nullptr);
        // A rejected answer gives one post at once and one after each of the three seconds, four
        // in all. After an accepted answer the timer posts no more, and the later rounds find
        // nothing waiting for a response.
        for (int second = 0; second < 3; ++second) {
            client.respondToNext(c.response);
            test::runFor(1.0f);
        }
        const size_t posts = client.getRequests().size() - sent;
        EXPECT_EQ(posts, c.isAccepted ? 1u : 4u);
        // Each post writes the file, so four rejected posts give four writes. Acceptance takes
        // two: one with the only post and one with the link.
        EXPECT_EQ(historyWrites(), c.isAccepted ? 2 : 4);
        EXPECT_EQ(code(screen)->isVisible(), c.isAccepted);
        EXPECT_EQ(codeSpinner(screen)->isVisible(), !c.isAccepted);
        EXPECT_EQ(screen->urlResult, c.isAccepted ? "https://x.example/1" : DEFAULT_LINK);
    }
}

TEST_F(ResultViewControllerTest, AnswerToAPostDroppedOnLeavingIsIgnoredAndTheNextTickPostsAgain) {
    ResultViewController* screen = showResult(makeChecks({{DEVICE_CHECK_GPS, "gps"}}));
    ASSERT_NE(screen, nullptr);
    ResultItemView* tile = tileOf(screen, screen->resultObjects[RESULT_TYPE_CONNECTIVITY]);
    ASSERT_NE(tile, nullptr);
    // Opening a group covers the result screen, which is what makes it give up its post.
    test::tapNode(tile);
    test::step(0);
    ASSERT_NE(currentScreen<ResultDetailViewController>(), nullptr);
    EXPECT_TRUE(client.isDropped(0)) << "leaving drops the pending post";

    director->popScene();
    test::step(0);
    ASSERT_EQ(currentScreen<ResultViewController>(), screen);
    // The answer is addressed to request 0 on purpose: it arrives after that request was dropped,
    // and it is well formed, so only its being dropped can keep the link from showing.
    client.respond(0, answer(200, acceptedBody("https://x.example/old")));
    test::step(0);
    EXPECT_FALSE(code(screen)->isVisible()) << "the dropped post's answer is ignored";
    test::runFor(1.0f);
    ASSERT_EQ(client.getRequests().size(), 2u) << "the next tick posts again";
    client.respond(1, answer(200, acceptedBody(LINK)));
    test::step(0);

    EXPECT_TRUE(code(screen)->isVisible());
    EXPECT_EQ(code(screen)->getText(), LINK);
    // Two posts write the file once each, and the accepted link writes it a third time.
    EXPECT_EQ(historyWrites(), 3);
    const auto stored = readStored(readHistory(historyFiles().at(0)));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->urlResult, LINK);
    EXPECT_EQ(historyFiles().size(), 1u) << "the same file is rewritten";
}

TEST_F(ResultViewControllerTest, TilesOpenTheirGroupAndTheCodeOpensItsLinkOnlyOnceShown) {
    ResultViewController* screen = showResult({});
    ASSERT_NE(screen, nullptr);
    // The run is empty, so this also shows that a group without checks has a tile and opens.
    for (size_t group = 0; group < screen->resultObjects.size(); ++group) {
        SCOPED_TRACE(group);
        ResultItemView* tile = tileOf(screen, screen->resultObjects[group]);
        ASSERT_NE(tile, nullptr);
        test::tapNode(tile);
        test::step(0);
        auto* detail = currentScreen<ResultDetailViewController>();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->resultObject, screen->resultObjects[group]);
        director->popScene();
        test::step(0);
    }

    // The tap goes to the node around the code, which takes the touches both while the code is
    // hidden and once it is shown.
    test::tapNode(code(screen)->getParent());
    test::step(0);
    EXPECT_EQ(currentScreen<ResultViewController>(), screen) << "no link shown yet";

    // The service's link is drawn as it came and opened only when it is a web link.
    const std::string hostile = "javascript:alert(1)";
    // Opening the tiles dropped the pending post, so a second has to pass before there is a new
    // one to answer.
    test::runFor(1.0f);
    client.respondToNext(answer(200, acceptedBody(hostile)));
    test::step(0);
    ASSERT_TRUE(code(screen)->isVisible());
    const QRDrawNode* node = code(screen);
    // The module data is indexed by column first and row second, and a nonzero value is a dark
    // module. Decoding the drawn modules shows that the text was encoded unchanged.
    EXPECT_EQ(decodeImage(renderSymbol(
                  node->getModuleCount(),
                  [node](int column, int row) { return node->getModuleData()[column][row] != 0; })),
              hostile);
    test::tapNode(code(screen)->getParent());
    test::step(0);
    auto* qrScreen = currentScreen<QRCodeViewController>();
    ASSERT_NE(qrScreen, nullptr);
    engine::Label* link = test::findLabel(qrScreen, hostile);
    ASSERT_NE(link, nullptr);
    test::tapNode(link);
    // The tap on the link must not hand it to the platform, because its scheme is not one of the
    // web.
    EXPECT_TRUE(engine::Application::getOpenedURLs().empty());

    test::tapNode(test::findSprite(qrScreen, BACK_IMAGE));
    test::step(0);
    ASSERT_EQ(currentScreen<ResultViewController>(), screen);
    test::tapNode(test::findSprite(screen, BACK_IMAGE));
    test::step(0);
    EXPECT_NE(RecordingScreen::getCurrent(), nullptr) << "back pops the screen";
}

TEST_F(ResultViewControllerTest, StoredRecordShowsItsOwnLinkAndNeverPosts) {
    struct Case {
        std::string stored;
        std::string shown;
        const char* reason;
    };
    const Case cases[] = {
        {LINK, LINK, "the record's link"},
        {"", DEFAULT_LINK, "no stored link shows this phone's default link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        phone->clearCalls();
        // The record is held for the whole case, since the screen is given only a plain pointer.
        // Its name says 2026 while the fields set below say 2025, so the expected labels can only
        // come from the fields.
        const auto record = test::adopt(HistoryObject::create("20260703140509_1_2_7.json"));
        record->modelName = "Pixel 9";
        record->capacity = "128 GB";
        // The C time structure counts years from 1900 and months from 0, so 11 is December.
        // Minutes and seconds are left alone and show as 00.
        record->testTime.tm_year = 2025 - 1900;
        record->testTime.tm_mon = 11;
        record->testTime.tm_mday = 24;
        record->testTime.tm_hour = 9;
        record->urlResult = c.stored;
        record->deviceChecks = makeChecks({{DEVICE_CHECK_GPS, "gps"}, {DEVICE_CHECK_WIFI, "wifi"}});
        // The wifi check keeps its initial state, which does not count as passed, and that gives
        // 1/2.
        record->deviceChecks[0]->state = DEVICE_CHECK_STATE_PASSED;

        ResultViewController* screen = showResult({}, record.get());
        ASSERT_NE(screen, nullptr);
        // Two seconds would be enough for the post at once and two more by the timer, so an empty
        // request list rules out both.
        test::runFor(2.0f);
        EXPECT_TRUE(client.getRequests().empty());
        EXPECT_EQ(historyWrites(), 0);
        EXPECT_TRUE(code(screen)->isVisible());
        EXPECT_FALSE(codeSpinner(screen)->isVisible());
        EXPECT_EQ(code(screen)->getText(), c.shown);
        EXPECT_NE(test::findLabel(screen, "Pixel 9 128 GB"), nullptr);
        EXPECT_NE(test::findLabel(screen, "1/2 (50%) Passed"), nullptr);
        EXPECT_NE(test::findLabel(screen, "09:00:00 24/12/2025"), nullptr);

        test::tapNode(code(screen)->getParent());
        test::step(0);
        auto* qrScreen = currentScreen<QRCodeViewController>();
        ASSERT_NE(qrScreen, nullptr);
        // The code's own screen must show the same link as the result screen, including when it is
        // the default one.
        EXPECT_NE(test::findLabel(qrScreen, c.shown), nullptr);
    }
}

// The real HTTP client on its own thread, answering through the director's main-thread queue,
// against a server on the loopback address.
class ResultPostLoopTest : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        // The client finishes its work on another thread and hands the answer to the director,
        // which runs it during a frame. Without frames no answer would reach the screen.
        curl = http::CurlHttpClient::create(
            [](std::function<void()> task) {
                engine::Director::getInstance()->performOnMainThread(std::move(task));
            },
            {.connect = std::chrono::milliseconds(2000), .total = std::chrono::milliseconds(2000)});
        ASSERT_NE(curl, nullptr);
        // This takes the place of the scripted client that the base fixture works with. Only a
        // plain pointer is passed, so curl has to live as long as something may post.
        http::setHttpClient(curl.get());
    }

    void TearDown() override {
        // The base teardown goes first, while the client still exists, because the screens and the
        // API manager may still refer to it.
        ResultScreenFixture::TearDown();
        curl.reset();
    }

    // Frames until the pending post is answered; false when it is not within a few seconds.
    static bool waitForAnswer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The short sleep leaves time to the network thread, and the zero-length frame runs queued
        // answers without advancing the posting timer. Waiting therefore causes no extra posts,
        // however long it takes.
        while (APIManager::getInstance()->isRequesting()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            test::step(0);
        }
        return true;
    }

    std::unique_ptr<http::CurlHttpClient> curl;
};

TEST_F(ResultPostLoopTest, PostsOnceASecondUntilTheServiceAnswersWithTheLink) {
    struct Case {
        std::optional<http::ScriptedReply> reply;
        bool isAccepted;
        const char* reason;
    };
    const Case cases[] = {
        {std::nullopt, false, "the connection is refused"},
        {http::ScriptedReply{500, acceptedBody(LINK), {}}, false, "the service fails"},
        {http::ScriptedReply{200, R"({"status":true,"urlResult":)", {}}, false, "a body cut short"},
        {http::ScriptedReply{200, R"({"status":true})", {}}, false, "accepted without a link"},
        {http::ScriptedReply{200, acceptedBody(LINK), {}}, true, "accepted with the link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        phone->clearCalls();
        // The object lives until the end of the case, so the port goes on refusing for all of its
        // posts.
        RefusingPort refusing;
        ASSERT_NE(refusing.port, 0);
        std::unique_ptr<http::LoopbackHttpServer> server;
        int port = refusing.port;
        if (c.reply) {
            server = std::make_unique<http::LoopbackHttpServer>(*c.reply);
            ASSERT_NE(server->getPort(), 0);
            port = server->getPort();
        }
        // The address has to be set before the screen is shown, because the first post leaves at
        // once.
        settings->resultServiceAddress = "http://127.0.0.1:" + std::to_string(port);

        ResultViewController* screen = showResult(makeChecks({{DEVICE_CHECK_GPS, "gps"}}));
        ASSERT_NE(screen, nullptr);
        // Each round takes one answer and then lets the timer post again. After three rounds the
        // fourth post is still open, so one more wait follows before anything is counted.
        for (int second = 0; second < 3; ++second) {
            ASSERT_TRUE(waitForAnswer());
            test::runFor(1.0f);
        }
        ASSERT_TRUE(waitForAnswer());

        const int posts = c.isAccepted ? 1 : 4;
        EXPECT_EQ(historyWrites(), c.isAccepted ? 2 : 4);
        EXPECT_EQ(code(screen)->isVisible(), c.isAccepted);
        EXPECT_EQ(codeSpinner(screen)->isVisible(), !c.isAccepted);
        EXPECT_EQ(code(screen)->getText(), c.isAccepted ? LINK : DEFAULT_LINK);
        if (server) {
            // Only a running server can count what arrived; for the refused connection the number
            // of history writes stands in for the number of posts.
            const std::vector<http::ReceivedRequest> received = server->getReceived();
            ASSERT_EQ(received.size(), static_cast<size_t>(posts));
            EXPECT_EQ(received[0].requestLine, "POST /phoneapi/add HTTP/1.1");
            const auto stored = readStored(readHistory(historyFiles().at(0)));
            ASSERT_TRUE(stored.has_value());
            // The file keeps the body of the latest post, not of the first one, since each post
            // rewrites it.
            EXPECT_EQ(received.back().body, stored->resultString);
            EXPECT_EQ(stored->urlResult, c.isAccepted ? LINK : DEFAULT_LINK);
        }
    }
}

// A scene renderer draws every frame, so that the screen's picture can be read.
class ResultPictureTest : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        renderer = engine::SceneRenderer::create();
        ASSERT_NE(renderer, nullptr);
        renderer->attach();
    }

    void TearDown() override {
        // Drawing stops before the scenes are taken down, and the renderer itself is released only
        // after the base teardown.
        renderer->detach();
        ResultScreenFixture::TearDown();
        renderer.reset();
    }

    // The screen's pixels in a square of the window, row 0 at the top, as grey.
    GreyImage readGrey(engine::Rect area) {
        const int left = static_cast<int>(area.origin.x);
        // The window's origin is at the bottom left, while pixel rows count from the top. In a
        // window 1136 high, an area from y 20 to y 30 starts at row 1106.
        const int top = static_cast<int>(director->getWinSize().height - area.getMaxY());
        GreyImage image{static_cast<int>(area.size.width), static_cast<int>(area.size.height), {}};
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                const engine::Color4B pixel = renderer->getPixel(left + column, top + row);
                // The channels are added as int, so the sum cannot overflow: white is 765 and
                // gives 255.
                image.pixels.push_back(static_cast<uint8_t>((pixel.r + pixel.g + pixel.b) / 3));
            }
        }
        return image;
    }

    std::unique_ptr<engine::SceneRenderer> renderer;
};

TEST_F(ResultPictureTest, CodeInThePictureDecodesToTheLink) {
    ResultViewController* screen = showResult(makeChecks({{DEVICE_CHECK_GPS, "gps"}}));
    ASSERT_NE(screen, nullptr);
    client.respondToNext(answer(200, acceptedBody(LINK)));
    test::step(0);
    // After the frame that delivers the answer, one more is drawn, so the pixels read below
    // contain the code.
    test::step(0);

    const QRDrawNode* node = code(screen);
    ASSERT_TRUE(node->isVisible());
    // The node's local origin is its lower left corner, so the area begins one margin before it
    // and is two margins wider and higher than the code.
    const engine::Vec2 corner = node->convertToWorldSpace(engine::Vec2());
    // The white frame round the code stands in for its quiet zone.
    const float margin = 16;
    const GreyImage picture =
        readGrey(engine::Rect(corner.x - margin, corner.y - margin, node->getSize() + 2 * margin,
                              node->getSize() + 2 * margin));
    EXPECT_EQ(decodeImage(picture), LINK);
}

TEST_F(ResultPictureTest, ShareSavesAReadablePictureWithoutTheTopBarControls) {
    ResultViewController* screen = showResult(makeChecks({{DEVICE_CHECK_GPS, "gps"}}));
    ASSERT_NE(screen, nullptr);
    engine::Sprite* share = test::findSprite(screen, SHARE_IMAGE);
    ASSERT_NE(share, nullptr);
    test::tapNode(share);
    // The controls are hidden as soon as the tap is handled, before the next frame is drawn, and
    // that keeps them out of the picture.
    EXPECT_FALSE(share->isVisibleOnStage());
    EXPECT_FALSE(test::findSprite(screen, BACK_IMAGE)->isVisibleOnStage());
    // This frame takes the picture, saves it and passes it to the phone.
    test::step(0);

    const std::string path = (environment.getWritableFolder() / "sharing.png").string();
    ASSERT_EQ(test::countCalls(*phone, "shareImage"), 1);
    for (const java::JavaCall& call : phone->getCalls()) {
        if (call.method == "shareImage") {
            ASSERT_FALSE(call.arguments.empty());
            // The phone gets the path as the first argument, and it must name the same file that
            // is read back below.
            EXPECT_EQ(std::get<std::string>(call.arguments.front()), path);
        }
    }
    const engine::RefPtr<engine::Texture2D> picture(engine::Texture2D::createWithPNGFile(path));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixelsWide(), 640);
    EXPECT_EQ(picture->getPixelsHigh(), 1136);
    const std::vector<uint8_t>& pixels = picture->getPixels();
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t byte) { return byte != 0; }));
    // Once the picture is saved the button is visible again, so hiding lasts only for the capture.
    EXPECT_TRUE(share->isVisibleOnStage());
}

}  // namespace
