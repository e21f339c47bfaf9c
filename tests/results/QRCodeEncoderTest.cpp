/*
 * Encodes texts as QR symbols and checks the result from several independent sides: an image
 * decoder must read the text back, codewords and format bits must equal published values, and
 * penalty scores must equal a plain recount. Most checks go through encodeText, which supplies the
 * default arguments, and then query the encoder, which holds its latest result until the next
 * call. Tests with several cases reuse one encoder, so they also show that an earlier symbol or a
 * failed call does not leak into the next. Malformed requests must leave the encoder empty.
 */
#include "results/QRCodeEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/results/AllocationCounter.h"
#include "tests/results/SymbolDecoder.h"

namespace {

constexpr int LEVEL_L = 0;
constexpr int LEVEL_M = 1;
constexpr int LEVEL_COUNT = 4;
constexpr int MASK_COUNT = 8;
constexpr int AUTOMATIC_MASK = -1;
constexpr int SMALLEST_VERSION = 0;

// The span borrows the text, which must outlive the call. The length comes from the view, so NUL
// bytes are passed on too.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// By default this asks for level L, the smallest version that fits and the mask with the lowest
// penalty, so a test names just the arguments it is about.
bool encodeText(QRCodeEncoder& encoder, std::string_view text, int level = LEVEL_L,
                int version = SMALLEST_VERSION, bool autoExtend = true, int mask = AUTOMATIC_MASK) {
    return encoder.encode(level, version, autoExtend, mask, bytesOf(text));
}

// Mode letter and byte count of each segment, as in "B4 N10 B4".
std::string describeSegments(const QRCodeEncoder& encoder) {
    std::string description;
    for (const QRCodeEncoder::Segment& segment : encoder.getSegments()) {
        if (!description.empty()) {
            description += ' ';
        }
        // The letters are indexed by the mode's numeric value, so their order must follow the
        // enumerators. The length counts bytes, so ten Kanji characters show as K20.
        description += "NABK"[static_cast<int>(segment.mode)];
        description += std::to_string(segment.length);
    }
    return description;
}

// An unreadable symbol gives an empty optional, which equals no string, so comparing the result
// with the text also catches a failure to decode.
std::optional<std::string> decode(const QRCodeEncoder& encoder) {
    return decodeImage(renderSymbol(encoder.getModuleCount(), [&](int column, int row) {
        return encoder.isDark(column, row);
    }));
}

std::string repeated(std::string_view unit, size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) {
        text += unit;
    }
    return text;
}

// Lower-case letters in turn: 8-bit data only.
std::string lowerCaseText(size_t length) {
    std::string text;
    for (size_t index = 0; index < length; ++index) {
        text += static_cast<char>('a' + index % 26);
    }
    return text;
}

// Ten Shift JIS Kanji characters, 日本語品川駅前漢字亜, none of whose bytes form UTF-8.
constexpr std::string_view SHIFT_JIS_TEN_KANJI =
    "\x93\xfa\x96\x7b\x8c\xea\x95\x69\x90\xec\x89\x77\x91\x4f\x8a\xbf\x8e\x9a\x88\x9f";

using Matrix = std::vector<std::vector<uint8_t>>;  // [row][column], 1 dark

Matrix matrixOf(const QRCodeEncoder& encoder) {
    const int size = encoder.getModuleCount();
    Matrix matrix(static_cast<size_t>(size), std::vector<uint8_t>(static_cast<size_t>(size)));
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // isDark takes the column first, while the matrix is indexed by row first.
            matrix[row][column] = encoder.isDark(column, row);
        }
    }
    return matrix;
}

// Flattens the matrix row after row, the layout that getPenaltyScore is given together with the
// side length. Being static, it can score pictures that no encoder produced.
int penaltyScoreOf(const Matrix& matrix) {
    std::vector<uint8_t> modules;
    for (const std::vector<uint8_t>& row : matrix) {
        modules.insert(modules.end(), row.begin(), row.end());
    }
    return QRCodeEncoder::getPenaltyScore(static_cast<int>(matrix.size()), modules);
}

// The four penalty rules counted module by module, the plain way.
int referencePenalty(const Matrix& matrix) {
    const int size = static_cast<int>(matrix.size());
    // One accessor serves both directions: the same counting code sees rows in the first pass and
    // columns in the second.
    const auto module = [&](bool alongRows, int line, int position) {
        return (alongRows ? matrix[line][position] : matrix[position][line]) != 0;
    };
    int penalty = 0;
    for (const bool alongRows : {true, false}) {
        for (int line = 0; line < size; ++line) {
            int runLength = 0;
            // The loop goes one step past the end so that a run touching the edge is closed and
            // counted like the others. At position 0 the run length is still 0, so nothing is
            // added there.
            for (int position = 0; position <= size; ++position) {
                if (position < size && position > 0 &&
                    module(alongRows, line, position) == module(alongRows, line, position - 1)) {
                    ++runLength;
                    continue;
                }
                if (runLength >= 5) {
                    // Five modules alike cost 3 and each further one costs 1 more, so a run of
                    // seven costs 5.
                    penalty += 3 + runLength - 5;
                }
                runLength = 1;
            }
            // Positions outside the symbol count as light, as the quiet zone around it is. A
            // finder-like pattern at the very edge therefore has its four light modules.
            const auto isLight = [&](int position) {
                return position < 0 || position >= size || !module(alongRows, line, position);
            };
            for (int start = 0; start + 7 <= size; ++start) {
                const std::array<bool, 7> finderLike{true, false, true, true, true, false, true};
                bool matches = true;
                for (int offset = 0; offset < 7; ++offset) {
                    matches =
                        matches && module(alongRows, line, start + offset) == finderLike[offset];
                }
                const bool lightBefore = isLight(start - 1) && isLight(start - 2) &&
                                         isLight(start - 3) && isLight(start - 4);
                const bool lightAfter = isLight(start + 7) && isLight(start + 8) &&
                                        isLight(start + 9) && isLight(start + 10);
                // Light modules on both sides still count once, so this is one condition and not
                // two additions.
                if (matches && (lightBefore || lightAfter)) {
                    penalty += 40;
                }
            }
        }
    }
    int dark = 0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            dark += matrix[row][column] ? 1 : 0;
            // Blocks may overlap: a 5 x 5 area of one colour holds 4 x 4 = 16 of them and costs
            // 48. The bounds check leaves out the last row and column, which cannot be the upper
            // left corner of a block.
            if (row + 1 < size && column + 1 < size) {
                const uint8_t colour = matrix[row][column];
                if (matrix[row][column + 1] == colour && matrix[row + 1][column] == colour &&
                    matrix[row + 1][column + 1] == colour) {
                    penalty += 3;
                }
            }
        }
    }
    const int total = size * size;
    for (int step = 1; step <= 10; ++step) {
        // Another full 5 % away from half dark: |dark / total - 1/2| >= step / 20.
        if (std::abs(20 * dark - 10 * total) >= step * total) {
            penalty += 10;
        }
    }
    return penalty;
}

TEST(QRCodeEncoderTest, RoundTripsEachModeAndSegmentationRule) {
    struct Case {
        std::string text;
        std::string segments;
        const char* reason;
    };
    const std::string kanji(SHIFT_JIS_TEN_KANJI);
    // The expected splits follow from bit costs. In versions 1 to 9 a segment header takes 14 bits
    // for numeric, 13 for alphanumeric and 12 for 8-bit or Kanji. "abc/0123456789/def" costs 44 +
    // 48 + 44 = 136 bits in three segments against 156 in one. "aABC1234" is a tie: B4 N4 costs 44
    // + 28 = 72 bits, and B1 A7 costs 20 + 52 = 72, so the case pins down which of the two is
    // taken.
    const Case cases[] = {
        {"01234567", "N8", "digits only"},
        {"HELLO WORLD", "A11", "capitals and the space"},
        {"hello world", "B11", "lower case; the space between joins the 8-bit run"},
        {"ABCDEFGHIJ12", "A12", "two digits after capitals are cheaper as alphanumeric"},
        {"ABC123DEF", "A9", "a pair joined as alphanumeric takes in the capitals after it"},
        {"ABC1234567890123DEF", "A3 N13 A3", "a long digit run between capitals stays numeric"},
        {"abc/0123456789/def", "B4 N10 B4", "a long digit run inside a lower-case link"},
        {"abc/123/def", "B11", "a short digit run inside a lower-case link becomes 8-bit"},
        {"aABC1234", "B4 N4", "giving the capitals to the 8-bit run before counts at equal cost"},
        {"1234ABCx", "N4 B4", "giving the capitals to the 8-bit run after counts at equal cost"},
        {"https://x.io/ABCDEFGHIJKLMNOP/q", "B12 A18 B1",
         "a long run of capitals inside a lower-case link"},
        {"https://example.com/r?id=0123456789012345&k=ABCDEFGHIJ", "B25 N16 B3 A10",
         "a link with a run of digits and a run of capitals"},
        {kanji, "K20", "Shift JIS Kanji pairs"},
        {"abc" + kanji + "def", "B3 K20 B3", "ten Kanji characters between letters stay Kanji"},
        {"abc" + kanji.substr(0, 14) + "def", "B20",
         "seven Kanji characters are cheaper inside the 8-bit run"},
        {"\x81\x40\x9f\xfc\xe0\x40\xeb\xbf", "K8", "the first and last pairs of both ranges"},
        {repeated("\x81\x3f", 10), "B20", "a second byte under 0x40 makes no Kanji pair"},
        {repeated("\x9f\xfd", 10), "B20", "0x9FFD to 0x9FFF are past the first Kanji range"},
        {repeated("\xeb\xc0", 10), "B20", "0xEBC0 to 0xEBFF are past the second Kanji range"},
    };
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        ASSERT_TRUE(encodeText(encoder, testCase.text));
        // The split and the decoded text are checked separately, since a costlier split would
        // still decode to the same text.
        EXPECT_EQ(describeSegments(encoder), testCase.segments);
        EXPECT_EQ(decode(encoder), testCase.text);
    }
}

TEST(QRCodeEncoderTest, HelloWorldInCapitalsFitsVersionOne) {
    QRCodeEncoder encoder;
    ASSERT_TRUE(encodeText(encoder, "HELLO WORLD"));
    EXPECT_EQ(encoder.getVersion(), 1);
    // A symbol has 4 * version + 17 modules on a side, so version 1 has 21.
    EXPECT_EQ(encoder.getModuleCount(), 21);
}

TEST(QRCodeEncoderTest, RoundTripsEveryByteValue) {
    std::string ascending;
    for (int value = 0; value < 256; ++value) {
        ascending += static_cast<char>(value);
    }
    const std::string descending(ascending.rbegin(), ascending.rend());
    QRCodeEncoder encoder;
    // Both orders contain the NUL byte, at one end or the other, and neighbours such as 0x81 and
    // 0x82 that fall in the first Kanji range whichever comes first. The text must come back
    // unchanged whatever modes are chosen.
    for (const std::string& text : {ascending, descending}) {
        ASSERT_TRUE(encodeText(encoder, text));
        EXPECT_EQ(decode(encoder), text);
    }
}

TEST(QRCodeEncoderTest, NeverTakesUtf8BytesAsKanji) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // UTF-8 bytes can fall into the Shift JIS ranges by chance: E3 81 lies between 0xE040 and
    // 0xEBBF, and 81 followed by @ is 0x8140. In the third case the stray 0x81 makes the text as a
    // whole invalid UTF-8, yet the valid characters in it must still be kept out of Kanji mode.
    const Case cases[] = {
        {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\xe6\x97\xa5\xe6\x9c\xac"
         "\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99",
         "あいうえお日本語です: every lead and its next byte look like a Kanji pair"},
        {"\xc3\x81@\xc3\x81@\xc3\x81@", "Á@: a continuation byte and @ look like a Kanji pair"},
        {repeated("\x81\xe3\x81\x82", 8),
         "a stray byte and the lead of あ look like a Kanji pair, and so do the next two bytes"},
        {"https://example.com/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac", "a link with UTF-8 in it"},
    };
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        ASSERT_TRUE(encodeText(encoder, testCase.text));
        for (const QRCodeEncoder::Segment& segment : encoder.getSegments()) {
            EXPECT_NE(segment.mode, QRCodeEncoder::Mode::KANJI);
        }
        EXPECT_EQ(decode(encoder), testCase.text);
    }
}

// 8-bit capacity at level L by version (ISO/IEC 18004 Table 7).
constexpr std::array<int, 40> BYTE_CAPACITY_L{
    17,   32,   53,   78,   106,  134,  154,  192,  230,  271,  321,  367,  425,  458,
    520,  586,  644,  718,  792,  858,  929,  1003, 1091, 1171, 1273, 1367, 1465, 1528,
    1628, 1732, 1840, 1952, 2068, 2188, 2303, 2431, 2563, 2699, 2809, 2953};

TEST(QRCodeEncoderTest, ChoosesTheSmallestVersionThatHoldsTheText) {
    // Decoding large symbols of varied data takes zbar a while, so only the edges of the
    // version groups are read back.
    const std::array<int, 4> decodedVersions{1, 9, 26, 40};
    QRCodeEncoder encoder;
    for (int version = 1; version <= 40; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const bool isDecoded = std::find(decodedVersions.begin(), decodedVersions.end(), version) !=
                               decodedVersions.end();
        // The table starts at version 1, hence the offset. For version 1, 17 bytes take 4 + 8 +
        // 136 = 148 bits of the 152 available, while 18 bytes would take 156. Lower-case text
        // offers no cheaper mode, so the byte capacity is the exact limit.
        const std::string longest =
            lowerCaseText(static_cast<size_t>(BYTE_CAPACITY_L[version - 1]));
        ASSERT_TRUE(encodeText(encoder, longest));
        EXPECT_EQ(encoder.getVersion(), version);
        if (isDecoded) {
            EXPECT_EQ(decode(encoder), longest);
        }

        // One byte more must move to the next version. From 9 to 10 the count field also widens
        // from 8 to 16 bits.
        const std::string oneMore = longest + "z";
        // There is no version above 40, so here the call must fail. Version 0 then shows that the
        // symbol encoded just before is gone.
        if (version == 40) {
            EXPECT_FALSE(encodeText(encoder, oneMore));
            EXPECT_EQ(encoder.getVersion(), 0);
            continue;
        }
        ASSERT_TRUE(encodeText(encoder, oneMore));
        EXPECT_EQ(encoder.getVersion(), version + 1);
        if (isDecoded) {
            EXPECT_EQ(decode(encoder), oneMore);
        }
    }
}

TEST(QRCodeEncoderTest, FailsPastTheCapacityOfVersion40InEveryMode) {
    struct Case {
        std::string_view unit;
        size_t longest;
        const char* reason;
    };
    // Capacities of version 40-L (ISO/IEC 18004 Table 7).
    const Case cases[] = {
        {"7", 7089, "numeric"},
        {"Q", 4296, "alphanumeric"},
        {"q", 2953, "8-bit byte"},
        {"\x88\x9f", 1817, "Kanji"},
    };
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const std::string longest = repeated(testCase.unit, testCase.longest);
        ASSERT_TRUE(encodeText(encoder, longest));
        EXPECT_EQ(encoder.getVersion(), 40);
        EXPECT_EQ(decode(encoder), longest);
        // Adding a whole unit keeps the text in its mode. Half a Kanji pair would need another
        // segment and test something else.
        EXPECT_FALSE(encodeText(encoder, longest + std::string(testCase.unit)));
    }
}

TEST(QRCodeEncoderTest, UsesALargerVersionWhenAskedFor) {
    QRCodeEncoder encoder;
    // The text would fit version 1, so the requested version acts as a lower bound even with
    // auto-extension off.
    ASSERT_TRUE(encodeText(encoder, "HELLO WORLD", LEVEL_L, 5, false));
    EXPECT_EQ(encoder.getVersion(), 5);
    EXPECT_EQ(decode(encoder), "HELLO WORLD");
}

TEST(QRCodeEncoderTest, FailsBelowTheNeededVersionUnlessAutoExtendIsSet) {
    // Version 1 at level L holds 17 bytes of 8-bit data and version 2 holds 32, so 18 is the
    // shortest text that needs version 2.
    const std::string text = lowerCaseText(18);
    QRCodeEncoder encoder;
    EXPECT_FALSE(encodeText(encoder, text, LEVEL_L, 1, false));
    EXPECT_EQ(encoder.getVersion(), 0);
    ASSERT_TRUE(encodeText(encoder, text, LEVEL_L, 1, true));
    EXPECT_EQ(encoder.getVersion(), 2);
    EXPECT_EQ(decode(encoder), text);
}

TEST(QRCodeEncoderTest, SegmentsWithTheCountWidthsOfTheVersionGroup) {
    // Six digits between letters save bits with the 8-bit count field of versions 1 to 9, but
    // not with the 16-bit one from version 10.
    const std::string text = "abc123456def";
    QRCodeEncoder encoder;
    // In version 1 the split costs 36 + 34 + 36 = 106 bits and a single 8-bit segment costs 12 +
    // 96 = 108.
    ASSERT_TRUE(encodeText(encoder, text));
    EXPECT_EQ(encoder.getVersion(), 1);
    EXPECT_EQ(describeSegments(encoder), "B3 N6 B3");

    // From version 10 the headers take 20 bits for 8-bit and 16 for numeric, so the split costs 44
    // + 36 + 44 = 124 bits against 116. The same text must therefore be segmented anew when just
    // the version changes.
    ASSERT_TRUE(encodeText(encoder, text, LEVEL_L, 10, false));
    EXPECT_EQ(describeSegments(encoder), "B12");
    EXPECT_EQ(decode(encoder), text);

    // Here the version is not given but results from the length: 312 bytes exceed the 271 of
    // version 10 and fit the 321 of version 11. The split must use the widths of the version
    // finally chosen.
    const std::string longer = text + lowerCaseText(300);
    ASSERT_TRUE(encodeText(encoder, longer));
    EXPECT_EQ(encoder.getVersion(), 11);
    EXPECT_EQ(describeSegments(encoder), "B312");
    EXPECT_EQ(decode(encoder), longer);
}

TEST(QRCodeEncoderTest, MatchesTheEncodingExampleOfTheStandard) {
    // "01234567" as 1-M: data and error correction codewords of ISO/IEC 18004 Annex I.
    const std::vector<uint8_t> expected{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC,
                                        0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xA5, 0x24,
                                        0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    QRCodeEncoder encoder;
    ASSERT_TRUE(encodeText(encoder, "01234567", LEVEL_M, 1, false));
    const auto codewords = encoder.getCodewords();
    // Copied into a vector so that the comparison covers the length and a failure prints both
    // sequences.
    EXPECT_EQ(std::vector<uint8_t>(codewords.begin(), codewords.end()), expected);
}

// The format information as read from the symbol, most significant bit first: the copy around
// the upper left finder pattern along row 8 and then up column 8, or the copy down column 8 at
// the lower left and then along row 8 at the upper right (ISO/IEC 18004 Figure 25).
int readFormatInformation(const QRCodeEncoder& encoder, bool firstCopy) {
    const int size = encoder.getModuleCount();
    std::vector<std::pair<int, int>> modules;  // column, row
    if (firstCopy) {
        // Column 6, and row 6 below, belong to the timing patterns and are left out. The corner
        // module at (8, 8) is read here once, so the two loops give 8 + 7 = 15 bits.
        for (const int column : {0, 1, 2, 3, 4, 5, 7, 8}) {
            modules.emplace_back(column, 8);
        }
        for (const int row : {7, 5, 4, 3, 2, 1, 0}) {
            modules.emplace_back(8, row);
        }
    } else {
        // Stops at row size - 7, because the module above it, at row size - 8, is the fixed dark
        // module and carries no format bit.
        for (int row = size - 1; row >= size - 7; --row) {
            modules.emplace_back(8, row);
        }
        for (int column = size - 8; column < size; ++column) {
            modules.emplace_back(column, 8);
        }
    }
    int bits = 0;
    for (const auto& [column, row] : modules) {
        bits = bits << 1 | (encoder.isDark(column, row) ? 1 : 0);
    }
    return bits;
}

TEST(QRCodeEncoderTest, WritesTheFormatInformationOfEachLevelAndMask) {
    // Valid format information bit sequences (ISO/IEC 18004 Table C.1), by level L, M, Q, H.
    const std::array<std::array<int, MASK_COUNT>, LEVEL_COUNT> formatWords{{
        {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976},
        {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0},
        {0x355F, 0x3068, 0x3F31, 0x3A06, 0x24B4, 0x2183, 0x2EDA, 0x2BED},
        {0x1689, 0x13BE, 0x1CE7, 0x19D0, 0x0762, 0x0255, 0x0D0C, 0x083B},
    }};
    QRCodeEncoder encoder;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (int mask = 0; mask < MASK_COUNT; ++mask) {
            SCOPED_TRACE("level " + std::to_string(level) + ", mask " + std::to_string(mask));
            // The mask is forced, so every combination is reached regardless of its penalty.
            ASSERT_TRUE(encodeText(encoder, "42", level, 2, false, mask));
            EXPECT_EQ(encoder.getMask(), mask);
            EXPECT_EQ(readFormatInformation(encoder, true), formatWords[level][mask]);
            EXPECT_EQ(readFormatInformation(encoder, false), formatWords[level][mask]);
        }
    }
}

TEST(QRCodeEncoderTest, WritesTheVersionInformationAndTheDarkModule) {
    struct Case {
        int version;
        int word;
    };
    // Version information bit sequences (ISO/IEC 18004 Table D.1).
    const Case cases[] = {{7, 0x07C94}, {10, 0x0A4D3}, {40, 0x28C69}};
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE("version " + std::to_string(testCase.version));
        ASSERT_TRUE(encodeText(encoder, "42", LEVEL_L, testCase.version, false));
        const int size = encoder.getModuleCount();
        // Bit i of the upper right block sits in row i / 3 and column size - 11 + i % 3; the
        // lower left block is its transpose (ISO/IEC 18004 Figure 28).
        int upperRight = 0;
        int lowerLeft = 0;
        // Going down from bit 17 puts the first module read in the most significant place. In
        // version 7, with 45 modules, bit 17 of the upper right block is at column 36, row 5.
        for (int bit = 17; bit >= 0; --bit) {
            upperRight = upperRight << 1 | (encoder.isDark(size - 11 + bit % 3, bit / 3) ? 1 : 0);
            lowerLeft = lowerLeft << 1 | (encoder.isDark(bit / 3, size - 11 + bit % 3) ? 1 : 0);
        }
        EXPECT_EQ(upperRight, testCase.word);
        EXPECT_EQ(lowerLeft, testCase.word);
        // With 4 * version + 17 modules on a side, this row is size - 8, just above the lower left
        // copy of the format information.
        EXPECT_TRUE(encoder.isDark(8, 4 * testCase.version + 9));
    }
}

TEST(QRCodeEncoderTest, EitherCopyOfTheFormatInformationIsEnough) {
    QRCodeEncoder encoder;
    for (const int version : {1, 7, 40}) {
        SCOPED_TRACE("version " + std::to_string(version));
        ASSERT_TRUE(encodeText(encoder, "EITHER COPY", LEVEL_L, version, false));
        const int size = encoder.getModuleCount();
        // Covers the same 15 modules that readFormatInformation visits for the first copy. Row and
        // column 6 are spared so that the timing patterns stay whole.
        const auto inFirstCopy = [](int column, int row) {
            return ((column == 8 && row <= 8) || (row == 8 && column <= 8)) && column != 6 &&
                   row != 6;
        };
        // The column part begins at size - 7 to leave the dark module in place.
        const auto inSecondCopy = [size](int column, int row) {
            return (row == 8 && column >= size - 8) || (column == 8 && row >= size - 7);
        };
        // All light is more than three bit errors away from every format information word.
        for (const auto& blanked : {std::function<bool(int, int)>(inFirstCopy),
                                    std::function<bool(int, int)>(inSecondCopy)}) {
            const GreyImage image = renderSymbol(size, [&](int column, int row) {
                return !blanked(column, row) && encoder.isDark(column, row);
            });
            EXPECT_EQ(decodeImage(image), "EITHER COPY");
        }
    }
}

// Identical rows: the penalty of each row times the row count is easy to count by hand.
std::vector<std::string> repeatRow(std::string_view row) {
    return std::vector<std::string>(row.size(), std::string(row));
}

TEST(QRCodeEncoderTest, ScoresHandCountedSymbols) {
    struct Case {
        std::vector<std::string> picture;
        int penalty;
        const char* reason;
    };
    // Block counts come from neighbouring columns of equal colour. In "#.###.#" two neighbouring
    // pairs match, and with six pairs of rows that makes 12 blocks, or 36 points. The last case
    // has its pattern at columns 3 to 9, with dark modules at columns 0 and 12, so neither side
    // has four light ones.
    const Case cases[] = {
        {repeatRow("....."), 30 + 48 + 100,
         "ten runs of five (3 each), 16 blocks (3 each), no dark module (10 x 10)"},
        {{"#.#.", ".#.#", "#.#.", ".#.#"}, 0, "no run, no block, half dark"},
        {repeatRow("######"), 48 + 75 + 100,
         "twelve runs of six (4 each), 25 blocks (3 each), all dark (10 x 10)"},
        {repeatRow("#.###.#"), 280 + 35 + 36 + 40,
         "finder-like rows between the edges count once each (7 x 40), seven columns of seven "
         "(5 each), 12 blocks, 71 % dark (4 x 10)"},
        {repeatRow("#.###.#...."), 440 + 99 + 150,
         "finder-like rows light on both sides count once (11 x 40), eleven columns of eleven "
         "(9 each), 50 blocks, 45 % dark"},
        {repeatRow("....#.###.#.#"), 520 + 143 + 180,
         "four light modules before the pattern inside the symbol (13 x 40), thirteen columns "
         "of thirteen (11 each), 60 blocks, 46 % dark"},
        {repeatRow("#..#.###.#..#.."), 195 + 210,
         "a dark module within four on both sides: no finder-like penalty; fifteen columns of "
         "fifteen (13 each), 70 blocks, 47 % dark"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const size_t size = testCase.picture.size();
        Matrix matrix(size, std::vector<uint8_t>(size));
        Matrix transposed = matrix;
        for (size_t row = 0; row < size; ++row) {
            for (size_t column = 0; column < size; ++column) {
                matrix[row][column] = testCase.picture[row][column] == '#';
                transposed[column][row] = matrix[row][column];
            }
        }
        // The rules treat rows and columns alike, so the transposed picture must score the same.
        // It moves the finder-like patterns from rows to columns and so tests the other direction
        // with the same number.
        EXPECT_EQ(penaltyScoreOf(matrix), testCase.penalty);
        EXPECT_EQ(penaltyScoreOf(transposed), testCase.penalty);
    }
}

TEST(QRCodeEncoderTest, ChoosesTheMaskWithTheLowestPenalty) {
    // Versions 11, 12, 27 and 28 put a module on either side of a 64-module boundary.
    const std::string text = "https://e.io/r/36";
    QRCodeEncoder encoder;
    // These two pairs of versions have 61 and 65, and 125 and 129, modules on a side. Version 7 is
    // the first with version information.
    for (const int version : {1, 2, 7, 11, 12, 27, 28, 40}) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::array<int, MASK_COUNT> penalties{};
        for (int mask = 0; mask < MASK_COUNT; ++mask) {
            // The version is fixed for the forced masks and for the automatic run below, so that
            // all of them score the same symbol apart from its mask.
            ASSERT_TRUE(encodeText(encoder, text, LEVEL_L, version, false, mask));
            const Matrix matrix = matrixOf(encoder);
            penalties[mask] = referencePenalty(matrix);
            // Reported with the mask number and without stopping, so a wrong score shows up apart
            // from a wrong choice of mask.
            EXPECT_EQ(penaltyScoreOf(matrix), penalties[mask]) << "mask " << mask;
        }
        ASSERT_TRUE(encodeText(encoder, text, LEVEL_L, version, false));
        // min_element returns the first of equal values, so a tie here also expects the lower mask
        // number.
        const auto lowest = std::min_element(penalties.begin(), penalties.end());
        EXPECT_EQ(encoder.getMask(), lowest - penalties.begin());
        EXPECT_EQ(decode(encoder), text);
    }
}

TEST(QRCodeEncoderTest, TakesTheLowerMaskOnATie) {
    struct Case {
        std::string_view text;
        int lowerMask;
        int higherMask;
    };
    // Texts found to give two masks the same lowest penalty.
    const Case cases[] = {{"https://example.com/r/36", 5, 6}, {"https://example.com/r/222", 4, 7}};
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        std::array<int, MASK_COUNT> penalties{};
        for (int mask = 0; mask < MASK_COUNT; ++mask) {
            ASSERT_TRUE(encodeText(encoder, testCase.text, LEVEL_L, SMALLEST_VERSION, true, mask));
            penalties[mask] = referencePenalty(matrixOf(encoder));
        }
        // Checks the premise before the behaviour: any change to segmentation or padding can alter
        // the penalties and end the tie. The test then stops here, and other texts have to be
        // found.
        ASSERT_EQ(penalties[testCase.lowerMask], penalties[testCase.higherMask]);
        ASSERT_EQ(*std::min_element(penalties.begin(), penalties.end()),
                  penalties[testCase.lowerMask]);
        ASSERT_TRUE(encodeText(encoder, testCase.text));
        EXPECT_EQ(encoder.getMask(), testCase.lowerMask);
    }
}

TEST(QRCodeEncoderTest, RejectsArgumentsOutOfRange) {
    struct Case {
        int level;
        int version;
        int mask;
        std::string_view text;
        const char* reason;
    };
    // Each case breaks one argument and keeps the rest valid; version 0 and mask -1 are the
    // accepted automatic values. Auto-extension is on, so a lack of room cannot be the reason for
    // a rejection.
    const Case cases[] = {
        {-1, 0, -1, "TEXT", "level below L"},
        {4, 0, -1, "TEXT", "level past H"},
        {0, -1, -1, "TEXT", "negative version"},
        {0, 41, -1, "TEXT", "version past 40"},
        {0, 0, -2, "TEXT", "mask below -1"},
        {0, 0, 8, "TEXT", "mask past 7"},
        {0, 0, -1, "", "no data"},
    };
    QRCodeEncoder encoder;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Gives the encoder a valid symbol first, so that the checks below prove that a rejected
        // call clears it.
        ASSERT_TRUE(encodeText(encoder, "BEFORE"));
        EXPECT_FALSE(encodeText(encoder, testCase.text, testCase.level, testCase.version, true,
                                testCase.mask));
        EXPECT_EQ(encoder.getVersion(), 0);
        EXPECT_EQ(encoder.getModuleCount(), 0);
        // The corner module is dark in every real symbol, as part of a finder pattern. Light here
        // means that the old modules are no longer visible and that the query is allowed on an
        // empty encoder.
        EXPECT_FALSE(encoder.isDark(0, 0));
    }
}

TEST(QRCodeEncoderTest, EncodingAgainAllocatesNothing) {
    // Digits, capitals and a long lower-case part make the text use several segments and a large
    // symbol. It is built before the count is read, since its own allocations would count too.
    const std::string text =
        "https://example.com/r?id=0123456789012345&k=ABCDEFGHIJ " + lowerCaseText(2000);
    QRCodeEncoder encoder;
    ASSERT_TRUE(encodeText(encoder, text));
    // The first call has grown the encoder's buffers, and the second has the same text and needs
    // no more room. The counter covers the whole program, so nothing else that allocates may stand
    // between the two readings.
    const int before = getAllocationCount();
    ASSERT_TRUE(encodeText(encoder, text));
    EXPECT_EQ(getAllocationCount() - before, 0);
}

}  // namespace
