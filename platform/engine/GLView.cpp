/*
 * Hands out autoreleased views that store just a name. Frame size is read from the Director on
 * each call, and the context attributes live in one file-level copy shared by all views.
 */
#include "platform/engine/GLView.h"

#include <new>

#include "platform/engine/Director.h"

namespace engine {
namespace {

GLContextAttrs contextAttributes;

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* view = new (std::nothrow) GLView();
    if (!view) {
        return nullptr;
    }
    view->viewName = viewName;
    view->autorelease();
    return view;
}

Size GLView::getFrameSize() const { return Director::getInstance()->getWinSize(); }

void GLView::setGLContextAttrs(const GLContextAttrs& attributes) {
    contextAttributes = attributes;
}

GLContextAttrs GLView::getGLContextAttrs() { return contextAttributes; }

}  // namespace engine
