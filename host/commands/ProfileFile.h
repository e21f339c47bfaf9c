#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"

namespace host {

// A device profile file as the host's commands read it: the profile, or the reason it cannot be
// used, naming the file and where it breaks; and one line per member that the profile reader
// passes over because of its type.
struct ProfileFile {
    std::optional<device::DeviceProfile> profile;
    std::string error;
    std::vector<std::string> warnings;
};

ProfileFile readProfileFile(const std::string& path);

}  // namespace host
