#include "core/AppEntry.h"

#include <memory>
#include <new>

#include "core/ApplicationDelegate.h"
#include "platform/engine/PlatformLog.h"

namespace {

// The process-wide owner of the delegate. Made by the first init call, so that it is destroyed
// before the static objects that were there before it, the audio engine's among them, which the
// delegate's destructor still uses.
std::unique_ptr<ApplicationDelegate>& getDelegateOwner() {
    static std::unique_ptr<ApplicationDelegate> owner;
    return owner;
}

}  // namespace

void initApplication(JNIEnv* /*env*/) {
    engine::logDebug("main", "initApplication makes the application delegate");
    std::unique_ptr<ApplicationDelegate>& owner = getDelegateOwner();
    // The old delegate goes first, so that nothing of it outlives the new one's start.
    owner.reset();
    owner.reset(new (std::nothrow) ApplicationDelegate());
}
