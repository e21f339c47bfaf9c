#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The bytes of a regular file, so that a folder or a device never reads as one; none with the
// system's reason in `reason`.
std::optional<std::string> readFileText(const std::filesystem::path& path, std::string& reason);

}  // namespace host
