/*
 * Chooses between the app's font file and a platform font each time a label is made, by looking in
 * the assets, and keeps no result between calls.
 */
#include "widgets/ZyLabel.h"

#include "platform/engine/FileUtils.h"

namespace {

constexpr const char* APP_FONT_FILE = "fonts/noname.ttf";
constexpr const char* SYSTEM_FONT_BOLD = "sans-serif-black";
constexpr const char* SYSTEM_FONT_REGULAR = "sans-serif";

bool isAsset(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

}  // namespace

std::string ZyLabel::getFontPath(FontType type) {
    if (isAsset(APP_FONT_FILE)) {
        return APP_FONT_FILE;
    }
    return type == FONT_TYPE_BOLD ? SYSTEM_FONT_BOLD : SYSTEM_FONT_REGULAR;
}

engine::Label* ZyLabel::create(const std::string& text, FontType type, float fontSize,
                               engine::Size dimensions, engine::TextHAlignment hAlignment,
                               engine::TextVAlignment vAlignment, bool forceSystemFont) {
    const std::string path = getFontPath(type);
    // getFontPath returns either an asset path or a system font name, so the path is looked up
    // again to tell which; a name such as sans-serif is no asset and goes to the system font maker
    // below.
    if (isAsset(path) && !forceSystemFont) {
        return engine::Label::createWithTTF(text, path, fontSize, dimensions, hAlignment,
                                            vAlignment);
    }
    return engine::Label::createWithSystemFont(text, path, fontSize, dimensions, hAlignment,
                                               vAlignment);
}
