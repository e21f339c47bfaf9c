#pragma once

#include <string>

namespace engine {

// A fully transparent PNG image in a temporary folder of its own, removed with the object.
class TestImage {
public:
    TestImage(int width, int height);
    ~TestImage();
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    // Absolute, so it names the file whatever the assets folder is.
    const std::string& getPath() const { return path; }

private:
    std::string folder;
    std::string path;
};

}  // namespace engine
