#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Encodes bytes as a QR code symbol of ISO/IEC 18004 (model 2, versions 1 to 40): segmentation
// into numeric, alphanumeric, 8-bit byte and Kanji segments, Reed-Solomon error correction,
// placement, and the data mask with the lowest penalty. Every buffer lives in the object, so
// encoding again allocates nothing once the segment lists have grown to the data's size.
class QRCodeEncoder {
public:
    static constexpr int MAX_VERSION = 40;
    static constexpr int MAX_MODULE_COUNT = 4 * MAX_VERSION + 17;

    // Indexed [column][row], rows counted from the top of the symbol; 1 dark, 0 light.
    using ModuleMatrix = std::array<std::array<uint8_t, MAX_MODULE_COUNT>, MAX_MODULE_COUNT>;

    enum class Mode { NUMERIC, ALPHANUMERIC, BYTE, KANJI };

    // `length` bytes of the data from `start`; a Kanji character takes two bytes.
    struct Segment {
        Mode mode = Mode::BYTE;
        int start = 0;
        int length = 0;
    };

    // Error correction level 0 L, 1 M, 2 Q or 3 H. Version 0 takes the smallest version that
    // holds the data; 1 to 40 asks for that one, and when the data needs a larger one the
    // encoding fails unless autoExtend allows the larger one. Mask -1 takes the mask with the
    // lowest penalty, 0 to 7 forces one. False for an argument out of range, empty data or data
    // that does not fit version 40 at that level; the previous symbol is gone then.
    [[nodiscard]] bool encode(int level, int version, bool autoExtend, int mask,
                              std::span<const uint8_t> data);

    // The last symbol: version 0, mask -1 and no modules after a failure.
    int getVersion() const { return version; }
    int getMask() const { return mask; }
    int getModuleCount() const { return version == 0 ? 0 : moduleCount; }
    bool isDark(int column, int row) const;
    void copyModules(ModuleMatrix& modules) const;
    // The segments in data order.
    std::span<const Segment> getSegments() const { return segments; }
    // Data and error correction codewords, interleaved in the order they are placed.
    std::span<const uint8_t> getCodewords() const { return {codewords.data(), codewordsUsed}; }

    // The penalty of a square symbol by the four rules of ISO/IEC 18004, given row by
    // row from the top, one byte a module, nonzero dark. 0 when moduleCount is outside 1 to
    // MAX_MODULE_COUNT or modules holds fewer than moduleCount squared bytes.
    static int getPenaltyScore(int moduleCount, std::span<const uint8_t> modules);

private:
    // One row or column of modules, bit i for module i; bits past the symbol stay 0.
    using Line = std::array<uint64_t, 3>;

    // A run of one character class, linked in data order while segmentation merges runs.
    struct Run {
        Mode mode = Mode::BYTE;
        int start = 0;
        int length = 0;
        int previous = -1;
        int next = -1;
    };

    void splitIntoRuns(std::span<const uint8_t> data);
    void segment(int group);
    void mergeNumericAndAlphanumeric(int group);
    void mergeIntoBytes(int group);
    void unlink(int index);
    bool fits(int candidateVersion) const;
    void writeDataCodewords(std::span<const uint8_t> data, int candidateVersion);
    void addErrorCorrection(int candidateVersion);
    void drawFunctionPatterns(int candidateVersion);
    void setFunctionModule(int column, int row, bool dark);
    void placeCodewords();
    void applyMask(int maskNumber);
    int chooseMask();

    int level = 0;
    int version = 0;
    int mask = -1;
    int moduleCount = 0;
    std::vector<Run> initialRuns;
    std::vector<Run> runs;
    std::vector<Segment> segments;
    // Version 40 holds 3706 codewords, 2956 of them data codewords at level L.
    std::array<uint8_t, 2956> dataCodewords{};
    std::array<uint8_t, 3706> codewords{};
    std::array<uint8_t, 3706> errorCorrectionCodewords{};
    size_t codewordsUsed = 0;
    // The symbol before masking, by rows and by columns, and which modules are function
    // patterns; then the masked symbol.
    std::array<Line, MAX_MODULE_COUNT> baseRows{};
    std::array<Line, MAX_MODULE_COUNT> baseColumns{};
    std::array<Line, MAX_MODULE_COUNT> functionRows{};
    std::array<Line, MAX_MODULE_COUNT> functionColumns{};
    std::array<Line, MAX_MODULE_COUNT> maskedRows{};
    std::array<Line, MAX_MODULE_COUNT> maskedColumns{};
};
