#include "results/QRCodeEncoder.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <string_view>

namespace {

using Line = std::array<uint64_t, 3>;
using Mode = QRCodeEncoder::Mode;

constexpr int NONE = -1;
constexpr int LEVEL_COUNT = 4;
constexpr int MASK_COUNT = 8;
constexpr int AUTOMATIC_MASK = -1;
constexpr int LINE_BITS = 64 * static_cast<int>(std::tuple_size_v<Line>);
// The longest data that can fit: 7089 digits fill version 40-L in numeric mode.
constexpr size_t MAX_DATA_LENGTH = 7089;
// Row and column of the timing patterns.
constexpr int TIMING_POSITION = 6;
constexpr int FINDER_SIZE = 7;

// Versions that share the character count indicator widths (ISO/IEC 18004 Table 3).
constexpr int VERSION_GROUP_COUNT = 3;
constexpr std::array<int, VERSION_GROUP_COUNT> GROUP_FIRST_VERSION{1, 10, 27};
constexpr std::array<int, VERSION_GROUP_COUNT> GROUP_LAST_VERSION{9, 26, 40};

// Character count indicator bits (ISO/IEC 18004 Table 3).
constexpr std::array<std::array<int, VERSION_GROUP_COUNT>, 4> COUNT_BITS{{
    // versions 1-9, 10-26, 27-40
    {10, 12, 14},  // numeric
    {9, 11, 13},   // alphanumeric
    {8, 16, 16},   // 8-bit byte
    {8, 10, 12},   // Kanji
}};

// Mode indicators (ISO/IEC 18004 Table 2), in the order of Mode.
constexpr int MODE_INDICATOR_BITS = 4;
constexpr std::array<int, 4> MODE_INDICATORS{0b0001, 0b0010, 0b0100, 0b1000};

// Pad codewords, used in turn after the terminator (ISO/IEC 18004, bit stream to codewords).
constexpr std::array<uint8_t, 2> PAD_CODEWORDS{0xEC, 0x11};
constexpr int TERMINATOR_BITS = 4;

// The 45 characters of the alphanumeric mode, in the order of their values (ISO/IEC 18004
// Table 5).
constexpr std::string_view ALPHANUMERIC_CHARACTERS =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Penalty weights N1 to N4 (ISO/IEC 18004 Table 11).
constexpr int PENALTY_N1 = 3;
constexpr int PENALTY_N2 = 3;
constexpr int PENALTY_N3 = 40;
constexpr int PENALTY_N4 = 10;

// Format information: error correction level bits (ISO/IEC 18004 Table 12), the BCH (15, 5)
// generator x^10 + x^8 + x^5 + x^4 + x^2 + x + 1 and the mask applied to the result.
constexpr std::array<int, LEVEL_COUNT> FORMAT_LEVEL_BITS{0b01, 0b00, 0b11, 0b10};
constexpr int FORMAT_GENERATOR = 0x537;
constexpr int FORMAT_ERROR_CORRECTION_BITS = 10;
constexpr int FORMAT_MASK = 0x5412;
constexpr int FORMAT_BITS = 15;
// Version information: the BCH (18, 6) generator
// x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1 (ISO/IEC 18004, version information).
constexpr int VERSION_GENERATOR = 0x1F25;
constexpr int VERSION_ERROR_CORRECTION_BITS = 12;
constexpr int VERSION_BITS = 18;
constexpr int FIRST_VERSION_WITH_INFORMATION = 7;

// Error correction codewords per block and number of blocks (ISO/IEC 18004 Table 9).
struct BlockStructure {
    int codewordsPerBlock;
    int blockCount;
};
constexpr std::array<std::array<BlockStructure, LEVEL_COUNT>, QRCodeEncoder::MAX_VERSION>
    BLOCK_STRUCTURES{{
        // {codewords per block, blocks} at levels L, M, Q and H, by version
        {{{7, 1}, {10, 1}, {13, 1}, {17, 1}}},       // 1
        {{{10, 1}, {16, 1}, {22, 1}, {28, 1}}},      // 2
        {{{15, 1}, {26, 1}, {18, 2}, {22, 2}}},      // 3
        {{{20, 1}, {18, 2}, {26, 2}, {16, 4}}},      // 4
        {{{26, 1}, {24, 2}, {18, 4}, {22, 4}}},      // 5
        {{{18, 2}, {16, 4}, {24, 4}, {28, 4}}},      // 6
        {{{20, 2}, {18, 4}, {18, 6}, {26, 5}}},      // 7
        {{{24, 2}, {22, 4}, {22, 6}, {26, 6}}},      // 8
        {{{30, 2}, {22, 5}, {20, 8}, {24, 8}}},      // 9
        {{{18, 4}, {26, 5}, {24, 8}, {28, 8}}},      // 10
        {{{20, 4}, {30, 5}, {28, 8}, {24, 11}}},     // 11
        {{{24, 4}, {22, 8}, {26, 10}, {28, 11}}},    // 12
        {{{26, 4}, {22, 9}, {24, 12}, {22, 16}}},    // 13
        {{{30, 4}, {24, 9}, {20, 16}, {24, 16}}},    // 14
        {{{22, 6}, {24, 10}, {30, 12}, {24, 18}}},   // 15
        {{{24, 6}, {28, 10}, {24, 17}, {30, 16}}},   // 16
        {{{28, 6}, {28, 11}, {28, 16}, {28, 19}}},   // 17
        {{{30, 6}, {26, 13}, {28, 18}, {28, 21}}},   // 18
        {{{28, 7}, {26, 14}, {26, 21}, {26, 25}}},   // 19
        {{{28, 8}, {26, 16}, {30, 20}, {28, 25}}},   // 20
        {{{28, 8}, {26, 17}, {28, 23}, {30, 25}}},   // 21
        {{{28, 9}, {28, 17}, {30, 23}, {24, 34}}},   // 22
        {{{30, 9}, {28, 18}, {30, 25}, {30, 30}}},   // 23
        {{{30, 10}, {28, 20}, {30, 27}, {30, 32}}},  // 24
        {{{26, 12}, {28, 21}, {30, 29}, {30, 35}}},  // 25
        {{{28, 12}, {28, 23}, {28, 34}, {30, 37}}},  // 26
        {{{30, 12}, {28, 25}, {30, 34}, {30, 40}}},  // 27
        {{{30, 13}, {28, 26}, {30, 35}, {30, 42}}},  // 28
        {{{30, 14}, {28, 28}, {30, 38}, {30, 45}}},  // 29
        {{{30, 15}, {28, 29}, {30, 40}, {30, 48}}},  // 30
        {{{30, 16}, {28, 31}, {30, 43}, {30, 51}}},  // 31
        {{{30, 17}, {28, 33}, {30, 45}, {30, 54}}},  // 32
        {{{30, 18}, {28, 35}, {30, 48}, {30, 57}}},  // 33
        {{{30, 19}, {28, 37}, {30, 51}, {30, 60}}},  // 34
        {{{30, 19}, {28, 38}, {30, 53}, {30, 63}}},  // 35
        {{{30, 20}, {28, 40}, {30, 56}, {30, 66}}},  // 36
        {{{30, 21}, {28, 43}, {30, 59}, {30, 70}}},  // 37
        {{{30, 22}, {28, 45}, {30, 62}, {30, 74}}},  // 38
        {{{30, 24}, {28, 47}, {30, 65}, {30, 77}}},  // 39
        {{{30, 25}, {28, 49}, {30, 68}, {30, 81}}},  // 40
    }};

// Row and column coordinates of the alignment pattern centres, 0 after the last (ISO/IEC 18004
// Table E.1).
constexpr int MAX_ALIGNMENT_POSITIONS = 7;
constexpr std::array<std::array<uint8_t, MAX_ALIGNMENT_POSITIONS>, QRCodeEncoder::MAX_VERSION>
    ALIGNMENT_POSITIONS{{
        // row and column coordinates, by version
        {},                              // 1
        {6, 18},                         // 2
        {6, 22},                         // 3
        {6, 26},                         // 4
        {6, 30},                         // 5
        {6, 34},                         // 6
        {6, 22, 38},                     // 7
        {6, 24, 42},                     // 8
        {6, 26, 46},                     // 9
        {6, 28, 50},                     // 10
        {6, 30, 54},                     // 11
        {6, 32, 58},                     // 12
        {6, 34, 62},                     // 13
        {6, 26, 46, 66},                 // 14
        {6, 26, 48, 70},                 // 15
        {6, 26, 50, 74},                 // 16
        {6, 30, 54, 78},                 // 17
        {6, 30, 56, 82},                 // 18
        {6, 30, 58, 86},                 // 19
        {6, 34, 62, 90},                 // 20
        {6, 28, 50, 72, 94},             // 21
        {6, 26, 50, 74, 98},             // 22
        {6, 30, 54, 78, 102},            // 23
        {6, 28, 54, 80, 106},            // 24
        {6, 32, 58, 84, 110},            // 25
        {6, 30, 58, 86, 114},            // 26
        {6, 34, 62, 90, 118},            // 27
        {6, 26, 50, 74, 98, 122},        // 28
        {6, 30, 54, 78, 102, 126},       // 29
        {6, 26, 52, 78, 104, 130},       // 30
        {6, 30, 56, 82, 108, 134},       // 31
        {6, 34, 60, 86, 112, 138},       // 32
        {6, 30, 58, 86, 114, 142},       // 33
        {6, 34, 62, 90, 118, 146},       // 34
        {6, 30, 54, 78, 102, 126, 150},  // 35
        {6, 24, 50, 76, 102, 128, 154},  // 36
        {6, 28, 54, 80, 106, 132, 158},  // 37
        {6, 32, 58, 84, 110, 136, 162},  // 38
        {6, 26, 54, 82, 110, 138, 166},  // 39
        {6, 30, 58, 86, 114, 142, 170},  // 40
    }};

// Versions and character counts

int moduleCountOf(int version) {
    return 4 * version + 17;
}

int groupOf(int version) {
    int group = 0;
    while (version > GROUP_LAST_VERSION[group]) {
        ++group;
    }
    return group;
}

int alignmentCountOf(int version) {
    const auto& positions = ALIGNMENT_POSITIONS[version - 1];
    return static_cast<int>(std::count_if(positions.begin(), positions.end(),
                                          [](uint8_t position) { return position != 0; }));
}

// Modules left for codewords once the function patterns are drawn: three finder patterns with
// their separators (8 x 8 each), two copies of the format information and the dark module (31),
// two timing patterns between the separators, the alignment patterns (5 x 5, less the modules
// they share with the timing patterns) and from version 7 two copies of the version information.
int dataModuleCountOf(int version) {
    const int size = moduleCountOf(version);
    int count = size * size - 3 * 64 - 31 - 2 * (size - 16);
    const int alignments = alignmentCountOf(version);
    if (alignments > 0) {
        count -= 25 * (alignments * alignments - 3) - 2 * 5 * (alignments - 2);
    }
    if (version >= FIRST_VERSION_WITH_INFORMATION) {
        count -= 2 * VERSION_BITS;
    }
    return count;
}

int codewordCountOf(int version) {
    return dataModuleCountOf(version) / 8;
}

int dataCodewordCountOf(int version, int level) {
    const BlockStructure& blocks = BLOCK_STRUCTURES[version - 1][level];
    return codewordCountOf(version) - blocks.codewordsPerBlock * blocks.blockCount;
}

int characterCountOf(Mode mode, int length) {
    return mode == Mode::KANJI ? length / 2 : length;
}

int countBitsOf(Mode mode, int group) {
    return COUNT_BITS[static_cast<int>(mode)][group];
}

// Mode indicator, character count indicator and data bits of `length` bytes in one segment
// (ISO/IEC 18004, numeric, alphanumeric, 8-bit byte and Kanji modes).
int segmentBits(Mode mode, int length, int group) {
    int dataBits = 0;
    switch (mode) {
        case Mode::NUMERIC:
            dataBits = 10 * (length / 3) + std::array{0, 4, 7}[length % 3];
            break;
        case Mode::ALPHANUMERIC:
            dataBits = 11 * (length / 2) + 6 * (length % 2);
            break;
        case Mode::BYTE:
            dataBits = 8 * length;
            break;
        case Mode::KANJI:
            dataBits = 13 * (length / 2);
            break;
    }
    return MODE_INDICATOR_BITS + countBitsOf(mode, group) + dataBits;
}

// Character classes

constexpr std::array<int8_t, 256> makeAlphanumericValues() {
    std::array<int8_t, 256> values{};
    std::fill(values.begin(), values.end(), NONE);
    for (size_t value = 0; value < ALPHANUMERIC_CHARACTERS.size(); ++value) {
        values[static_cast<uint8_t>(ALPHANUMERIC_CHARACTERS[value])] = static_cast<int8_t>(value);
    }
    return values;
}
constexpr std::array<int8_t, 256> ALPHANUMERIC_VALUES = makeAlphanumericValues();

bool isDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// Shift JIS pairs of the Kanji mode: 0x8140 to 0x9FFC and 0xE040 to 0xEBBF with a second byte
// of 0x40 or more (ISO/IEC 18004, Kanji mode); higher pairs have no 13-bit value.
bool isKanjiPair(uint8_t first, uint8_t second) {
    const int pair = first << 8 | second;
    if (second < 0x40) {
        return false;
    }
    return (first >= 0x81 && pair <= 0x9FFC) || (first >= 0xE0 && pair <= 0xEBBF);
}

int kanjiValue(uint8_t first, uint8_t second) {
    const int pair = first << 8 | second;
    const int offset = pair - (pair <= 0x9FFC ? 0x8140 : 0xC140);
    return (offset >> 8) * 0xC0 + (offset & 0xFF);
}

// The length of the well-formed UTF-8 sequence of two to four bytes at data[index]
// (RFC 3629), else 0. Such bytes are never taken as Kanji pairs: a decoder would turn them into
// other characters.
int utf8SequenceLength(std::span<const uint8_t> data, size_t index) {
    const uint8_t lead = data[index];
    int length = 0;
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (index + length > data.size() || data[index + 1] < secondLow ||
        data[index + 1] > secondHigh) {
        return 0;
    }
    for (int offset = 2; offset < length; ++offset) {
        if (data[index + offset] < 0x80 || data[index + offset] > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Bit stream

class BitWriter {
public:
    explicit BitWriter(std::span<uint8_t> bytesValue) : bytes(bytesValue) {}

    // Appends the low `count` bits of value, most significant first, to zeroed bytes.
    void append(uint32_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit, ++position) {
            if ((value >> bit & 1) != 0) {
                bytes[position >> 3] |= static_cast<uint8_t>(0x80 >> (position & 7));
            }
        }
    }
    void skip(int count) { position += count; }
    int getPosition() const { return position; }

private:
    std::span<uint8_t> bytes;
    int position = 0;
};

// Reed-Solomon error correction over GF(256) with the field polynomial
// x^8 + x^4 + x^3 + x^2 + 1 (ISO/IEC 18004, error correction)

constexpr int FIELD_POLYNOMIAL = 0x11D;
// The most error correction codewords of a block (ISO/IEC 18004 Table 9).
constexpr int MAX_DIVISOR_DEGREE = 30;

struct GaloisField {
    // exp runs over two periods so that a sum of two logarithms needs no reduction.
    std::array<uint8_t, 2 * 255> exp{};
    std::array<uint8_t, 256> log{};
};

constexpr GaloisField makeGaloisField() {
    GaloisField field;
    int value = 1;
    for (int power = 0; power < 255; ++power) {
        field.exp[power] = field.exp[power + 255] = static_cast<uint8_t>(value);
        field.log[value] = static_cast<uint8_t>(power);
        value <<= 1;
        if (value > 0xFF) {
            value ^= FIELD_POLYNOMIAL;
        }
    }
    return field;
}
constexpr GaloisField FIELD = makeGaloisField();

uint8_t multiply(uint8_t first, uint8_t second) {
    if (first == 0 || second == 0) {
        return 0;
    }
    return FIELD.exp[FIELD.log[first] + FIELD.log[second]];
}

// The generator polynomial (x - a^0)(x - a^1)...(x - a^(degree - 1)) without its leading 1,
// highest power first.
using Divisor = std::array<uint8_t, MAX_DIVISOR_DEGREE>;

Divisor makeDivisor(int degree) {
    // coefficients[k] belongs to x^(degree - k) once all factors are in.
    std::array<uint8_t, MAX_DIVISOR_DEGREE + 1> coefficients{};
    coefficients[0] = 1;
    for (int factor = 0; factor < degree; ++factor) {
        const uint8_t root = FIELD.exp[factor];
        for (int k = factor + 1; k >= 1; --k) {
            coefficients[k] ^= multiply(coefficients[k - 1], root);
        }
    }
    Divisor divisor{};
    std::copy_n(coefficients.begin() + 1, degree, divisor.begin());
    return divisor;
}

// The remainder of data(x) x^degree divided by the generator polynomial.
void computeRemainder(std::span<const uint8_t> data, const Divisor& divisor,
                      std::span<uint8_t> remainder) {
    std::fill(remainder.begin(), remainder.end(), 0);
    const size_t degree = remainder.size();
    for (const uint8_t codeword : data) {
        const uint8_t factor = codeword ^ remainder[0];
        std::copy(remainder.begin() + 1, remainder.end(), remainder.begin());
        remainder[degree - 1] = 0;
        if (factor == 0) {
            continue;
        }
        const int factorLog = FIELD.log[factor];
        for (size_t k = 0; k < degree; ++k) {
            if (divisor[k] != 0) {
                remainder[k] ^= FIELD.exp[factorLog + FIELD.log[divisor[k]]];
            }
        }
    }
}

// Format and version information

// The remainder of value divided by generator, a polynomial of the given degree over GF(2).
int bchRemainder(int value, int generator, int degree) {
    for (int bit = std::bit_width(static_cast<unsigned>(value)) - 1; bit >= degree; --bit) {
        if ((value >> bit & 1) != 0) {
            value ^= generator << (bit - degree);
        }
    }
    return value;
}

int formatBitsOf(int level, int mask) {
    const int data = (FORMAT_LEVEL_BITS[level] << 3 | mask) << FORMAT_ERROR_CORRECTION_BITS;
    return (data | bchRemainder(data, FORMAT_GENERATOR, FORMAT_ERROR_CORRECTION_BITS)) ^
           FORMAT_MASK;
}

int versionBitsOf(int version) {
    const int data = version << VERSION_ERROR_CORRECTION_BITS;
    return data | bchRemainder(data, VERSION_GENERATOR, VERSION_ERROR_CORRECTION_BITS);
}

struct ModulePosition {
    int column;
    int row;
};

// Format information bit 0 is the least significant. The first copy runs up column 8 beside
// the upper left finder pattern and then left along row 8, jumping the timing patterns; the
// second runs left along row 8 under the upper right finder pattern (bits 0 to 7) and down
// column 8 beside the lower left one (ISO/IEC 18004, format information).
ModulePosition firstFormatModule(int bit) {
    if (bit < 6) {
        return {8, bit};
    }
    if (bit < 8) {
        return {8, bit + 1};
    }
    if (bit == 8) {
        return {7, 8};
    }
    return {14 - bit, 8};
}

ModulePosition secondFormatModule(int bit, int size) {
    if (bit < 8) {
        return {size - 1 - bit, 8};
    }
    return {8, size - 15 + bit};
}

// Data mask conditions, row i and column j (ISO/IEC 18004 Table 10)

constexpr bool isMaskedModule(int mask, int row, int column) {
    switch (mask) {
        case 0:
            return (row + column) % 2 == 0;
        case 1:
            return row % 2 == 0;
        case 2:
            return column % 3 == 0;
        case 3:
            return (row + column) % 3 == 0;
        case 4:
            return (row / 2 + column / 3) % 2 == 0;
        case 5:
            return row * column % 2 + row * column % 3 == 0;
        case 6:
            return (row * column % 2 + row * column % 3) % 2 == 0;
        default:
            return ((row + column) % 2 + row * column % 3) % 2 == 0;
    }
}

// Every mask condition repeats after 12 rows and after 12 columns.
constexpr int MASK_PERIOD = 12;
using MaskLines = std::array<std::array<Line, MASK_PERIOD>, MASK_COUNT>;

// The masked modules of each row (byRows) or each column, over a whole line, by the row or
// column number modulo the period.
constexpr MaskLines makeMaskLines(bool byRows) {
    MaskLines lines{};
    for (int mask = 0; mask < MASK_COUNT; ++mask) {
        for (int phase = 0; phase < MASK_PERIOD; ++phase) {
            for (int position = 0; position < LINE_BITS; ++position) {
                const bool masked = byRows ? isMaskedModule(mask, phase, position)
                                           : isMaskedModule(mask, position, phase);
                if (masked) {
                    lines[mask][phase][position / 64] |= uint64_t{1} << (position % 64);
                }
            }
        }
    }
    return lines;
}
constexpr MaskLines MASKED_IN_ROWS = makeMaskLines(true);
constexpr MaskLines MASKED_IN_COLUMNS = makeMaskLines(false);

// Lines as bit sets

// Positions are never negative; unsigned arithmetic turns the division into a shift.
void setBit(Line& line, int position, bool value) {
    const unsigned index = static_cast<unsigned>(position);
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (value) {
        line[index / 64] |= bit;
    } else {
        line[index / 64] &= ~bit;
    }
}

bool getBit(const Line& line, int position) {
    const unsigned index = static_cast<unsigned>(position);
    return (line[index / 64] >> (index % 64) & 1) != 0;
}

Line firstBits(int count) {
    Line line{};
    for (size_t word = 0; word < line.size(); ++word) {
        const int bits = std::clamp(count - 64 * static_cast<int>(word), 0, 64);
        line[word] = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    }
    return line;
}

// The first WORDS words of a line, so that short lines cost fewer operations.
template <int WORDS>
struct Bits {
    std::array<uint64_t, WORDS> words{};

    explicit Bits(const Line& line) { std::copy_n(line.begin(), WORDS, words.begin()); }
    Bits() = default;

    Bits operator&(const Bits& other) const {
        return combine(other, [](uint64_t a, uint64_t b) { return a & b; });
    }
    Bits operator|(const Bits& other) const {
        return combine(other, [](uint64_t a, uint64_t b) { return a | b; });
    }
    Bits operator^(const Bits& other) const {
        return combine(other, [](uint64_t a, uint64_t b) { return a ^ b; });
    }
    Bits operator~() const {
        Bits result;
        for (int word = 0; word < WORDS; ++word) {
            result.words[word] = ~words[word];
        }
        return result;
    }
    // Bit i of the result is the module `shift` places further on; past the end reads light.
    Bits ahead(int shift) const {
        Bits result;
        for (int word = 0; word < WORDS; ++word) {
            result.words[word] = words[word] >> shift;
            if (word + 1 < WORDS) {
                result.words[word] |= words[word + 1] << (64 - shift);
            }
        }
        return result;
    }
    // Bit i of the result is the module `shift` places back; before the start reads light.
    Bits behind(int shift) const {
        Bits result;
        for (int word = 0; word < WORDS; ++word) {
            result.words[word] = words[word] << shift;
            if (word > 0) {
                result.words[word] |= words[word - 1] >> (64 - shift);
            }
        }
        return result;
    }
    int count() const {
        int total = 0;
        for (const uint64_t word : words) {
            total += std::popcount(word);
        }
        return total;
    }

private:
    template <typename Operation>
    Bits combine(const Bits& other, Operation operation) const {
        Bits result;
        for (int word = 0; word < WORDS; ++word) {
            result.words[word] = operation(words[word], other.words[word]);
        }
        return result;
    }
};

// Penalty of a masked symbol (ISO/IEC 18004, evaluation of data masking results)

// Rules 1 and 3 along one row or column. `hasNext` marks the modules that have a next one.
template <int WORDS>
int linePenalty(const Bits<WORDS>& line, const Bits<WORDS>& hasNext) {
    // Rule 1: bit i of window is set when modules i to i + 4 have one colour. A run of k >= 5
    // modules holds k - 4 windows and scores N1 + (k - 5).
    const Bits<WORDS> sameAsNext = ~(line ^ line.ahead(1)) & hasNext;
    const Bits<WORDS> window =
        sameAsNext & sameAsNext.ahead(1) & sameAsNext.ahead(2) & sameAsNext.ahead(3);
    const Bits<WORDS> runStarts = window & ~window.behind(1);
    int penalty = window.count() + (PENALTY_N1 - 1) * runStarts.count();

    // Rule 3: dark-light-dark-dark-dark-light-dark from module i, with four light modules or the
    // edge of the symbol before or after it, counts once.
    const Bits<WORDS> finderLike = line & ~line.ahead(1) & line.ahead(2) & line.ahead(3) &
                                   line.ahead(4) & ~line.ahead(5) & line.ahead(6);
    const Bits<WORDS> lightBefore =
        ~(line.behind(1) | line.behind(2) | line.behind(3) | line.behind(4));
    const Bits<WORDS> lightAfter =
        ~(line.ahead(7) | line.ahead(8) | line.ahead(9) | line.ahead(10));
    penalty += PENALTY_N3 * (finderLike & (lightBefore | lightAfter)).count();
    return penalty;
}

template <int WORDS>
int symbolPenalty(std::span<const Line> rows, std::span<const Line> columns, int size) {
    const Bits<WORDS> hasNext(firstBits(size - 1));
    int penalty = 0;
    int darkCount = 0;
    for (int index = 0; index < size; ++index) {
        const Bits<WORDS> row(rows[index]);
        penalty += linePenalty(row, hasNext) + linePenalty(Bits<WORDS>(columns[index]), hasNext);
        darkCount += row.count();
        if (index + 1 < size) {
            // Rule 2: each 2 x 2 block of one colour, blocks overlapping.
            const Bits<WORDS> below(rows[index + 1]);
            const Bits<WORDS> block =
                ~(row ^ below) & ~(row ^ row.ahead(1)) & ~(below ^ below.ahead(1)) & hasNext;
            penalty += PENALTY_N2 * block.count();
        }
    }
    // Rule 4: N4 for every full 5 % by which the dark share departs from 50 %, that is
    // k = |dark / total - 1/2| * 20 rounded down.
    const int total = size * size;
    penalty += PENALTY_N4 * (std::abs(20 * darkCount - 10 * total) / total);
    return penalty;
}

int penaltyOf(std::span<const Line> rows, std::span<const Line> columns, int size) {
    if (size <= 64) {
        return symbolPenalty<1>(rows, columns, size);
    }
    if (size <= 128) {
        return symbolPenalty<2>(rows, columns, size);
    }
    return symbolPenalty<3>(rows, columns, size);
}

}  // namespace

// Encoding

bool QRCodeEncoder::encode(int levelValue, int requestedVersion, bool autoExtend, int maskValue,
                           std::span<const uint8_t> data) {
    version = 0;
    mask = AUTOMATIC_MASK;
    segments.clear();
    codewordsUsed = 0;
    if (levelValue < 0 || levelValue >= LEVEL_COUNT || requestedVersion < 0 ||
        requestedVersion > MAX_VERSION || maskValue < AUTOMATIC_MASK || maskValue >= MASK_COUNT ||
        data.empty() || data.size() > MAX_DATA_LENGTH) {
        return false;
    }
    level = levelValue;

    splitIntoRuns(data);
    int neededVersion = 0;
    for (int group = 0; group < VERSION_GROUP_COUNT && neededVersion == 0; ++group) {
        segment(group);
        for (int candidate = GROUP_FIRST_VERSION[group];
             candidate <= GROUP_LAST_VERSION[group] && neededVersion == 0; ++candidate) {
            if (fits(candidate)) {
                neededVersion = candidate;
            }
        }
    }
    if (neededVersion == 0) {
        return false;
    }
    int chosenVersion = neededVersion;
    if (requestedVersion != 0 && requestedVersion < neededVersion && !autoExtend) {
        return false;
    }
    if (requestedVersion > neededVersion) {
        chosenVersion = requestedVersion;
        // A larger version may have wider character count indicators.
        if (groupOf(chosenVersion) != groupOf(neededVersion)) {
            segment(groupOf(chosenVersion));
            if (!fits(chosenVersion)) {
                return false;
            }
        }
    }

    for (int index = 0; index != NONE; index = runs[index].next) {
        segments.push_back({runs[index].mode, runs[index].start, runs[index].length});
    }
    moduleCount = moduleCountOf(chosenVersion);
    writeDataCodewords(data, chosenVersion);
    addErrorCorrection(chosenVersion);
    drawFunctionPatterns(chosenVersion);
    placeCodewords();
    mask = maskValue == AUTOMATIC_MASK ? chooseMask() : maskValue;
    applyMask(mask);
    version = chosenVersion;
    return true;
}

bool QRCodeEncoder::isDark(int column, int row) const {
    if (version == 0 || column < 0 || column >= moduleCount || row < 0 || row >= moduleCount) {
        return false;
    }
    return getBit(maskedRows[row], column);
}

void QRCodeEncoder::copyModules(ModuleMatrix& modules) const {
    const int size = getModuleCount();
    for (int column = 0; column < size; ++column) {
        for (int row = 0; row < size; ++row) {
            modules[column][row] = getBit(maskedColumns[column], row) ? 1 : 0;
        }
    }
}

int QRCodeEncoder::getPenaltyScore(int size, std::span<const uint8_t> modules) {
    if (size < 1 || size > MAX_MODULE_COUNT ||
        modules.size() < static_cast<size_t>(size) * static_cast<size_t>(size)) {
        return 0;
    }
    std::array<Line, MAX_MODULE_COUNT> rows{};
    std::array<Line, MAX_MODULE_COUNT> columns{};
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const bool dark = modules[static_cast<size_t>(row * size + column)] != 0;
            setBit(rows[row], column, dark);
            setBit(columns[column], row, dark);
        }
    }
    return penaltyOf(rows, columns, size);
}

// Segmentation

void QRCodeEncoder::splitIntoRuns(std::span<const uint8_t> data) {
    initialRuns.clear();
    size_t index = 0;
    while (index < data.size()) {
        Mode mode = Mode::BYTE;
        size_t length = 1;
        if (const int utf8Length = utf8SequenceLength(data, index); utf8Length > 0) {
            length = static_cast<size_t>(utf8Length);
        } else if (index + 1 < data.size() && isKanjiPair(data[index], data[index + 1]) &&
                   utf8SequenceLength(data, index + 1) == 0) {
            mode = Mode::KANJI;
            length = 2;
        } else if (isDigit(data[index])) {
            mode = Mode::NUMERIC;
        } else if (ALPHANUMERIC_VALUES[data[index]] != NONE) {
            mode = Mode::ALPHANUMERIC;
        }
        if (!initialRuns.empty() && initialRuns.back().mode == mode) {
            initialRuns.back().length += static_cast<int>(length);
        } else {
            const int count = static_cast<int>(initialRuns.size());
            initialRuns.push_back(
                {mode, static_cast<int>(index), static_cast<int>(length), count - 1, NONE});
            if (count > 0) {
                initialRuns[count - 1].next = count;
            }
        }
        index += length;
    }
}

// The bit counts depend on the character count indicators, so each version group gets its
// own segmentation. The first run is never merged away, so the list always starts at 0.
void QRCodeEncoder::segment(int group) {
    runs = initialRuns;
    mergeNumericAndAlphanumeric(group);
    mergeIntoBytes(group);
}

void QRCodeEncoder::unlink(int index) {
    const Run& run = runs[index];
    if (run.previous != NONE) {
        runs[run.previous].next = run.next;
    }
    if (run.next != NONE) {
        runs[run.next].previous = run.previous;
    }
}

// A numeric run beside an alphanumeric one may be cheaper as one alphanumeric run, unless
// giving one of them to a neighbouring 8-bit run is cheaper still.
void QRCodeEncoder::mergeNumericAndAlphanumeric(int group) {
    const auto bitsOf = [&](const Run& run) { return segmentBits(run.mode, run.length, group); };
    int index = 0;
    while (index != NONE && runs[index].next != NONE) {
        Run& first = runs[index];
        const int secondIndex = first.next;
        Run& second = runs[secondIndex];
        const bool isPair = (first.mode == Mode::NUMERIC && second.mode == Mode::ALPHANUMERIC) ||
                            (first.mode == Mode::ALPHANUMERIC && second.mode == Mode::NUMERIC);
        const int joined = segmentBits(Mode::ALPHANUMERIC, first.length + second.length, group);
        if (!isPair || joined >= bitsOf(first) + bitsOf(second)) {
            index = secondIndex;
            continue;
        }

        const int before = first.previous;
        const int after = second.next;
        bool front = false;
        int frontBits = 0;
        if (before != NONE && runs[before].mode == Mode::BYTE) {
            frontBits =
                segmentBits(Mode::BYTE, runs[before].length + first.length, group) + bitsOf(second);
            front = frontBits <= joined + bitsOf(runs[before]);
        }
        bool back = false;
        int backBits = 0;
        if (after != NONE && runs[after].mode == Mode::BYTE) {
            backBits =
                bitsOf(first) + segmentBits(Mode::BYTE, second.length + runs[after].length, group);
            back = backBits <= joined + bitsOf(runs[after]);
        }

        if (front && (!back || frontBits < backBits)) {
            // The first run joins the 8-bit run before it; the second run then leads the pair.
            runs[before].length += first.length;
            unlink(index);
            index = secondIndex;
        } else if (back) {
            runs[after].start = second.start;
            runs[after].length += second.length;
            unlink(secondIndex);
        } else {
            first.mode = Mode::ALPHANUMERIC;
            first.length += second.length;
            unlink(secondIndex);
            if (first.next != NONE && runs[first.next].mode == Mode::ALPHANUMERIC) {
                first.length += runs[first.next].length;
                unlink(first.next);
            }
            if (before != NONE && runs[before].mode == Mode::ALPHANUMERIC) {
                runs[before].length += first.length;
                unlink(index);
                index = before;
            }
        }
    }
}

// Two neighbouring runs become one 8-bit run when that is cheaper, counting the mode and
// character count indicators of 8-bit neighbours that the new run takes in.
void QRCodeEncoder::mergeIntoBytes(int group) {
    const int byteHeaderBits = MODE_INDICATOR_BITS + countBitsOf(Mode::BYTE, group);
    int index = 0;
    while (index != NONE && runs[index].next != NONE) {
        Run& first = runs[index];
        const int secondIndex = first.next;
        const Run& second = runs[secondIndex];
        const int before = first.previous != NONE && runs[first.previous].mode == Mode::BYTE
                               ? first.previous
                               : NONE;
        const int after =
            second.next != NONE && runs[second.next].mode == Mode::BYTE ? second.next : NONE;
        const int apart = segmentBits(first.mode, first.length, group) +
                          segmentBits(second.mode, second.length, group);
        int joined = segmentBits(Mode::BYTE, first.length + second.length, group);
        joined -= (before != NONE ? byteHeaderBits : 0) + (after != NONE ? byteHeaderBits : 0);
        if (joined >= apart) {
            index = secondIndex;
            continue;
        }

        first.mode = Mode::BYTE;
        first.length += second.length;
        unlink(secondIndex);
        if (after != NONE) {
            first.length += runs[after].length;
            unlink(after);
        }
        int merged = index;
        if (before != NONE) {
            runs[before].length += first.length;
            unlink(index);
            merged = before;
        }
        // The longer run may now be worth joining to the run before it.
        index = runs[merged].previous != NONE ? runs[merged].previous : merged;
    }
}

// True when the segments, as last merged, fit the version at the encoder's level.
bool QRCodeEncoder::fits(int candidateVersion) const {
    const int group = groupOf(candidateVersion);
    int bits = 0;
    for (int index = 0; index != NONE; index = runs[index].next) {
        const Run& run = runs[index];
        if (characterCountOf(run.mode, run.length) >= 1 << countBitsOf(run.mode, group)) {
            return false;
        }
        bits += segmentBits(run.mode, run.length, group);
    }
    return (bits + 7) / 8 <= dataCodewordCountOf(candidateVersion, level);
}

// Data codewords

void QRCodeEncoder::writeDataCodewords(std::span<const uint8_t> data, int candidateVersion) {
    const int group = groupOf(candidateVersion);
    const int capacity = dataCodewordCountOf(candidateVersion, level);
    std::fill_n(dataCodewords.begin(), capacity, 0);
    BitWriter writer({dataCodewords.data(), static_cast<size_t>(capacity)});
    for (const Segment& segment : segments) {
        const auto bytes =
            data.subspan(static_cast<size_t>(segment.start), static_cast<size_t>(segment.length));
        writer.append(MODE_INDICATORS[static_cast<int>(segment.mode)], MODE_INDICATOR_BITS);
        writer.append(characterCountOf(segment.mode, segment.length),
                      countBitsOf(segment.mode, group));
        switch (segment.mode) {
            case Mode::NUMERIC:
                // Three digits in 10 bits, a last two in 7, a last one in 4.
                for (size_t index = 0; index < bytes.size(); index += 3) {
                    const size_t digits = std::min<size_t>(3, bytes.size() - index);
                    uint32_t value = 0;
                    for (size_t digit = 0; digit < digits; ++digit) {
                        value = value * 10 + (bytes[index + digit] - '0');
                    }
                    writer.append(value, static_cast<int>(3 * digits + 1));
                }
                break;
            case Mode::ALPHANUMERIC:
                // Two characters as 45 x first + second in 11 bits, a last one in 6.
                for (size_t index = 0; index < bytes.size(); index += 2) {
                    const uint32_t value = static_cast<uint32_t>(ALPHANUMERIC_VALUES[bytes[index]]);
                    if (index + 1 < bytes.size()) {
                        writer.append(value * 45 + static_cast<uint32_t>(
                                                       ALPHANUMERIC_VALUES[bytes[index + 1]]),
                                      11);
                    } else {
                        writer.append(value, 6);
                    }
                }
                break;
            case Mode::BYTE:
                for (const uint8_t byte : bytes) {
                    writer.append(byte, 8);
                }
                break;
            case Mode::KANJI:
                for (size_t index = 0; index < bytes.size(); index += 2) {
                    writer.append(static_cast<uint32_t>(kanjiValue(bytes[index], bytes[index + 1])),
                                  13);
                }
                break;
        }
    }
    const int capacityBits = 8 * capacity;
    assert(writer.getPosition() <= capacityBits);
    writer.skip(std::min(TERMINATOR_BITS, capacityBits - writer.getPosition()));
    for (int index = (writer.getPosition() + 7) / 8, pad = 0; index < capacity; ++index, ++pad) {
        dataCodewords[index] = PAD_CODEWORDS[pad % PAD_CODEWORDS.size()];
    }
}

// Error correction and interleaving

void QRCodeEncoder::addErrorCorrection(int candidateVersion) {
    const BlockStructure& structure = BLOCK_STRUCTURES[candidateVersion - 1][level];
    const int total = codewordCountOf(candidateVersion);
    const int degree = structure.codewordsPerBlock;
    const int blockCount = structure.blockCount;
    const int dataTotal = total - degree * blockCount;
    // The short blocks come first; the others hold one data codeword more.
    const int shortLength = dataTotal / blockCount;
    const int shortCount = blockCount - dataTotal % blockCount;
    const auto blockStart = [&](int block) {
        return block * shortLength + std::max(0, block - shortCount);
    };
    const auto blockLength = [&](int block) { return shortLength + (block >= shortCount ? 1 : 0); };

    const Divisor divisor = makeDivisor(degree);
    for (int block = 0; block < blockCount; ++block) {
        computeRemainder(
            {dataCodewords.data() + blockStart(block), static_cast<size_t>(blockLength(block))},
            divisor,
            {errorCorrectionCodewords.data() + block * degree, static_cast<size_t>(degree)});
    }

    size_t output = 0;
    for (int index = 0; index <= shortLength; ++index) {
        for (int block = 0; block < blockCount; ++block) {
            if (index < blockLength(block)) {
                codewords[output++] = dataCodewords[blockStart(block) + index];
            }
        }
    }
    for (int index = 0; index < degree; ++index) {
        for (int block = 0; block < blockCount; ++block) {
            codewords[output++] = errorCorrectionCodewords[block * degree + index];
        }
    }
    assert(output == static_cast<size_t>(total));
    codewordsUsed = output;
}

// Function patterns and codeword placement

void QRCodeEncoder::setFunctionModule(int column, int row, bool dark) {
    setBit(functionRows[row], column, true);
    setBit(functionColumns[column], row, true);
    setBit(baseRows[row], column, dark);
    setBit(baseColumns[column], row, dark);
}

void QRCodeEncoder::drawFunctionPatterns(int candidateVersion) {
    const int size = moduleCount;
    std::fill_n(baseRows.begin(), size, Line{});
    std::fill_n(baseColumns.begin(), size, Line{});
    std::fill_n(functionRows.begin(), size, Line{});
    std::fill_n(functionColumns.begin(), size, Line{});

    // Timing patterns first: the finder and alignment patterns take over where they cross.
    for (int index = 0; index < size; ++index) {
        setFunctionModule(TIMING_POSITION, index, index % 2 == 0);
        setFunctionModule(index, TIMING_POSITION, index % 2 == 0);
    }

    // Finder patterns with their light separators: rings at distance 0 to 4 from the centre,
    // light at distances 2 and 4.
    const int finderCentre = FINDER_SIZE / 2;
    const std::array<ModulePosition, 3> finderCentres{{{finderCentre, finderCentre},
                                                       {size - 1 - finderCentre, finderCentre},
                                                       {finderCentre, size - 1 - finderCentre}}};
    for (const ModulePosition& centre : finderCentres) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int column = centre.column + dx;
                const int row = centre.row + dy;
                if (column < 0 || column >= size || row < 0 || row >= size) {
                    continue;
                }
                const int distance = std::max(std::abs(dx), std::abs(dy));
                setFunctionModule(column, row, distance != 2 && distance != 4);
            }
        }
    }

    // Alignment patterns on every pair of coordinates except the three finder corners: rings
    // at distance 0 to 2, light at distance 1.
    const auto& positions = ALIGNMENT_POSITIONS[candidateVersion - 1];
    const int alignments = alignmentCountOf(candidateVersion);
    for (int i = 0; i < alignments; ++i) {
        for (int j = 0; j < alignments; ++j) {
            const bool isFinderCorner = (i == 0 && j == 0) || (i == 0 && j == alignments - 1) ||
                                        (i == alignments - 1 && j == 0);
            if (isFinderCorner) {
                continue;
            }
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    setFunctionModule(positions[i] + dx, positions[j] + dy,
                                      std::max(std::abs(dx), std::abs(dy)) != 1);
                }
            }
        }
    }

    // Format information is drawn with each mask; its modules are reserved here.
    for (int bit = 0; bit < FORMAT_BITS; ++bit) {
        const ModulePosition first = firstFormatModule(bit);
        const ModulePosition second = secondFormatModule(bit, size);
        setFunctionModule(first.column, first.row, false);
        setFunctionModule(second.column, second.row, false);
    }
    setFunctionModule(8, size - 8, true);

    // Version information: bit i at row i / 3 of the three columns left of the upper right
    // finder pattern, and transposed above the lower left one.
    if (candidateVersion >= FIRST_VERSION_WITH_INFORMATION) {
        const int bits = versionBitsOf(candidateVersion);
        for (int bit = 0; bit < VERSION_BITS; ++bit) {
            const bool dark = (bits >> bit & 1) != 0;
            const int across = size - 11 + bit % 3;
            const int along = bit / 3;
            setFunctionModule(across, along, dark);
            setFunctionModule(along, across, dark);
        }
    }
}

// Codewords go most significant bit first into two-module columns from the bottom right,
// upward and downward in turn, right module before left; the modules left over stay light.
void QRCodeEncoder::placeCodewords() {
    const int size = moduleCount;
    const int bitCount = static_cast<int>(8 * codewordsUsed);
    int bit = 0;
    bool upward = true;
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == TIMING_POSITION) {
            // The vertical timing pattern fills a whole column; the pairs shift left by one.
            right = TIMING_POSITION - 1;
        }
        for (int step = 0; step < size; ++step) {
            const int row = upward ? size - 1 - step : step;
            for (int column = right; column >= right - 1; --column) {
                if (getBit(functionRows[row], column)) {
                    continue;
                }
                if (bit < bitCount && (codewords[bit >> 3] >> (7 - (bit & 7)) & 1) != 0) {
                    setBit(baseRows[row], column, true);
                    setBit(baseColumns[column], row, true);
                }
                ++bit;
            }
        }
        upward = !upward;
    }
    assert(bit == dataModuleCountOf((size - 17) / 4));
}

// Data masking

// Writes the symbol with the mask and its format information into the masked lines.
void QRCodeEncoder::applyMask(int maskNumber) {
    const int size = moduleCount;
    const Line inside = firstBits(size);
    for (int index = 0; index < size; ++index) {
        const Line& rowMask = MASKED_IN_ROWS[maskNumber][index % MASK_PERIOD];
        const Line& columnMask = MASKED_IN_COLUMNS[maskNumber][index % MASK_PERIOD];
        for (size_t word = 0; word < inside.size(); ++word) {
            maskedRows[index][word] =
                baseRows[index][word] ^ (rowMask[word] & ~functionRows[index][word] & inside[word]);
            maskedColumns[index][word] =
                baseColumns[index][word] ^
                (columnMask[word] & ~functionColumns[index][word] & inside[word]);
        }
    }
    const int bits = formatBitsOf(level, maskNumber);
    for (int bit = 0; bit < FORMAT_BITS; ++bit) {
        if ((bits >> bit & 1) == 0) {
            continue;
        }
        for (const ModulePosition& module :
             {firstFormatModule(bit), secondFormatModule(bit, size)}) {
            setBit(maskedRows[module.row], module.column, true);
            setBit(maskedColumns[module.column], module.row, true);
        }
    }
}

// The mask with the lowest penalty; the lower number wins a tie.
int QRCodeEncoder::chooseMask() {
    int best = 0;
    int bestPenalty = 0;
    for (int candidate = 0; candidate < MASK_COUNT; ++candidate) {
        applyMask(candidate);
        const int penalty =
            penaltyOf({maskedRows.data(), static_cast<size_t>(moduleCount)},
                      {maskedColumns.data(), static_cast<size_t>(moduleCount)}, moduleCount);
        if (candidate == 0 || penalty < bestPenalty) {
            best = candidate;
            bestPenalty = penalty;
        }
    }
    return best;
}
