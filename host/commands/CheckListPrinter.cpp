/*
 * Renders a list of checks and the summary of its request as text, either as JSON for programs or
 * as an aligned table for people. The JSON path streams through one rapidjson writer: writeMember
 * puts down a key and overload resolution on the field's type picks the writeValue that follows
 * it. The table path first turns each check into a row of finished one-line strings, because the
 * column widths are known only once all rows exist, and then pads and joins them. Nothing is kept
 * between calls; the writer's format options are the one state that the JSON helpers must hand
 * back in order.
 */
#include "host/commands/CheckListPrinter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "json/Utf8Text.h"

namespace host {

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;
using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

constexpr unsigned JSON_INDENT = 2;
constexpr std::string_view COLUMN_GAP = "  ";
// Longer than the shortest text of any float.
constexpr std::size_t FLOAT_TEXT_SIZE = 32;

using utf8text::toValidUtf8;

// The bytes that continue a UTF-8 sequence.
constexpr unsigned char CONTINUATION_LOW = 0x80;
constexpr unsigned char CONTINUATION_HIGH = 0xBF;

bool isInRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Without this overload a bool would be promoted to int and show as 1 or 0. A char pointer would
// also land here rather than at the std::string overload, and show as true, so pass texts as
// std::string.
void writeValue(JsonWriter& writer, bool value) {
    writer.Bool(value);
}

void writeValue(JsonWriter& writer, int value) {
    writer.Int(value);
}

void writeValue(JsonWriter& writer, ENUM_DEVICE_CHECK_INDEX value) {
    writer.Int(static_cast<int>(value));
}

void writeValue(JsonWriter& writer, ENUM_DEVICE_CHECK_STATE value) {
    writer.Int(static_cast<int>(value));
}

// The shortest text that reads back as the same float, so 0.1f shows as 0.1.
void writeValue(JsonWriter& writer, float value) {
    // std::to_chars would give "inf" or "nan" here, and RawValue copies its text unchecked, so the
    // document would stop being JSON.
    if (!std::isfinite(value)) {
        writer.Null();
        return;
    }
    std::array<char, FLOAT_TEXT_SIZE> text{};
    // The error code needs no test because the buffer is larger than any result. No terminator is
    // written, so the length has to come from result.ptr.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // Written raw because the writer's own Double would widen the float first and show 0.1f as
    // 0.10000000149011612.
    writer.RawValue(text.data(), static_cast<std::size_t>(result.ptr - text.data()),
                    rapidjson::kNumberType);
}

void writeValue(JsonWriter& writer, const std::string& value) {
    // The size must be that of the repaired copy, since U+FFFD takes three bytes and can replace a
    // single bad one.
    const std::string valid = toValidUtf8(value);
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

// A colour becomes an array of three numbers from 0 to 255, so pure red is [255, 0, 0].
void writeValue(JsonWriter& writer, const engine::Color3B& value) {
    writer.StartArray();
    for (const uint8_t channel : {value.r, value.g, value.b}) {
        writer.Uint(channel);
    }
    writer.EndArray();
}

// The element's type picks the overload again. The overloads for plain types such as bool, int and
// float must stand above this template, as the language finds them for an element only if they are
// declared before it. An empty list gives [].
template <typename Element>
void writeValue(JsonWriter& writer, const std::vector<Element>& values) {
    writer.StartArray();
    for (const Element& value : values) {
        writeValue(writer, value);
    }
    writer.EndArray();
}

template <typename Element, std::size_t size>
void writeValue(JsonWriter& writer, const std::array<Element, size>& values) {
    writer.StartArray();
    for (const Element& value : values) {
        writeValue(writer, value);
    }
    writer.EndArray();
}

template <typename Value>
void writeMember(JsonWriter& writer, const char* name, const Value& value) {
    writer.Key(name);
    writeValue(writer, value);
}

// Each member is named by the field's own name in the code, so the two cannot drift apart.
#define WRITE_FIELD(object, field) writeMember(writer, #field, (object).field)

// Each check's own lists take one line; the list of checks takes one line per member.
void writeCheck(JsonWriter& writer, const DeviceCheckObject& check) {
    // Fields are listed by hand, so a new field of the check shows up in the JSON only when a line
    // for it is added here.
    writer.StartObject();
    // This option affects arrays alone, so the members of the object still get a line each.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    WRITE_FIELD(check, type);
    WRITE_FIELD(check, state);
    WRITE_FIELD(check, key);
    WRITE_FIELD(check, title);
    WRITE_FIELD(check, isNotSupported);
    WRITE_FIELD(check, secondsLeft);
    WRITE_FIELD(check, seconds);
    WRITE_FIELD(check, answerSeconds);
    WRITE_FIELD(check, resultText);
    WRITE_FIELD(check, isInProgress);
    WRITE_FIELD(check, isManual);
    WRITE_FIELD(check, isClosed);

    WRITE_FIELD(check, isLocationReceived);
    WRITE_FIELD(check, longitude);
    WRITE_FIELD(check, latitude);
    WRITE_FIELD(check, altitude);
    WRITE_FIELD(check, isBluetoothTriggered);
    WRITE_FIELD(check, headingTolerance);
    WRITE_FIELD(check, initialHeading);
    WRITE_FIELD(check, isHeadingTriggered);

    WRITE_FIELD(check, lcdStep);
    WRITE_FIELD(check, lcdColors);
    WRITE_FIELD(check, scratchCount);
    WRITE_FIELD(check, isDigitizerCross);
    WRITE_FIELD(check, digitizerCellWidth);
    WRITE_FIELD(check, digitizerCellHeight);
    WRITE_FIELD(check, digitizerCellColor);
    WRITE_FIELD(check, digitizerTouchedColor);
    WRITE_FIELD(check, digitizerSeconds);
    WRITE_FIELD(check, digitizerCellsLeft);

    WRITE_FIELD(check, phoneNumber);
    WRITE_FIELD(check, isCallAdvance);
    WRITE_FIELD(check, callSeconds);
    WRITE_FIELD(check, loopbackSeconds);
    WRITE_FIELD(check, microphoneId);
    WRITE_FIELD(check, microphoneIndex);

    WRITE_FIELD(check, isMotionTriggered);
    WRITE_FIELD(check, isAccelerometerTriggered);
    WRITE_FIELD(check, isProximityTriggered);
    WRITE_FIELD(check, isBarometerTriggered);
    WRITE_FIELD(check, brightnessThreshold);
    WRITE_FIELD(check, initialBrightness);
    WRITE_FIELD(check, isLightTriggered);
    WRITE_FIELD(check, multiTouchSeconds);
    WRITE_FIELD(check, touch3DSeconds);

    WRITE_FIELD(check, isBothCamerasWanted);
    WRITE_FIELD(check, isFrontCameraWanted);
    WRITE_FIELD(check, isRearCameraWanted);
    WRITE_FIELD(check, isFrontCameraPassed);
    WRITE_FIELD(check, isRearCameraPassed);
    WRITE_FIELD(check, bothCamerasKey);
    WRITE_FIELD(check, frontCameraKey);
    WRITE_FIELD(check, rearCameraKey);
    WRITE_FIELD(check, isCameraManual);
    WRITE_FIELD(check, isFrontCameraAutomatic);
    WRITE_FIELD(check, isRearCameraAutomatic);
    WRITE_FIELD(check, cameraSeconds);
    WRITE_FIELD(check, cameraDeviceType);
    WRITE_FIELD(check, cameraId);
    WRITE_FIELD(check, cameraIndex);
    WRITE_FIELD(check, isFrontCamera);
    WRITE_FIELD(check, isPickerManual);
    WRITE_FIELD(check, pickerSeconds);
    WRITE_FIELD(check, cameraOptions);
    WRITE_FIELD(check, cameraOptionAnswers);

    WRITE_FIELD(check, isHeadsetVolumeUpPressed);
    WRITE_FIELD(check, isHeadsetVolumeDownPressed);
    WRITE_FIELD(check, headsetButtonsSeconds);
    WRITE_FIELD(check, isTouchIDNotEnrolled);
    WRITE_FIELD(check, isTouchIDAdvance);
    WRITE_FIELD(check, isTouchIDSemi);
    WRITE_FIELD(check, isTouchIDLinux);
    WRITE_FIELD(check, touchIDLinuxSeconds);
    WRITE_FIELD(check, wifiName);
    WRITE_FIELD(check, wifiPassword);
    WRITE_FIELD(check, isOptionRequired);
    WRITE_FIELD(check, options);
    WRITE_FIELD(check, optionAnswers);
    WRITE_FIELD(check, glassColor);
    WRITE_FIELD(check, placedownText);
    WRITE_FIELD(check, placedownSubtext);
    WRITE_FIELD(check, isPlacedownLeft);

    WRITE_FIELD(check, isLoopbackPassed);
    WRITE_FIELD(check, isEarAndMicPassed);
    WRITE_FIELD(check, loopbackMicrophoneId);
    WRITE_FIELD(check, earAndMicMicrophoneId);
    // The option belongs to the writer and outlives this object. Left on, it would make the next
    // check and the closing bracket of the surrounding list continue on the same line.
    writer.SetFormatOptions(rapidjson::kFormatDefault);
    writer.EndObject();
}

// Writes bare members without opening an object, so the caller must have one open; they end up
// beside "checks" in it.
void writeSummary(JsonWriter& writer, const RequestSummary& summary) {
    WRITE_FIELD(summary, list);
    WRITE_FIELD(summary, requestMode);
    WRITE_FIELD(summary, requestName);
    WRITE_FIELD(summary, isAutoStart);
    WRITE_FIELD(summary, isAutoSubmit);
    WRITE_FIELD(summary, isWriteAll);
    WRITE_FIELD(summary, isShowAll);
    WRITE_FIELD(summary, languageCode);
    WRITE_FIELD(summary, isAdsShown);
    WRITE_FIELD(summary, isPortIndexShown);
    WRITE_FIELD(summary, portIndexText);
    WRITE_FIELD(summary, clickedStatusText);
    WRITE_FIELD(summary, clickedStatusFileName);
    WRITE_FIELD(summary, frequencyTolerance);
    WRITE_FIELD(summary, frequencyHitCount);
    WRITE_FIELD(summary, soundFiles);
    WRITE_FIELD(summary, soundFrequencies);
    WRITE_FIELD(summary, soundLabels);
}

#undef WRITE_FIELD

}  // namespace

// Builds the text byte by byte after repairing its UTF-8, which getWidth relies on. Doubling the
// backslash keeps two cases apart: a real line break shows as \n, while a backslash followed by
// the letter n shows as \\n.
std::string toOneLine(std::string_view text) {
    if (text.empty()) {
        return "\"\"";
    }
    std::string cell;
    for (const char character : toValidUtf8(text)) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would pass the
        // test for being below 0x20, so the comparison is made on the unsigned value.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '\\') {
            cell += "\\\\";
        } else if (character == '\n') {
            cell += "\\n";
        } else if (character == '\r') {
            cell += "\\r";
        } else if (character == '\t') {
            cell += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Five characters hold the backslash, the x, two hex digits and the terminator: byte
            // 0x1B becomes \x1B.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
            cell += escaped.data();
        } else {
            cell += character;
        }
    }
    return cell;
}

namespace {

// Columns line up by characters; every cell is valid UTF-8 by then.
std::size_t getWidth(std::string_view cell) {
    // Counts the bytes that start a character: "é" is the two bytes C3 A9, of which A9 is a
    // continuation, so its width is 1. A character that a terminal draws double wide still counts
    // as one.
    return static_cast<std::size_t>(std::count_if(cell.begin(), cell.end(), [](char character) {
        return !isInRange(static_cast<unsigned char>(character), CONTINUATION_LOW,
                          CONTINUATION_HIGH);
    }));
}

enum class Align { LEFT, RIGHT };

struct Column {
    const char* heading;
    Align align;
};

// The order here must match the order in which writeCheckListTable fills a row, since cells and
// columns are paired by position alone. Row takes its size from this array; a row given too few
// cells would still compile, with empty ones at its end.
constexpr std::array<Column, 7> COLUMNS = {{
    {"#", Align::RIGHT},
    {"kind", Align::RIGHT},
    {"key", Align::LEFT},
    {"title", Align::LEFT},
    {"seconds", Align::RIGHT},
    {"answer", Align::RIGHT},
    {"notes", Align::LEFT},
}};

using Row = std::array<std::string, COLUMNS.size()>;

// Joins the remarks with a comma, so a check with both reads "unknown key, not supported". With
// neither, the cell stays empty.
std::string getNotes(const DeviceCheckObject& check) {
    std::string notes;
    if (check.type == DEVICE_CHECK_NONE) {
        notes = "unknown key";
    }
    if (check.isNotSupported) {
        notes += notes.empty() ? "not supported" : ", not supported";
    }
    return notes;
}

// Goes over the rows twice, first for the widest cell of each column and then to pad. The heading
// is expected among the rows, so a column is at least as wide as its name: under "kind" the number
// 12 gets two spaces in front.
std::string writeRows(const std::vector<Row>& rows) {
    std::array<std::size_t, COLUMNS.size()> width{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            width[column] = std::max(width[column], getWidth(row[column]));
        }
    }
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            // The subtraction can't wrap below zero, because the width is the maximum over these
            // same rows.
            const std::string padding(width[column] - getWidth(row[column]), ' ');
            if (column > 0) {
                line += COLUMN_GAP;
            }
            line += COLUMNS[column].align == Align::RIGHT ? padding + row[column]
                                                          : row[column] + padding;
        }
        // Drops the padding that an empty or short last cell leaves behind. For a line of spaces
        // alone, find_last_not_of gives npos, which plus 1 is 0, and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        table += line + "\n";
    }
    return table;
}

const char* yesOrNo(bool value) {
    return value ? "yes" : "no";
}

// Uses the same shortest form as the JSON, so 440 shows as "440". A value that is not finite shows
// as "?", just like a frequency absent from the tone lists.
std::string formatFloat(float value) {
    if (!std::isfinite(value)) {
        return "?";
    }
    std::array<char, FLOAT_TEXT_SIZE> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string writeSummaryLines(const CheckList& checks, const RequestSummary& summary) {
    std::string lines;
    // The number in brackets is the size of the list passed in, as in "deviceChecks (3)"; without
    // a list name it is left out.
    lines += "list: " +
             (summary.list.empty() ? std::string("none")
                                   : summary.list + " (" + std::to_string(checks.size()) + ")") +
             "\n";
    lines += "request: " + toOneLine(summary.requestName) + ", requestMode " +
             std::to_string(summary.requestMode) + "\n";
    // The first piece has to be a std::string, since adding two plain character pointers does not
    // compile.
    lines += std::string("flags: autostart ") + yesOrNo(summary.isAutoStart) + ", autosubmit " +
             yesOrNo(summary.isAutoSubmit) + ", writeall " + yesOrNo(summary.isWriteAll) +
             ", showall " + yesOrNo(summary.isShowAll) + "\n";
    lines += "language: " + toOneLine(summary.languageCode) + "\n";
    lines += std::string("ads: ") + (summary.isAdsShown ? "shown" : "hidden") + "\n";
    lines += "port index: " +
             (summary.isPortIndexShown ? "shown, " + toOneLine(summary.portIndexText)
                                       : std::string("hidden")) +
             "\n";
    lines += "status file: " +
             (summary.clickedStatusFileName.empty()
                  ? std::string("none")
                  : toOneLine(summary.clickedStatusFileName) + " with " +
                        toOneLine(summary.clickedStatusText)) +
             "\n";
    lines += "tones: " + std::to_string(summary.frequencyTolerance) + " Hz tolerance, " +
             std::to_string(summary.frequencyHitCount) + " hits\n";
    // The three lists may differ in length, so the longest sets the number of lines and gaps show
    // as "?". With three files, two frequencies and one label, the third line has "?" for
    // frequency and label but still names its file.
    const std::size_t tones = std::max(
        {summary.soundFiles.size(), summary.soundFrequencies.size(), summary.soundLabels.size()});
    for (std::size_t tone = 0; tone < tones; ++tone) {
        const auto textAt = [tone](const std::vector<std::string>& texts) {
            return tone < texts.size() ? toOneLine(texts[tone]) : std::string("?");
        };
        const std::string frequency = tone < summary.soundFrequencies.size()
                                          ? formatFloat(summary.soundFrequencies[tone])
                                          : std::string("?");
        lines += "  " + frequency + " Hz  " + textAt(summary.soundLabels) + "  " +
                 textAt(summary.soundFiles) + "\n";
    }
    return lines;
}

}  // namespace

std::string writeCheckListJson(const CheckList& checks, const RequestSummary& summary) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.SetIndent(' ', JSON_INDENT);
    writer.StartObject();
    writer.Key("checks");
    writer.StartArray();
    // Entries are dereferenced without a test, here and in the table, so the list must not hold
    // null pointers.
    for (const DeviceCheckObject* check : checks) {
        writeCheck(writer, *check);
    }
    writer.EndArray();
    // Set only after the list of checks is closed, so that its bracket gets its own line; from
    // here on the summary's tone lists stay on one line each.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    writeSummary(writer, summary);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string writeCheckListTable(const CheckList& checks, const RequestSummary& summary) {
    std::vector<Row> rows;
    Row heading;
    std::transform(COLUMNS.begin(), COLUMNS.end(), heading.begin(),
                   [](const Column& column) { return std::string(column.heading); });
    rows.push_back(heading);
    // Places count from 0, in the order of the list.
    int place = 0;
    for (const DeviceCheckObject* check : checks) {
        rows.push_back({std::to_string(place++), std::to_string(static_cast<int>(check->type)),
                        toOneLine(check->key), toOneLine(check->title),
                        std::to_string(check->seconds), std::to_string(check->answerSeconds),
                        getNotes(*check)});
    }
    // The rows already hold the heading and so are not empty, which is why the checks themselves
    // are tested. The summary follows in both cases, after a blank line.
    std::string table = checks.empty() ? "No checks.\n" : writeRows(rows);
    return table + "\n" + writeSummaryLines(checks, summary);
}

}  // namespace host
