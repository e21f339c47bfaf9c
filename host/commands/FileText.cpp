/*
 * Loads a file into one string once its kind is known, and turns a failure into a text that the
 * caller can print.
 */
#include "host/commands/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

std::optional<std::string> readFileText(const fs::path& path, std::string& reason) {
    std::error_code error;
    // Follows symbolic links, so a link to a regular file passes the checks below.
    const fs::file_status status = fs::status(path, error);
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        reason = std::strerror(EISDIR);
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Tests `file`, not `text`: inserting an empty file sets failbit on `text`, though the empty
    // string is a valid result.
    if (file.bad()) {
        reason = std::strerror(EIO);
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace host
