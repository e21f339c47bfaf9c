/*
 * Works out, from the check's flags alone, what the camera screen says, which side it photographs
 * first and whether the photos taken are enough. A listed camera is told apart first; for the
 * shared check both sides are tested before front or rear alone, because those tests would also
 * match a check that wants both. The functions change nothing in the check, so the screen may ask
 * again at each phase.
 */
#include "checks/display/CameraCheckRules.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "core/DeviceCheckObject.h"
#include "widgets/ViewParts.h"

namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;

// "1. first\n2. second": translations are joined, never used as formats.
std::string numberedLines(std::initializer_list<const char*> keys) {
    std::string text;
    int number = 0;
    for (const char* key : keys) {
        if (number > 0) {
            text += "\n";
        }
        ++number;
        text += std::to_string(number) + ". " + translate(key);
    }
    return text;
}

std::string inBrackets(const char* key) {
    return "(" + translate(key) + ")";
}

// Two ways to ask for both sides: the single flag, or the two side flags together.
bool wantsBothPhotos(const DeviceCheckObject& check) {
    return check.isBothCamerasWanted || (check.isFrontCameraWanted && check.isRearCameraWanted);
}

}  // namespace

CameraCheckTexts getCameraCheckTexts(const DeviceCheckObject& check) {
    if (check.isListedCamera()) {
        return {translate(check.title), "",
                numberedLines({"automatic", check.isFrontCamera ? "front_camera" : "rear_camera"}),
                false};
    }
    const std::string title = translate("camera") + " ";
    if (wantsBothPhotos(check)) {
        return {title, inBrackets("front_and_rear_camera"),
                numberedLines({"automatic", "front_camera", "rear_camera"}), true};
    }
    if (check.isFrontCameraWanted) {
        return {title, inBrackets("front_camera"), numberedLines({"automatic", "front_camera"}),
                true};
    }
    if (check.isRearCameraWanted) {
        return {title, inBrackets("rear_camera"), numberedLines({"automatic", "rear_camera"}),
                false};
    }
    return {title, "", "", false};
}

std::string getPickerInstruction(bool isFrontPhase, bool isAutomatic) {
    const char* side = isFrontPhase ? "front_camera" : "rear_camera";
    return isAutomatic ? numberedLines({"automatic", side}) : translate(side);
}

bool wantsRearPhoto(const DeviceCheckObject& check) {
    return check.isBothCamerasWanted || check.isRearCameraWanted;
}

// A check that wants both sides needs both flags, so a good rear photo cannot make up for a
// missing front one. A check that wants neither gives false.
bool hasPassedWantedPhotos(const DeviceCheckObject& check) {
    if (wantsBothPhotos(check)) {
        return check.isFrontCameraPassed && check.isRearCameraPassed;
    }
    if (check.isFrontCameraWanted) {
        return check.isFrontCameraPassed;
    }
    return check.isRearCameraWanted && check.isRearCameraPassed;
}

std::optional<std::size_t> getRGBALength(int width, int height) {
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    // The product of two positive ints fits 64 bits. Comparing before multiplying by 4 keeps the
    // length from wrapping: where size_t has 32 bits the limit is 1073741823 pixels, so 40000 x
    // 40000 gives none, while 640 x 480 gives 1228800.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > std::numeric_limits<std::size_t>::max() / BYTES_PER_PIXEL) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(pixels) * BYTES_PER_PIXEL;
}
