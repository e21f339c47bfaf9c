#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/commands/UserAnswers.h"
#include "platform/device/DeviceProfile.h"

namespace host {

// A device profile file as the host reads it: the simulated phone, and under the member "user"
// the simulated user's answer per check key ("pass", "fail" or "none").
struct HostProfile {
    device::DeviceProfile phone;
    UserAnswers answers;
};

// The profile of the file at `path`, or none with `error` saying where it breaks: the file and
// the system's reason, or the file and the line, column or member at fault. Members that no
// field is named after are read past, each with a line in `warnings`.
std::optional<HostProfile> loadHostProfile(const std::string& path, std::string& error,
                                           std::vector<std::string>& warnings);

}  // namespace host
