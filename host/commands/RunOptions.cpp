/*
 * Turns the words after the command word into a RunOptions in one pass from left to right. A word
 * is tried first as a flag and then as an option that takes the next word as its value; the first
 * one that fits neither ends the pass with a reason in `error` and no options. Paths and the
 * service address are stored as given, without a look at what they point to. A repeated option
 * keeps its last value.
 */
#include "host/commands/RunOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace host {

namespace {

std::optional<float> readSeconds(std::string_view text) {
    float seconds = 0;
    const char* end = text.data() + text.size();
    const auto [parsed, error] = std::from_chars(text.data(), end, seconds);
    // The whole text has to be the number: "30s" parses as 30 but stops before the end, so it is
    // refused. The finite test is needed because from_chars also reads "inf" and "nan", and a NaN
    // would pass the comparison with 0.
    if (error != std::errc() || parsed != end || !std::isfinite(seconds) || seconds <= 0) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

std::optional<RunOptions> readRunOptions(std::span<char* const> arguments, std::string& error) {
    RunOptions options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string option = arguments[index];
        bool* flag = option == "--help" || option == "-h" ? &options.isHelp
                     : option == "--external"             ? &options.isExternal
                     : option == "--no-guided"            ? &options.isUnguided
                     : option == "--sequence"             ? &options.isSequence
                     : option == "--main-submits"         ? &options.isSubmittedOnMain
                     : option == "--no-service"           ? &options.isServiceless
                     : option == "--real-time"            ? &options.isRealTime
                     : option == "--verbose"              ? &options.isVerbose
                                                          : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        std::string* folder = option == "--device"     ? &options.deviceProfilePath
                              : option == "--shared"   ? &options.sharedFolder
                              : option == "--history"  ? &options.historyFolder
                              : option == "--assets"   ? &options.assetsFolder
                              : option == "--pictures" ? &options.picturesFolder
                              : option == "--service"  ? &options.serviceAddress
                                                       : nullptr;
        // --seconds is the one option with a value that has no text field to point to, so it goes
        // on with a null `folder`.
        if (!folder && option != "--seconds") {
            error = option.starts_with('-')
                        ? "unknown option " + option
                        : "unexpected argument \"" + option + "\": run takes options only";
            return std::nullopt;
        }
        // An empty value is refused because an empty field in RunOptions means that the option was
        // not given.
        if (index + 1 >= arguments.size() || std::string_view(arguments[index + 1]).empty()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = arguments[++index];
        if (folder) {
            *folder = value;
            continue;
        }
        const std::optional<float> seconds = readSeconds(value);
        if (!seconds) {
            error = "--seconds needs a number of seconds above 0, not \"" + value + "\"";
            return std::nullopt;
        }
        options.seconds = *seconds;
    }
    // Tested after the loop, since the two options may come in either order.
    if (options.isServiceless && !options.serviceAddress.empty()) {
        error = "--service and --no-service exclude each other";
        return std::nullopt;
    }
    return options;
}

}  // namespace host
