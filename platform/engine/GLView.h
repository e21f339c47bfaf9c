/*
 * Describes the window object, which is built through `create` because its constructor is private,
 * and the context settings kept beside it.
 */
#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The render window.
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);

    const std::string& getViewName() const { return viewName; }
    Size getFrameSize() const;
    float getScaleX() const { return 1; }
    float getScaleY() const { return 1; }

    // Replaces the whole struct, so start from `getGLContextAttrs()` when one field has to change.
    static void setGLContextAttrs(const GLContextAttrs& attributes);
    static GLContextAttrs getGLContextAttrs();

private:
    GLView() = default;
    std::string viewName;
};

}  // namespace engine
