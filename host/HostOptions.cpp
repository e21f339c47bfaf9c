/*
 * Turns the command line's words into a HostOptions, or into nothing at the first word that does
 * not fit. Folder and file names are stored unchecked, and only the seconds are parsed, through
 * readSeconds.
 */
#include "HostOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

std::optional<float> readSeconds(std::string_view text) {
    float seconds = 0;
    const char* end = text.data() + text.size();
    const auto [parsed, error] = std::from_chars(text.data(), end, seconds);
    // std::from_chars stops at the first character it can't use and also accepts "inf" and "nan",
    // so "5s" fails on parsed != end and "inf" on isfinite.
    if (error != std::errc() || parsed != end || !std::isfinite(seconds) || seconds < 0) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

std::optional<HostOptions> readHostOptions(std::span<char* const> arguments) {
    if (arguments.empty() || std::string_view(arguments[0]) != "run") {
        return std::nullopt;
    }
    HostOptions options;
    // Options come in pairs: in "run --seconds 5" index 1 is the name and 2 its value. A repeated
    // option overwrites the earlier one.
    for (size_t index = 1; index < arguments.size(); index += 2) {
        const std::string_view option = arguments[index];
        if (index + 1 >= arguments.size()) {
            return std::nullopt;
        }
        const std::string value = arguments[index + 1];
        if (option == "--device") {
            options.deviceProfilePath = value;
        } else if (option == "--shared") {
            options.sharedFolder = value;
        } else if (option == "--history") {
            options.historyFolder = value;
        } else if (option == "--assets") {
            options.assetsFolder = value;
        } else if (option == "--pictures") {
            options.picturesFolder = value;
        } else if (option == "--seconds") {
            const std::optional<float> seconds = readSeconds(value);
            if (!seconds) {
                return std::nullopt;
            }
            options.seconds = *seconds;
        } else {
            return std::nullopt;
        }
    }
    return options;
}
