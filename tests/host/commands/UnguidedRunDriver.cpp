#include "core/SettingManager.h"
#include "host/commands/RunCommand.h"

// The host's run command with guided mode off, so that the main screen runs the checks itself.
int main(int argc, char** argv) {
    SettingManager::getInstance()->isGuidedMode = false;
    return host::runApp(argc, argv);
}
