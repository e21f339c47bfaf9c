#pragma once

#include <cstddef>
#include <optional>
#include <string>

class DeviceCheckObject;

// The rules of the camera check that need no screen: its texts, which photos it wants and
// when they make it pass.

// What the camera screen shows for the check before it starts, and the side it photographs
// first. Texts are translated.
struct CameraCheckTexts {
    std::string title;
    std::string subtitle;
    std::string instruction;
    bool isFrontPhase = false;
};
CameraCheckTexts getCameraCheckTexts(const DeviceCheckObject& check);

// The picker phase's instruction for one side of the shared check, translated.
std::string getPickerInstruction(bool isFrontPhase, bool isAutomatic);

// The shared check's photos: whether a rear photo follows the front one (the front phase runs
// only for both cameras or the front one), and the verdict once the last photo is in.
bool wantsRearPhoto(const DeviceCheckObject& check);
bool hasPassedWantedPhotos(const DeviceCheckObject& check);

// Bytes of width x height RGBA pixels; none without a size or beyond the sizes of memory.
std::optional<std::size_t> getRGBALength(int width, int height);
