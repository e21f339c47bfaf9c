/*
 * Paints a module grid as a grey image and reads a QR code out of such an image with zbar. The two
 * functions share the GreyImage layout, one byte a pixel in rows from the top, so a painted symbol
 * can go straight to the decoder.
 */
#include "tests/results/SymbolDecoder.h"

#include <zbar.h>

#include <memory>

namespace {

constexpr int QUIET_ZONE_MODULES = 4;
constexpr int PIXELS_PER_MODULE = 4;
constexpr uint8_t DARK = 0;
constexpr uint8_t LIGHT = 255;

struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t* scanner) const {
        zbar::zbar_image_scanner_destroy(scanner);
    }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

}  // namespace

GreyImage renderSymbol(int moduleCount, const std::function<bool(int column, int row)>& isDark) {
    // The margin counts on both sides: 21 modules give (21 + 8) * 4 = 116 pixels.
    const int side = (moduleCount + 2 * QUIET_ZONE_MODULES) * PIXELS_PER_MODULE;
    GreyImage image{side, side, std::vector<uint8_t>(static_cast<size_t>(side * side), LIGHT)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Pixel 16 gives 16 / 4 - 4 = 0, the first module, while pixel 15 gives -1 and lies in
            // the margin.
            const int column = x / PIXELS_PER_MODULE - QUIET_ZONE_MODULES;
            const int row = y / PIXELS_PER_MODULE - QUIET_ZONE_MODULES;
            const bool inside =
                column >= 0 && column < moduleCount && row >= 0 && row < moduleCount;
            // The range test comes first, so isDark is not asked about modules outside the symbol.
            if (inside && isDark(column, row)) {
                image.pixels[static_cast<size_t>(y * side + x)] = DARK;
            }
        }
    }
    return image;
}

std::optional<std::string> decodeImage(const GreyImage& image) {
    const std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(
        zbar::zbar_image_scanner_create());
    // ZBAR_NONE addresses all kinds of symbols, so this switches everything off and must come
    // before QR codes are switched on.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);

    const std::unique_ptr<zbar::zbar_image_t, ImageDeleter> zbarImage(zbar::zbar_image_create());
    zbar::zbar_image_set_format(zbarImage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zbarImage.get(), static_cast<unsigned>(image.width),
                              static_cast<unsigned>(image.height));
    // zbar only reads the pixels; the image does not own them.
    zbar::zbar_image_set_data(zbarImage.get(), image.pixels.data(), image.pixels.size(), nullptr);
    // Zero means that no symbol was found and a negative value that the scan failed; both give
    // nothing.
    if (zbar::zbar_scan_image(scanner.get(), zbarImage.get()) <= 0) {
        return std::nullopt;
    }
    const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(zbarImage.get());
    if (symbol == nullptr) {
        return std::nullopt;
    }
    // The length is passed along because the data may contain zero bytes, at which a plain C
    // string would end.
    return std::string(zbar::zbar_symbol_get_data(symbol),
                       zbar::zbar_symbol_get_data_length(symbol));
}
