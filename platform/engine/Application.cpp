/*
 * Tracks the latest application in one global pointer and records opened links in a list.
 */
#include "platform/engine/Application.h"

namespace engine {
namespace {

Application* currentApplication = nullptr;

}  // namespace

Application::Application() { currentApplication = this; }

Application::~Application() {
    // Only the registered object clears the pointer, so destroying an older application keeps a
    // newer one registered.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::getInstance() { return currentApplication; }

bool Application::openURL(const std::string& url) {
    openedURLs.push_back(url);
    return true;
}

}  // namespace engine
