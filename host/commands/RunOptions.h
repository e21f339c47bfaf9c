#pragma once

#include <optional>
#include <span>
#include <string>

namespace host {

// The run command's line: run [--device FILE] [--shared DIR] [--history DIR] [--assets DIR]
// [--pictures DIR] [--service URL | --no-service] [--seconds N] [--real-time] [--external]
// [--no-guided] [--sequence] [--main-submits] [--verbose] [--help | -h]. An empty text means the
// option was not given.
struct RunOptions {
    // A device profile (JSON); without it, the host's default profile.
    std::string deviceProfilePath;
    // The simulated phone's shared and history folders; without them, the profile's, else
    // folders of a temporary work folder that the run removes when it ends.
    std::string sharedFolder;
    std::string historyFolder;
    // The app's assets; without it, the repository's.
    std::string assetsFolder;
    // Where a picture of every new screen goes; without it, nothing is drawn.
    std::string picturesFolder;
    // The result service's base address; without it, the host's own service on the loopback
    // address.
    std::string serviceAddress;
    // No result service at all: every post of the result fails.
    bool isServiceless = false;
    // The most engine time the run may take, in seconds: finite and above 0.
    float seconds = 1800;
    // Frames wait for the wall clock, so the test takes its real time; otherwise the engine's
    // clock steps on as fast as frames are made.
    bool isRealTime = false;
    // The station's request and language files come from the shared folder.
    bool isExternal = false;
    // The platform log's debug lines go to the standard error stream.
    bool isVerbose = false;
    // Guided mode off: the main screen runs most checks itself.
    bool isUnguided = false;
    // The app's sequence mode: the checks' screens follow one another from start-up.
    bool isSequence = false;
    // The main screen submits a finished test itself, in its bottom-bar layout without the
    // result screen.
    bool isSubmittedOnMain = false;
    bool isHelp = false;
};

// The options of the arguments after the command word, or none with the reason in `error`.
std::optional<RunOptions> readRunOptions(std::span<char* const> arguments, std::string& error);

}  // namespace host
