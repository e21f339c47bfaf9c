#include "results/Submission.h"

#include <rapidjson/document.h>

#include <optional>
#include <string_view>

#include "catalogue/RequestText.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "results/APIManager.h"
#include "results/ResultGlobals.h"
#include "results/ResultService.h"
#include "widgets/ZyPopup.h"

namespace {

void reportSubmission(bool exit, bool wait) {
    // A copy, so a callback that starts a new hand-over cannot destroy itself.
    const DataManager::SubmitResultCallback callback = _callbackSubmitResult;
    if (callback) {
        callback(exit, wait);
    }
}

std::string getSubmissionAddress() {
    if (!_apiSubmitResult.empty()) {
        return _apiSubmitResult;
    }
    return SettingManager::getInstance()->resultServiceAddress + resultservice::SUBMIT_PATH;
}

// A body that parses as JSON is accepted unless it is an object whose "status" is anything but
// the literal true; `message` is then its "msg" text.
bool isAccepted(std::string_view body, std::string& message) {
    rapidjson::Document document;
    if (!outsidejson::parse(body, document)) {
        return false;
    }
    if (!document.IsObject()) {
        return true;
    }
    message = requesttext::getStringMember(document, "msg").value_or("");
    const auto status = document.FindMember("status");
    return status == document.MemberEnd() || status->value.IsTrue();
}

void askToRetry(const std::string& title, const std::string& message, const std::string& body) {
    ZyPopup::showWithOptions(title, message);
    ZyPopup* popup = ZyPopup::getInstance();
    popup->callbackOk = [body] {
        checkToSubmitResult(body);
        reportSubmission(false, true);
    };
    popup->callbackCancel = [] { reportSubmission(false, false); };
}

void onSubmissionAnswered(const std::string& body, const http::HttpResponse& response) {
    if (!response.hasSucceeded) {
        reportSubmission(false, false);
        askToRetry(LanguageManager::getTranslation("result_no_internet_access"),
                   LanguageManager::getTranslation("result_turn_on_internet"), body);
        return;
    }
    std::string serviceMessage;
    if (isAccepted(response.body, serviceMessage) &&
        resultservice::isSuccessStatus(response.statusCode)) {
        reportSubmission(true, false);
        return;
    }
    // The service's text is shown as it came, never used as a format.
    const std::string message = "msg = \"" + serviceMessage + "\"\n" +
                                LanguageManager::getTranslation("result_submit_failed");
    reportSubmission(false, false);
    askToRetry(LanguageManager::getTranslation("error"), message, body);
}

}  // namespace

void checkToSubmitResult(const std::string& body) {
    APIManager* api = APIManager::getInstance();
    // A post still on its way is not sent again; its own answer settles the submission.
    if (NativeUtils::isCharging() || !api || api->isRequesting()) {
        return;
    }
    api->postJSON(getSubmissionAddress(), body, [body](const http::HttpResponse& response) {
        onSubmissionAnswered(body, response);
    });
}

bool DataManager::isSubmittingResult() {
    const APIManager* api = APIManager::getInstance();
    return api && api->isRequesting();
}
