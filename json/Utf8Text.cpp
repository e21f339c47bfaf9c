#include "json/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace utf8text {

namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// The well-formed UTF-8 byte sequences of the Unicode Standard (Table 3-7): a lead byte in
// [leadLow, leadHigh] takes `length` bytes, of which the second lies in [secondLow,
// secondHigh] and every later one in [0x80, 0xBF].
struct Utf8Row {
    unsigned char leadLow;
    unsigned char leadHigh;
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};
constexpr std::array<Utf8Row, 9> UTF8_ROWS = {{
    // leadLow, leadHigh, length, secondLow, secondHigh
    {0x00, 0x7F, 1, 0x00, 0x00},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};
constexpr unsigned char CONTINUATION_LOW = 0x80;
constexpr unsigned char CONTINUATION_HIGH = 0xBF;

bool isInRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed sequence that `text` begins with; 0 when it begins with none.
std::size_t getSequenceLength(std::string_view text) {
    const auto byteAt = [text](std::size_t index) {
        return static_cast<unsigned char>(text[index]);
    };
    const auto row =
        std::find_if(UTF8_ROWS.begin(), UTF8_ROWS.end(), [&](const Utf8Row& candidate) {
            return isInRange(byteAt(0), candidate.leadLow, candidate.leadHigh);
        });
    if (row == UTF8_ROWS.end() || text.size() < row->length) {
        return 0;
    }
    if (row->length > 1 && !isInRange(byteAt(1), row->secondLow, row->secondHigh)) {
        return 0;
    }
    for (std::size_t index = 2; index < row->length; ++index) {
        if (!isInRange(byteAt(index), CONTINUATION_LOW, CONTINUATION_HIGH)) {
            return 0;
        }
    }
    return row->length;
}

}  // namespace

std::string toValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = getSequenceLength(text);
        if (length == 0) {
            valid += REPLACEMENT_CHARACTER;
            text.remove_prefix(1);
        } else {
            valid += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return valid;
}

}  // namespace utf8text
