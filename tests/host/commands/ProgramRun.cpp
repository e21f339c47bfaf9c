/*
 * Runs a program as a child process and collects its exit status and output for a test.
 * `startProgram` spawns the child with its standard output and error sent to the files `stdout`
 * and `stderr` in the given folder, and `waitForProgram` reaps it and reads both files back.
 * `runProgramUntil` also polls the `stdout` file while the child runs, to time a signal. Runs that
 * share a folder overwrite each other's files, so they must not overlap.
 */
#include "tests/host/commands/ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test {

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {

// The child's id, or 0 when it cannot be started.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder,
                   const std::vector<std::string>& environment) {
    // The program's path comes first, as `argv[0]`. `argv` points into these strings, so its
    // pointers are taken only once `words` is complete, since growth could move them, and `words`
    // must live until the spawn.
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // A copy, because `envp` needs pointers to writable text and `environment` is const.
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable) {
        envp.push_back(*variable);
    }
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const std::filesystem::path outPath = folder / "stdout";
    const std::filesystem::path errPath = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating drops what an earlier run left in the folder, so old text is not taken for this
    // run's output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // `posix_spawn` returns the error number itself. The failure is recorded without ending the
    // test, and the id 0 tells the callers that there is nothing to wait for.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return 0;
    }
    return child;
}

// Blocks until the child ends, with no time limit. The files are read only after that, so they
// hold everything the child wrote. A child ended by a signal skips the branch and keeps the exit
// code -1.
ProgramRun waitForProgram(pid_t child, const std::filesystem::path& folder) {
    ProgramRun result;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.out = readText(folder / "stdout");
    result.err = readText(folder / "stderr");
    return result;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& environment) {
    const pid_t child = startProgram(program, arguments, folder, environment);
    return child == 0 ? ProgramRun() : waitForProgram(child, folder);
}

ProgramRun runProgramUntil(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder,
                           const std::vector<std::string>& environment,
                           const std::string& shownText, int signal) {
    const pid_t child = startProgram(program, arguments, folder, environment);
    if (child == 0) {
        return {};
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each round reads the file again from its start, so a text that arrives in two writes is
    // still found.
    while (readText(folder / "stdout").find(shownText) == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child has not been reaped yet, so its id cannot belong to another process, even if it
    // has already ended.
    kill(child, signal);
    return waitForProgram(child, folder);
}

}  // namespace test
