#include "core/SettingManager.h"

#include <new>

SettingManager* SettingManager::getInstance() {
    if (!_instance) {
        _instance = new (std::nothrow) SettingManager();
        // The rows read the hosts from the options, so they are made once the object is the
        // instance.
        if (_instance) {
            _instance->fillSettingObjects();
        }
    }
    return _instance;
}

void SettingManager::fillSettingObjects() {
    ENUM_SETTING_TYPE types[] = {SETTING_TYPE_LANGUAGE,    SETTING_TYPE_SHARING,
                                 SETTING_TYPE_RATING,      SETTING_TYPE_POLICY,
                                 SETTING_TYPE_DEVICE_INFO, SETTING_TYPE_RESULT_HISTORY};
    for (ENUM_SETTING_TYPE type : types) {
        if (type == SETTING_TYPE_RESULT_HISTORY && !isResultHistoryEnabled) {
            continue;
        }
        SettingObject* row = SettingObject::create(type);
        settingObjects.pushBack(row);
        if (row) {
            row->release();
        }
    }
}
