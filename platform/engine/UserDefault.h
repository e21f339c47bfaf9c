#pragma once

#include <map>
#include <string>

namespace engine {

// Settings by key, kept in a file of the writable folder so they survive a restart.
class UserDefault {
public:
    static UserDefault* getInstance();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    std::string getStringForKey(const std::string& key, const std::string& fallback = {});
    void setStringForKey(const std::string& key, const std::string& value);
    // 0 unless given a fallback, for a missing key or one that holds no whole number.
    int getIntegerForKey(const std::string& key, int fallback = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool fallback = false);
    void setBoolForKey(const std::string& key, bool value);
    // Writes the settings to their file.
    void flush();
    int getFlushCount() const { return flushCount; }

    // Forgets what is in memory, so the next read comes from the file, as after a restart.
    void reload();

    static constexpr const char* FILE_NAME = "UserDefault.txt";

private:
    UserDefault() = default;
    void loadIfNeeded();
    std::string filePath() const;

    std::map<std::string, std::string> values;
    bool loaded = false;
    int flushCount = 0;
};

}  // namespace engine
