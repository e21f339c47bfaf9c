#include "core/AppEntry.h"

#include <cstdio>
#include <memory>
#include <new>

#include "core/ApplicationDelegate.h"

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
    // The platform log of this build is the standard error stream.
    std::fputs("D/main: initApplication makes the application delegate\n", stderr);
    std::unique_ptr<ApplicationDelegate>& owner = getDelegateOwner();
    // The old delegate goes first, so that nothing of it outlives the new one's start.
    owner.reset();
    owner.reset(new (std::nothrow) ApplicationDelegate());
}
