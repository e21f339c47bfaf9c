#pragma once

#include <string>

#include "core/SettingObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVector.h"

// The app's build-time options and the rows of the settings menu. Only requestMode, isAdsShown,
// isPortIndexShown and portIndexText change while the app runs, set by the request that was
// read last. Made on first use and never destroyed; main thread only.
class SettingManager : public engine::Ref {
public:
    // Null only when the first call cannot allocate the object.
    static SettingManager* getInstance();

    // Start-up runs the splash screen first, else the main screen.
    bool isSplashEnabled = true;
    // The format of the request read last: 1 a text request, 2 "request.json", 3 the function
    // list "functionList.json". It picks the result file that a submission writes.
    int requestMode = 2;
    // The request and the language files come from the shared folder, the station's status
    // file is written, and the foreground never reloads the platform language.
    bool isExternalModeEnabled = false;
    // The request's checks go into the sequence list and their screens follow one another.
    bool isSequenceMode = false;
    // Each check of the automatic test gets its own screen in its guided layout.
    bool isGuidedMode = true;
    bool isSettingViewEnabled = true;
    // The main screen's layout with the test bar in the middle.
    bool isMiddleBarLayout = true;
    // The result screen follows a test and keeps the result in the history.
    bool isResultHistoryEnabled = true;
    // Ads exist at all.
    bool isAdsEnabled = true;
    // Ads are shown now.
    bool isAdsShown = true;
    // The platform language wins over the request's language.
    bool isSystemLanguageFollowed = false;
    bool isPortIndexShown = false;
    // The device information is read only when this is on.
    bool isDeviceInfoReadEnabled = false;
    // The rows of the settings menu in display order, one reference each.
    engine::RefVector<SettingObject> settingObjects;
    std::string portIndexText;

    // Hosts of the app's links and of the result service, each a scheme and a host with no
    // trailing "/". They are placeholders in the reserved ".example" domain until the product's
    // own hosts are known.
    std::string productSiteAddress = "https://www.plovex.example";
    std::string makerSiteAddress = "https://www.quillfen.example";
    std::string deviceIdentifierSiteAddress = "https://udid.quillfen.example";
    std::string resultServiceAddress = "https://api.quillfen.example";

private:
    SettingManager() = default;
    void fillSettingObjects();

    static inline SettingManager* _instance = nullptr;
};
