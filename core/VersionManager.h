#pragma once

#include <string>

#include "platform/engine/Ref.h"

// The version text shown to the user and reported in the result. Made on first use and never
// destroyed; main thread only.
class VersionManager : public engine::Ref {
public:
    // Null only when the first call cannot allocate the object.
    static VersionManager* getInstance();

    // The app version and build as the Java side gave them on first use, joined by "."; just
    // "." when it gave neither. Never refreshed.
    std::string versionText;

private:
    VersionManager() = default;

    static inline VersionManager* _instance = nullptr;
};
