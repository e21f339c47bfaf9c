#pragma once

namespace engine {

// Where a renderer paints; each node kind draws itself through it.
class Canvas {
public:
    virtual ~Canvas() = default;
};

}  // namespace engine
