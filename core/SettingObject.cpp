/*
 * Makes the rows of the settings menu, choosing name key, icon and link by the row's type. Links
 * come either from NativeUtils or from a host in SettingManager joined with a fixed path.
 * SettingManager in turn makes its rows through create, which works because it sets its instance
 * before it fills them. A link is built once, so a host changed later does not reach rows that
 * already exist.
 */
#include "core/SettingObject.h"

#include <new>

#include "core/SettingManager.h"
#include "native/NativeUtils.h"

namespace {

// The paths begin with "/" because the hosts end without one.
constexpr const char* POLICY_PATH = "/privacy-policy";
constexpr const char* DEVICE_IDENTIFIER_PATH = "/laravel/udid?key";

// The address of a path on one of the hosts that the options name; empty when the options
// cannot be allocated.
std::string onHost(std::string SettingManager::*host, const char* path) {
    // The caller names the host by member pointer, not by value, so that the null test on the
    // instance happens here, before the member is read.
    const SettingManager* settings = SettingManager::getInstance();
    return settings ? settings->*host + path : std::string();
}

}  // namespace

SettingObject* SettingObject::create(ENUM_SETTING_TYPE type) {
    auto* row = new (std::nothrow) SettingObject();
    if (!row) {
        return nullptr;
    }
    row->type = type;
    // There is no default case: a type not listed keeps its empty texts, so a new kind of row
    // needs its own case here.
    switch (type) {
        case SETTING_TYPE_LANGUAGE:
            row->key = "language";
            row->iconPath = "images/icos/ico_setting_language.png";
            break;
        case SETTING_TYPE_SHARING:
            row->key = "sharing";
            row->iconPath = "images/icos/ico_setting_sharing.png";
            row->link = NativeUtils::getAppURL();
            break;
        case SETTING_TYPE_RATING:
            row->key = "rating";
            row->iconPath = "images/icos/ico_setting_rating.png";
            row->link = NativeUtils::getAppURL();
            break;
        case SETTING_TYPE_POLICY:
            row->key = "policy";
            row->iconPath = "images/icos/ico_setting_policy.png";
            row->link = onHost(&SettingManager::productSiteAddress, POLICY_PATH);
            break;
        case SETTING_TYPE_ABOUT:
            row->key = "about";
            row->iconPath = "images/icos/ico_setting_about.png";
            // An empty path leaves the bare host as the link.
            row->link = onHost(&SettingManager::productSiteAddress, "");
            break;
        case SETTING_TYPE_RESULT_HISTORY:
            row->key = "result_history";
            row->iconPath = "images/icos/ico_setting_result_history.png";
            break;
        case SETTING_TYPE_DEVICE_INFO:
            row->key = "device_info";
            row->iconPath = "images/icos/ico_setting_device_info.png";
            break;
        case SETTING_TYPE_SHOP_MAP:
            row->key = "shop_map";
            row->iconPath = "images/icos/ico_setting_shop_map.png";
            break;
        case SETTING_TYPE_GET_UDID:
            row->key = "get_udid";
            // This row shares the icon of the about row.
            row->iconPath = "images/icos/ico_setting_about.png";
            row->link =
                onHost(&SettingManager::deviceIdentifierSiteAddress, DEVICE_IDENTIFIER_PATH);
            break;
    }
    return row;
}
