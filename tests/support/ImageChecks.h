#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Texture2D.h"

namespace test {

// The image at that asset path, loaded through the director's texture cache; null if missing.
engine::Texture2D* loadImage(const std::string& path);

// Whether the image at that asset path loads and every one of its pixels is fully transparent.
testing::AssertionResult isFullyTransparent(const std::string& path);

}  // namespace test
