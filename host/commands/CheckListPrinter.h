#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "platform/engine/RefVector.h"

namespace host {

// What the intake left in the app besides the checks, under the names the app gives it.
struct RequestSummary {
    // The list of the data manager that holds the checks ("deviceChecks" or
    // "sequenceDeviceChecks"); empty when no check was kept.
    std::string list;
    int requestMode = 0;
    // The request file read last.
    std::string requestName;
    bool isAutoStart = false;
    bool isAutoSubmit = false;
    bool isWriteAll = false;
    bool isShowAll = false;
    std::string languageCode;
    bool isAdsShown = false;
    bool isPortIndexShown = false;
    std::string portIndexText;
    std::string clickedStatusText;
    std::string clickedStatusFileName;
    // The tone lists: Hz a pitch may differ by, detections needed, and per tone its sound file,
    // frequency in Hz and label.
    int frequencyTolerance = 0;
    int frequencyHitCount = 0;
    std::vector<std::string> soundFiles;
    std::vector<float> soundFrequencies;
    std::vector<std::string> soundLabels;
};

// A text on one line, for people: not valid UTF-8 made valid, control characters and the
// backslash escaped, an empty text as "".
std::string toOneLine(std::string_view text);

// One JSON object: "checks", one object per check with every field of the check under its
// name, then every member of the summary under its name. Each byte of a text that is not valid
// UTF-8 becomes U+FFFD, and a number that is not finite becomes null, so the result is always
// JSON.
std::string writeCheckListJson(const engine::RefVector<DeviceCheckObject>& checks,
                               const RequestSummary& summary);

// The same in short, for people: one row per check with its place, kind, key, title, time
// limits and notes, then the summary in a few lines. Control characters in texts are shown
// escaped, so each check takes one line.
std::string writeCheckListTable(const engine::RefVector<DeviceCheckObject>& checks,
                                const RequestSummary& summary);

}  // namespace host
