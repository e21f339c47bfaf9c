#pragma once

#include <filesystem>
#include <string_view>

namespace test {

// A new, empty folder under the test program's temporary folder, named after `prefix` and the
// running test, and removed with everything in it when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& getPath() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace test
