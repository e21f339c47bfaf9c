#pragma once

#include <optional>
#include <span>
#include <string>

// The host's command line: run [--device FILE] [--shared DIR] [--history DIR] [--assets DIR]
// [--pictures DIR] [--seconds N]. An empty text means the option was not given.
struct HostOptions {
    // A device profile (JSON); without it, the host's default profile.
    std::string deviceProfilePath;
    // The simulated phone's shared and history folders; without them, the profile's, else
    // folders of a new work folder.
    std::string sharedFolder;
    std::string historyFolder;
    // The app's assets; without it, the repository's.
    std::string assetsFolder;
    // Where a picture of every new screen goes; without it, nothing is drawn.
    std::string picturesFolder;
    // Engine time to run, in seconds: finite and not negative.
    float seconds = 10;
};

inline constexpr const char* HOST_USAGE =
    "usage: selftest-host run [--device profile.json] [--shared DIR] [--history DIR] "
    "[--assets DIR] [--pictures DIR] [--seconds N]\n"
    "       selftest-host checks [REQUEST] [options]   (selftest-host checks --help)";

// The options of a command line, its program name left out; none when it is not of the form
// above (another command, an unknown option, a missing value, or seconds that are not a number
// of at least 0).
std::optional<HostOptions> readHostOptions(std::span<char* const> arguments);
