// The result service's answers. The input's sections: the HTTP status, the body answering the
// result screen's post, and the body answering a station's submission.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "fuzz/support/FuzzApp.h"
#include "fuzz/support/FuzzRules.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/http/ScriptedHttpClient.h"
#include "results/APIManager.h"
#include "results/ResultViewController.h"
#include "results/Submission.h"

namespace {

// The answer always counts as delivered, so the input varies the status and the body but not a
// failed connection.
http::HttpResponse answer(int status, std::string body) {
    http::HttpResponse response;
    response.hasSucceeded = true;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

// Every file that the answer left in the history folder.
void expectValidHistoryFiles(const std::filesystem::path& folder) {
    // An empty folder passes. Each file is read whole and in binary, so that the JSON rule sees
    // the bytes as they were written.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        fuzz::expectValidJson("a history file",
                              std::string(std::istreambuf_iterator<char>(file), {}));
    }
}

// Puts a plain scene at the bottom, pushes the result screen over it and steps once before
// answering, so that the screen can send its post first. The last step runs what the answer queued
// for the main thread.
void answerTheResultScreen(http::ScriptedHttpClient& client, int status, const std::string& body) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->step(0);
    engine::RefVector<DeviceCheckObject> checks;
    DeviceCheckObject* check = DeviceCheckObject::create(DEVICE_CHECK_GPS);
    checks.pushBack(check);
    // The list keeps its own reference from pushBack(), so the one held since create() is given up
    // here.
    check->release();
    engine::Scene* scene = ResultViewController::createScene(checks, nullptr);
    if (!scene) {
        return;
    }
    director->pushScene(scene);
    director->step(0);
    client.respondToNext(answer(status, body));
    director->step(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    // Tasks from the client are queued on the director, so an answer takes effect in a later
    // step() and not inside respondToNext().
    http::ScriptedHttpClient client([](std::function<void()> task) {
        engine::Director::getInstance()->performOnMainThread(std::move(task));
    });
    // The client is a local object, so the earlier one is kept here to be put back before this
    // function returns.
    http::HttpClient* previousClient = http::getHttpClient();
    http::setHttpClient(&client);

    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    const int status = requesttext::parseInt(fuzz::takeSection(rest));
    const std::string screenBody = fuzz::takeSection(rest);
    const std::string submissionBody = fuzz::takeSection(rest);
    answerTheResultScreen(client, status, screenBody);
    // Must come before the reset() below, which empties the history folder.
    expectValidHistoryFiles(app.getHistoryFolder());

    // Stops the screen's request before the submission starts, so that the two exchanges stay
    // apart.
    APIManager::getInstance()->stopRequest();
    checkToSubmitResult("{}");
    client.respondToNext(answer(status, submissionBody));
    engine::Director::getInstance()->step(0);

    APIManager::getInstance()->stopRequest();
    // The app is reset while the scripted client still exists and is still installed; only then is
    // the earlier client put back.
    app.reset();
    http::setHttpClient(previousClient);
    return 0;
}
