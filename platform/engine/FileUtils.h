#pragma once

#include <string>

namespace engine {

// Files of the app's assets folder and of its writable folder. Relative paths name
// assets; absolute paths name files on the device.
class FileUtils {
public:
    static FileUtils* getInstance();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setAssetsPath(const std::string& folder);
    const std::string& getAssetsPath() const { return assetsPath; }
    // The writable folder, ending in "/".
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath() const { return writablePath; }

    bool isFileExist(const std::string& path) const;
    // The path to open for `path`, or an empty text when there is no such file.
    std::string fullPathForFilename(const std::string& path) const;
    // The whole file, or an empty text when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    void setPopupNotify(bool enabled) { popupNotify = enabled; }
    bool isPopupNotify() const { return popupNotify; }

private:
    FileUtils() = default;

    std::string assetsPath;
    std::string writablePath;
    bool popupNotify = true;
};

}  // namespace engine
