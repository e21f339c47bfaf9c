#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace test {

namespace {

// The running test's suite and name, and the process, since tests run side by side in processes
// of their own; parameterised names carry slashes, which would nest folders.
std::string nameOfRunningTest() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (!info) {
        return "";
    }
    std::string name = std::string("-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(getpid());
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

}  // namespace

TemporaryFolder::TemporaryFolder(std::string_view prefix)
    : path(std::filesystem::path(testing::TempDir()) /
           (std::string(prefix) + nameOfRunningTest())) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path, error);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

}  // namespace test
