#pragma once

// Receives the frames of the camera frame stream.
class BufferCameraDelegate {
public:
    virtual ~BufferCameraDelegate() = default;

    // One frame as RGBA bytes, width x height pixels, valid only during the call; `bytes` is
    // null when the Java side sent no data or a size below 1.
    virtual void captureImageBufferCameraOutput(unsigned char* bytes, int width, int height) = 0;
};
