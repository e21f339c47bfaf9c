/*
 * Drives the completion screen on a simulated phone and checks what it writes to the shared
 * folder, what it posts and when the app ends. A test puts a sequence into DataManager, shows the
 * screen for its last entry, then moves time with step or taps. Posts wait in the scripted client
 * until respondToNext, and a further step delivers the answer. A step of 0 seconds handles queued
 * work without advancing the countdown, while step(1) makes a tick. Loops over cases reset the
 * shared state, but the client's request list keeps growing, so counts there are relative to an
 * earlier reading.
 */
#include "results/CompleteViewController.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/http/HttpResponse.h"
#include "tests/results/ResultHandOverFixture.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/CheckObjects.h"
#include "widgets/ZyErrorPopup.h"
#include "widgets/ZyPopup.h"

namespace {

using test::answer;
using test::failure;
using CheckList = engine::RefVector<DeviceCheckObject>;

// Written in text request mode. The fixture starts in JSON mode, which writes the other file.
constexpr const char* TEXT_FILE = "result.txt";
constexpr const char* JSON_FILE = "result.json";

// The hand-over's start, on which the completion screen is shown alone.
class CompleteViewControllerTest : public ResultHandOverFixture {
protected:
    static DeviceCheckObject* addCheck(CheckList& checks, ENUM_DEVICE_CHECK_INDEX type,
                                       const std::string& key,
                                       ENUM_DEVICE_CHECK_STATE state = DEVICE_CHECK_STATE_PASSED) {
        DeviceCheckObject* check = test::addCheck(checks, type);
        check->key = key;
        check->title = key;
        check->state = state;
        return check;
    }

    // The start check, three checks and the completion marker with its time limit.
    DeviceCheckObject* setSequence(int markerSeconds) {
        // The first and last entries frame the run and are not reported. The three between them
        // are, including the failed one, so a result holds bluetooth, vibration and glass.
        CheckList checks;
        addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
        addCheck(checks, DEVICE_CHECK_BLUETOOTH, "bluetooth");
        addCheck(checks, DEVICE_CHECK_VIBRATION, "vibration", DEVICE_CHECK_STATE_FAILED);
        addCheck(checks, DEVICE_CHECK_GLASS, "glass");
        DeviceCheckObject* marker =
            addCheck(checks, DEVICE_CHECK_COMPLETE, "COMPLETE", DEVICE_CHECK_STATE_UNTESTED);
        // With 0 the countdown is already at its end, and the first tick submits.
        marker->seconds = markerSeconds;
        DataManager::getInstance()->setSequenceDeviceChecks(checks);
        return marker;
    }

    // Runs the completion screen of the marker and shows it.
    CompleteViewController* show(DeviceCheckObject* marker) {
        engine::Scene* scene = CompleteViewController::createScene(marker);
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        // Lets the screen enter without time passing, so the countdown still stands at its full
        // length when the test begins.
        step(0);
        return dynamic_cast<CompleteViewController*>(
            scene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    // One frame `seconds` later: due ticks run and queued answers arrive.
    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    // A touch that begins and ends at one point, followed by a frame of no duration, so that a tap
    // submits without also causing a tick.
    static void tap() {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, 0, engine::Vec2(100, 100));
        dispatcher->injectTouch(engine::TouchPhase::ENDED, 0, engine::Vec2(100, 100));
        step(0);
    }

    size_t countCalls(const std::string& method) const {
        return static_cast<size_t>(test::countCalls(*phone, method));
    }

    // The keys of the entries of "result.txt", whose last part is the closing word alone.
    std::vector<std::string> getWrittenKeys() const {
        std::vector<std::string> keys;
        const std::string text = readShared(TEXT_FILE);
        size_t start = 0;
        // Entries end with a semicolon and start with their key, up to a number sign. In
        // bluetooth#...;glass#...;FINISHED the loop takes two keys and leaves start at the closing
        // word. A missing file has no semicolon, so it yields no keys and fails the check of that
        // word.
        for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
            keys.push_back(text.substr(start, text.find('#', start) - start));
            start = end + 1;
        }
        EXPECT_EQ(text.substr(start), "FINISHED");
        return keys;
    }
};

std::vector<std::string> getKeys(const CheckList& checks) {
    std::vector<std::string> keys;
    for (const DeviceCheckObject* check : checks) {
        keys.push_back(check->key);
    }
    return keys;
}

TEST_F(CompleteViewControllerTest, ReportsTheSequenceWithoutItsEnds) {
    struct Case {
        bool isShowAll;
        bool isWriteAll;
        std::vector<std::string> reported;
        std::vector<std::string> written;
        const char* reason;
    };
    // The two switches act at different stages: isShowAll decides whether an unsupported check is
    // in the screen's list, isWriteAll whether a listed one reaches the file. That is why
    // isWriteAll alone changes nothing.
    const Case cases[] = {
        {false, false, {"bluetooth", "glass"}, {"bluetooth", "glass"}, "unsupported left out"},
        {true,
         false,
         {"bluetooth", "proximity", "glass"},
         {"bluetooth", "glass"},
         "showall reports it, but only writeall writes it"},
        {true,
         true,
         {"bluetooth", "proximity", "glass"},
         {"bluetooth", "proximity", "glass"},
         "showall and writeall"},
        {false, true, {"bluetooth", "glass"}, {"bluetooth", "glass"}, "writeall alone"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        resetState();
        // Has to follow resetState, which sets the mode back to JSON.
        SettingManager::getInstance()->requestMode = TEXT_REQUEST_MODE;
        DataManager* data = DataManager::getInstance();
        data->isShowAll = test.isShowAll;
        data->isWriteAll = test.isWriteAll;
        // The first and last entries are dropped whatever their kinds; kind 0 always.
        CheckList checks;
        // The ends have kinds that are reported elsewhere in this list, so their absence shows
        // that position decides and not kind.
        addCheck(checks, DEVICE_CHECK_BLUETOOTH, "first");
        addCheck(checks, DEVICE_CHECK_BLUETOOTH, "bluetooth");
        addCheck(checks, DEVICE_CHECK_NONE, "none");
        addCheck(checks, DEVICE_CHECK_PROXIMITY, "proximity", DEVICE_CHECK_STATE_NOT_SUPPORTED)
            ->isNotSupported = true;
        addCheck(checks, DEVICE_CHECK_GLASS, "glass");
        DeviceCheckObject* last = addCheck(checks, DEVICE_CHECK_GLASS, "last");
        data->setSequenceDeviceChecks(checks);

        CompleteViewController* screen = show(last);
        ASSERT_NE(screen, nullptr);
        // The screen's list is checked before the tap, since it is settled when the screen shows;
        // the tap then writes the file.
        EXPECT_EQ(getKeys(screen->deviceChecks), test.reported);
        tap();
        EXPECT_EQ(getWrittenKeys(), test.written);
    }
}

TEST_F(CompleteViewControllerTest, CountdownSubmitsAtTheTickAfterItReachesZero) {
    struct Case {
        int markerSeconds;
        int firstSubmittingTick;
        const char* reason;
    };
    const Case cases[] = {
        {0, 1, "the default time limit submits one second after showing"},
        {3, 4, "three seconds count down, the fourth tick submits"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        resetState();
        const size_t sentBefore = client.getRequests().size();
        ASSERT_NE(show(setSequence(test.markerSeconds)), nullptr);
        // With 3 seconds, the ticks 1 to 3 bring the countdown to 0 and nothing may leave yet.
        // With 0 seconds, the loop does not run at all.
        for (int tick = 1; tick < test.firstSubmittingTick; ++tick) {
            step(1);
        }
        EXPECT_EQ(client.getRequests().size(), sentBefore);
        EXPECT_EQ(readShared(JSON_FILE), "<missing>");
        step(1);
        ASSERT_EQ(client.getRequests().size(), sentBefore + 1);
        // The file and the post carry the same text, so a receiver of either gets the same result.
        EXPECT_EQ(readShared(JSON_FILE), client.getRequests().back().body);
        // Removed so that the next case's check for a missing file does not find this one.
        std::filesystem::remove(root / "shared" / JSON_FILE);
    }
}

TEST_F(CompleteViewControllerTest, EveryTickAtZeroWritesAgainButPostsOnlyWhenNothingIsInFlight) {
    ASSERT_NE(show(setSequence(0)), nullptr);
    step(1);
    ASSERT_EQ(client.getRequests().size(), 1u);
    EXPECT_EQ(countCalls("writeTextToSharing"), 1u);

    // Writing and posting are separate: this tick writes the file a second time, but the
    // unanswered post holds back another.
    step(1);
    EXPECT_EQ(client.getRequests().size(), 1u) << "the first post is still on its way";
    EXPECT_EQ(countCalls("writeTextToSharing"), 2u);

    ASSERT_TRUE(client.respondToNext(failure()));
    // Delivers the failure without a tick, so the new post can be tied to the step(1) that
    // follows.
    step(0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    step(1);
    EXPECT_EQ(client.getRequests().size(), 2u) << "a failed post is sent again at the next tick";
}

TEST_F(CompleteViewControllerTest, TouchSubmitsAtOnceAndNotAgainWhileThePostIsInFlight) {
    // Ten seconds keep the countdown out of the way: the test makes no ticks, so the posts come
    // from the taps.
    CompleteViewController* screen = show(setSequence(10));
    ASSERT_NE(screen, nullptr);
    tap();
    ASSERT_EQ(client.getRequests().size(), 1u);
    EXPECT_EQ(readShared(JSON_FILE), client.getRequests()[0].body);

    // The first post is still unanswered, so this tap must not add a second one.
    tap();
    EXPECT_EQ(client.getRequests().size(), 1u);

    ASSERT_TRUE(client.respondToNext(answer(200, R"({"status":true})")));
    step(0);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(CompleteViewControllerTest, OnlyAnAcceptedSubmissionEndsTheApp) {
    struct Case {
        http::HttpResponse response;
        bool isEnded;
        const char* reason;
    };
    // A body without a status counts as accepted. Only an explicit false or a failed exchange
    // keeps the app running.
    const Case cases[] = {
        {answer(200, R"({"status":true})"), true, "accepted"},
        {answer(200, "{}"), true, "accepted without a status"},
        {answer(200, R"({"status":false,"msg":"no"})"), false, "refused"},
        {failure(), false, "no network"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        // Also stops the post that a refused case leaves unanswered at its end, so the next case
        // begins with nothing in flight.
        resetState();
        const size_t sentBefore = client.getRequests().size();
        ASSERT_NE(show(setSequence(0)), nullptr);
        step(1);
        ASSERT_TRUE(client.respondToNext(test.response));
        step(0);
        EXPECT_EQ(engine::Director::getInstance()->isEnded(), test.isEnded);
        // The box and the end of the app exclude each other: one of the two follows an answer.
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, !test.isEnded) << "the retry box";
        step(1);
        // After a refusal the next tick posts again, even with the box on the screen, which makes
        // two requests; after an accepted result there is just the first.
        EXPECT_EQ(client.getRequests().size(), sentBefore + (test.isEnded ? 1 : 2))
            << "nothing is posted once the result is in";
    }
}

TEST_F(CompleteViewControllerTest, NothingIsPostedWhileTheDeviceCharges) {
    phone->getProfile().isCharging = true;
    ASSERT_NE(show(setSequence(0)), nullptr);
    // The tick and the tap both reach the submission. Each writes the file, which makes two
    // writes, but charging holds back both posts.
    step(1);
    tap();
    EXPECT_TRUE(client.getRequests().empty());
    EXPECT_EQ(countCalls("writeTextToSharing"), 2u);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(CompleteViewControllerTest, FailedWriteOffersToWriteAgainWithoutSubmitting) {
    // A folder inside a plain file can be neither made nor written.
    std::ofstream(root / "shared" / "blocker") << "";
    phone->getProfile().sharedFolder = (root / "shared" / "blocker" / "shared").string();
    CompleteViewController* screen = show(setSequence(10));
    ASSERT_NE(screen, nullptr);
    tap();
    // Searched for in the screen's own tree, because this box is a child of the screen, unlike the
    // shared popup that a refused post shows.
    auto* box = dynamic_cast<ZyErrorPopup*>(
        screen->findNode([](engine::Node* node) { return dynamic_cast<ZyErrorPopup*>(node); }));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isShowing);
    // The heading and the message are separate labels, and each has to match in full.
    for (const char* text : {"error", "Could not write result.json"}) {
        EXPECT_NE(box->findNode([text](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }),
                  nullptr)
            << text;
    }
    // The post went out although the write failed. It is answered here so that it is no longer in
    // flight: otherwise a post wrongly sent by OK would be held back and go unnoticed. The refusal
    // keeps the app from ending.
    ASSERT_TRUE(client.respondToNext(answer(200, R"({"status":false})")));
    step(0);

    // The folder becomes usable again before OK is tapped, so the second write can succeed.
    phone->getProfile().sharedFolder = (root / "shared").string();
    box->tapOk();
    step(0);
    EXPECT_EQ(countCalls("writeTextToSharing"), 2u);
    EXPECT_EQ(readShared(JSON_FILE), client.getRequests()[0].body);
    EXPECT_EQ(client.getRequests().size(), 1u) << "OK writes without submitting";
    EXPECT_FALSE(box->isShowing);
}

TEST_F(CompleteViewControllerTest, EndTimeIsSetWhenTheScreenFirstShows) {
    DataManager* data = DataManager::getInstance();
    // A value that the screen could not produce itself, so the check below shows that the start
    // time is left alone.
    data->autoTestStartTime = 1;
    // The clock is read on both sides of showing the screen, because the exact second of the end
    // time cannot be known.
    const std::time_t before = std::time(nullptr);
    CompleteViewController* screen = show(setSequence(0));
    const std::time_t after = std::time(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_GE(data->autoTestEndTime, before);
    EXPECT_LE(data->autoTestEndTime, after);
    EXPECT_EQ(data->autoTestStartTime, 1);

    // A later entry keeps the first one's time.
    data->autoTestEndTime = 5;
    // Covering the screen and uncovering it makes it enter again. The frame after each change lets
    // the director carry it out.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    step(0);
    engine::Director::getInstance()->popScene();
    step(0);
    EXPECT_EQ(data->autoTestEndTime, 5);
}

TEST_F(CompleteViewControllerTest, SequenceModeEndsOnItOnceRegistered) {
    // Lets the sequence find this screen by itself; the other tests create its scene directly.
    ASSERT_TRUE(CompleteViewController::registerScreen());
    SettingManager::getInstance()->isSequenceMode = true;
    DeviceCheckObject* marker = setSequence(0);
    // An empty scene runs first, so finding the completion screen later proves that pushNextScene
    // put it there.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    step(0);
    // The sequence stands past its last check, as after that check's verdict.
    DataManager* data = DataManager::getInstance();
    // The sequence has five entries, so this is index 4, the marker.
    data->nextCheckIndex = static_cast<int>(data->getSequenceDeviceChecks().size()) - 1;
    data->pushNextScene(0, nullptr);
    step(0);
    step(0);

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* screen =
        dynamic_cast<CompleteViewController*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->check, marker);
    EXPECT_EQ(getKeys(screen->deviceChecks),
              (std::vector<std::string>{"bluetooth", "vibration", "glass"}));
    // Without a check there is no scene, and callers get null instead of an empty screen.
    EXPECT_EQ(CompleteViewController::createScene(nullptr), nullptr);
}

TEST_F(CompleteViewControllerTest, TellsTheUserThatTheTestIsComplete) {
    // Comes before the screen is built, since its label is compared with the English wording.
    LanguageManager::preload();
    CompleteViewController* screen = show(setSequence(0));
    ASSERT_NE(screen, nullptr);
    const engine::Node* label = screen->findNode([](engine::Node* node) {
        auto* text = dynamic_cast<engine::Label*>(node);
        return text && text->getString() == "The test is complete.";
    });
    EXPECT_NE(label, nullptr);
}

}  // namespace
