#pragma once

// Where the platform's image picker takes its picture from; the camera is the only source used.
enum ImagePickerSourceType {
    IMAGE_PICKER_SOURCE_CAMERA = 1,
};

// Receives the answers of the platform's image picker. The bytes and texts belong to the Java
// side and are valid only during the call; a receiver copies what it keeps.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;

    // The picked image as RGBA bytes, row by row, width x height pixels; `bytes` is null when the
    // Java side sent no data or a size below 1. `code` is the Java side's, handed on unchanged.
    virtual void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                               int height) = 0;
    virtual void didFinishPickingMediaWithFile(int code, const char* path) = 0;
    virtual void didCancelImagePickerController() = 0;
    virtual void didTimeoutImagePickerController() = 0;
};
