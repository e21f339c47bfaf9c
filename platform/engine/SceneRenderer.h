#pragma once

#include <memory>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Types.h"

namespace engine {

class CairoCanvas;
class PangoTextLayouter;

// Draws frames of the running scene, and the director's overlay over it, into an RGBA image of
// the window's size, one pixel a point, over black. A frame is painted when it is first looked at,
// so a run that keeps a picture of a few moments costs no drawing in the frames between; it then
// shows what the scene holds at that moment. While attached it is the director's renderer and
// labels measure their text with the Pango layouter that draws it, so attach it before the scenes
// are built.
class SceneRenderer : public Renderer {
public:
    // Registers the app's font files as the assets folder holds them now. Null when the
    // text layouter cannot be set up.
    static std::unique_ptr<SceneRenderer> create();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    // Detaches itself when still attached.
    ~SceneRenderer() override;

    void attach();
    void detach();

    void renderFrame(Scene* scene) override;
    // The last frame as a PNG with alpha; false when there was no frame yet or the file
    // cannot be written.
    [[nodiscard]] bool saveFrame(const std::string& path);
    // A pixel of the last frame, row 0 at the top; transparent when there is none.
    Color4B getPixel(int column, int row);

    const PangoTextLayouter& getTextLayouter() const { return *textLayouter; }

private:
    SceneRenderer();
    // False when there was no frame or no image could be made.
    bool paintFrame();

    std::unique_ptr<PangoTextLayouter> textLayouter;
    std::unique_ptr<CairoCanvas> canvas;
    RefPtr<Scene> frameScene;
    bool hasFrame = false;
    bool isPainted = false;
};

}  // namespace engine
