#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/DeviceCheckObject.h"
#include "core/HistoryObject.h"
#include "platform/engine/RefVector.h"

// The history file that the result screen writes and the history screen reads back: its name,
// which alone gives a record's counts and time, and its JSON object. Both come back from the
// Java side, so everything read here is outside input: a member of the wrong type counts as
// absent, and numbers are read without overflow.
namespace historyfile {

// "%.4i%.2i%.2i%.2i%.2i%.2i_%i_%i_%i.json": the local date and time of the test, the passed and
// total counts and the offset of `time` from UTC in whole hours, truncated toward zero.
std::string formatFileName(const std::tm& time, int passed, int total);

// One compact JSON object of the four texts, in this order. Bytes that are not valid UTF-8
// become U+FFFD, so the file is always valid JSON text.
std::string formatFileText(const std::string& requestName, const std::string& requestString,
                           const std::string& resultString, const std::string& urlResult);

// What a file name says of its record.
struct NameFields {
    int passedCount = 0;
    int totalCount = 0;
    // The stored time moved by the difference between the current offset from UTC and the
    // stored one, in whole hours, without normalising the hour; its offset is the current one.
    std::tm testTime{};
};

// The fields of a name split at every "_": the fourteen time digits, the passed count, the
// total count and the stored offset in hours, each read by the atoi rule. Empty for a name
// with fewer than four parts, a first part shorter than twelve characters, and a name that is
// not a plain file name. `currentOffset` is the local time's offset from UTC in seconds.
[[nodiscard]] std::optional<NameFields> readFileName(std::string_view name, long currentOffset);

// The members of a history file that reopening a record needs.
struct StoredResult {
    std::string requestName;
    std::string requestString;
    std::string resultString;
    // The link stored beside them; empty when the file has no text "urlResult".
    std::optional<std::string> urlResult;
};

// Empty unless the text is one JSON object with the texts "requestName", "requestString" and
// "resultString".
[[nodiscard]] std::optional<StoredResult> readFileText(std::string_view text);

// The replayed checks as the dashboard shows them: outside sequence mode without the list's
// first and last entries, then without kind 0 and, unless `isShowAll`, without the checks that
// are not supported.
engine::RefVector<DeviceCheckObject> filterReplayedChecks(
    const engine::RefVector<DeviceCheckObject>& checks, bool isSequenceMode, bool isShowAll);

// Puts the stored result back into the record: its model, capacity, duration and link, and the
// state of each of its checks that the result JSON's "results" name: 4 for the status 2, 3 for
// any other non-zero status, 2 for 0. An entry lands on the last check of its key; the
// entries of the shared camera check ("camera", "camfront", "camrear", as the request wrote
// them) land on it, which then passes only when none of them failed. A result text that does
// not parse counts as an object without members.
void restoreRecord(HistoryObject& record, const StoredResult& stored);

}  // namespace historyfile
