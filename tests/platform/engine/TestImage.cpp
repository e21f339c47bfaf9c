/*
 * Makes a PNG with cairo in a fresh folder for tests that load an image by path, and deletes the
 * folder on destruction.
 */
#include "TestImage.h"

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace engine {

TestImage::TestImage(int width, int height) {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_test_XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) {
        folder = buffer.data();
        path = folder + "/image.png";
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
}

TestImage::~TestImage() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace engine
