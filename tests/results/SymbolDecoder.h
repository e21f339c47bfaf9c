#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reads QR code symbols back through zbar, a decoder that shares nothing with our encoder.

// One byte a pixel, 0 black and 255 white, row by row from the top.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Paints a symbol with a quiet zone of 4 light modules, 4 pixels a module.
GreyImage renderSymbol(int moduleCount, const std::function<bool(int column, int row)>& isDark);

// The bytes of the QR code that zbar finds in the image, as encoded (zbar's binary mode, which
// converts no text), or nothing.
std::optional<std::string> decodeImage(const GreyImage& image);
