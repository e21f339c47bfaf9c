#pragma once

#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "platform/engine/RefVector.h"

// The result entries that a list of checks gives, shared by the three result formats.
namespace resultlines {

// Picks the words a format writes for outcomes and answers.
enum class ResultFormat { RESULT_TEXT, TEST_REPORT, RESULT_JSON };

// One line of "result.txt", one object of the JSON formats.
struct ResultEntry {
    std::string key;
    // A result word, or the appearance check's answer digits.
    std::string outcome;
    std::string detail;
    // Translation key of the entry's description in the result JSON.
    std::string descriptionKey;
    bool operator==(const ResultEntry&) const = default;
};

// The entries of the checks in list order. The start check, the place-down check, the
// completion marker and kind 0 give none; a not-supported check gives none unless `isWriteAll`.
std::vector<ResultEntry> getResultEntries(const engine::RefVector<DeviceCheckObject>& checks,
                                          ResultFormat format, bool isWriteAll);

}  // namespace resultlines
