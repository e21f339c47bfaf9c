/*
 * Joins the version text once, when the instance is made: "1.2" and "34" give "1.2.34". After a
 * failed allocation the next call tries again.
 */
#include "core/VersionManager.h"

#include <new>

#include "native/NativeUtils.h"

VersionManager* VersionManager::getInstance() {
    if (!_instance) {
        _instance = new (std::nothrow) VersionManager();
        if (_instance) {
            _instance->versionText =
                NativeUtils::getAppVersion() + "." + NativeUtils::getAppBuild();
        }
    }
    return _instance;
}
