// The host: plays the engine's Android glue and the app's Java side on a Linux machine, over a
// simulated phone.

#include <cstdio>
#include <string>
#include <string_view>

#include "host/commands/ListChecksCommand.h"
#include "host/commands/RunCommand.h"

namespace {

constexpr int EXIT_UNUSABLE = 2;

constexpr const char* USAGE = R"(usage: selftest-host COMMAND [options]

Runs the app's native core on Linux, on a simulated phone.

commands:
  run      run the app and a whole automatic test, a line per screen and check
  checks   print the check list that a station request makes, without a test

'selftest-host COMMAND --help' tells more of each, with its exit status.
)";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "run") {
        return host::runApp(argc - 1, argv + 1);
    }
    if (command == "checks") {
        return host::runListChecks(argc - 1, argv + 1);
    }
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const std::string problem = command.empty()
                                    ? "a command is needed"
                                    : "unknown command \"" + std::string(command) + "\"";
    std::fprintf(stderr, "selftest-host: %s\n%s", problem.c_str(), USAGE);
    return EXIT_UNUSABLE;
}
