#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// What one run of a program gave.
struct ProgramRun {
    // The exit status, or -1 when the program did not exit by itself (a crash).
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program in a process of its own, with this process's environment plus the
// "NAME=value" entries of `environment`, and waits for it. Its standard output and error pass
// through files in `folder`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& environment = {});

// The same, sending the program `signal` once its standard output shows `shownText` (or after
// 30 s), then waiting for it to end.
ProgramRun runProgramUntil(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder,
                           const std::vector<std::string>& environment,
                           const std::string& shownText, int signal);

std::string readText(const std::filesystem::path& path);

}  // namespace test
