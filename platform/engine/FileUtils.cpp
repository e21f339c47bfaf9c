/*
 * Resolves names to existing files and reads or writes them whole. Lookups and reads go through
 * fullPathForFilename, while writing takes the given path as it is.
 */
#include "platform/engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    // The overload taking an error code reports failures as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string withTrailingSlash(const std::string& folder) {
    // An empty folder stays empty, since adding a slash would turn it into the root.
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* fileUtils = new FileUtils();
    return fileUtils;
}

void FileUtils::setAssetsPath(const std::string& folder) { assetsPath = withTrailingSlash(folder); }

void FileUtils::setWritablePath(const std::string& folder) {
    writablePath = withTrailingSlash(folder);
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) {
        return {};
    }
    if (path.front() == '/') {
        return isRegularFile(path) ? path : std::string();
    }
    // Plain joining works because the setter ensured the slash: "data/" and "a.txt" give
    // "data/a.txt".
    const std::string inAssets = assetsPath + path;
    return isRegularFile(inAssets) ? inAssets : std::string();
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::string fullPath = fullPathForFilename(path);
    if (fullPath.empty()) {
        return {};
    }
    std::ifstream file(fullPath, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    std::ofstream file(fullPath, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes buffered text, so a late write error shows in the check below.
    file.close();
    return !file.fail();
}

}  // namespace engine
