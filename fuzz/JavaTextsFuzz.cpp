// The Java side's texts about the device, as the device-information screen shows them. The
// input's sections: the CPU information, the memory in use and in all, the storage free and in
// all, the device's name and model, and the additional information a link handed in.

#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "fuzz/support/FuzzApp.h"
#include "platform/engine/Director.h"
#include "results/DeviceInfoViewController.h"

namespace {

// The screen's countdown ticks once a second and reads the figures again.
constexpr float TICK_SECONDS = 1.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    device::DeviceProfile& profile = app.getPhone().getProfile();
    for (std::string* text :
         {&profile.cpuInfos, &profile.inUseMemory, &profile.totalMemory, &profile.availableCapacity,
          &profile.totalCapacity, &profile.deviceName, &profile.hardwareDescription}) {
        *text = fuzz::takeSection(rest);
    }
    DataManager::getInstance()->additionalInfo = fuzz::takeSection(rest);

    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(DeviceInfoViewController::createScene());
    director->step(0);
    director->step(TICK_SECONDS);
    return 0;
}
