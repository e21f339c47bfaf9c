#include "platform/java/Utf16.h"

namespace java {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

constexpr bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The well-formed UTF-8 byte sequences, by lead byte (Unicode, Table 3-7): the sequence's
// length and the range of its second byte; every later byte is a plain continuation byte.
struct LeadByte {
    unsigned char first;
    unsigned char last;
    int length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

// Columns: first lead byte, last lead byte, length, second byte low, second byte high.
constexpr LeadByte LEAD_BYTES[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},  // U+0080 to U+07FF
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // U+0800 to U+0FFF
    {0xE1, 0xEC, 3, 0x80, 0xBF},  // U+1000 to U+CFFF
    {0xED, 0xED, 3, 0x80, 0x9F},  // U+D000 to U+D7FF, below the surrogates
    {0xEE, 0xEF, 3, 0x80, 0xBF},  // U+E000 to U+FFFF
    {0xF0, 0xF0, 4, 0x90, 0xBF},  // U+10000 to U+3FFFF
    {0xF1, 0xF3, 4, 0x80, 0xBF},  // U+40000 to U+FFFFF
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // U+100000 to U+10FFFF
};

const LeadByte* findLeadByte(unsigned char byte) {
    for (const LeadByte& lead : LEAD_BYTES) {
        if (byte >= lead.first && byte <= lead.last) {
            return &lead;
        }
    }
    return nullptr;
}

void appendUtf16(std::vector<uint16_t>& codeUnits, char32_t codePoint) {
    if (codePoint < 0x10000) {
        codeUnits.push_back(static_cast<uint16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    codeUnits.push_back(static_cast<uint16_t>(0xD800 + (codePoint >> 10)));
    codeUnits.push_back(static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

std::vector<uint16_t> utf16FromUtf8(std::string_view text) {
    std::vector<uint16_t> codeUnits;
    codeUnits.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        if (lead < 0x80) {
            codeUnits.push_back(lead);
            ++index;
            continue;
        }
        const LeadByte* sequence = findLeadByte(lead);
        if (sequence == nullptr) {
            codeUnits.push_back(REPLACEMENT_CHARACTER);
            ++index;
            continue;
        }
        // Take the longest valid prefix; on the first unfit byte the prefix read so far is one
        // replacement, and that byte starts the next sequence.
        char32_t codePoint = lead & (0xFF >> (sequence->length + 1));
        int taken = 1;
        while (taken < sequence->length && index + taken < text.size()) {
            const auto byte = static_cast<unsigned char>(text[index + taken]);
            const bool fits = taken == 1
                                  ? byte >= sequence->secondLow && byte <= sequence->secondHigh
                                  : isContinuation(byte);
            if (!fits) {
                break;
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
            ++taken;
        }
        appendUtf16(codeUnits, taken == sequence->length ? codePoint : REPLACEMENT_CHARACTER);
        index += taken;
    }
    return codeUnits;
}

std::string utf8FromUtf16(std::span<const uint16_t> codeUnits) {
    std::string text;
    text.reserve(codeUnits.size());
    for (size_t index = 0; index < codeUnits.size(); ++index) {
        const char32_t unit = codeUnits[index];
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(text, unit);
        } else if (unit <= 0xDBFF && index + 1 < codeUnits.size() &&
                   codeUnits[index + 1] >= 0xDC00 && codeUnits[index + 1] <= 0xDFFF) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (codeUnits[index + 1] - 0xDC00));
            ++index;
        } else {
            appendUtf8(text, REPLACEMENT_CHARACTER);
        }
    }
    return text;
}

}  // namespace java
