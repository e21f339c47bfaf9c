/*
 * Builds the result groups of a finished test and counts the checks put into them. A group takes
 * its name key, images and colour from a fixed table by its type, then grows one check at a time
 * through addDeviceCheckObject. The counts and the list are updated together there, so checks
 * pushed straight into deviceChecks would not be counted.
 */
#include "core/ResultObject.h"

#include <iterator>
#include <new>

namespace {

struct GroupLook {
    const char* key;
    const char* iconPath;
    const char* badgePath;
    engine::Color3B color;
};

// Indexed by ENUM_RESULT_TYPE.
constexpr GroupLook GROUP_LOOKS[] = {
    {"display",
     "images/icos/ico_result_screen.png",
     "images/icos/ico_result_round_red.png",
     {219, 62, 80}},
    {"audio",
     "images/icos/ico_result_sound.png",
     "images/icos/ico_result_round_yellow.png",
     {246, 185, 46}},
    {"sensor",
     "images/icos/ico_result_sensor.png",
     "images/icos/ico_result_round_green.png",
     {49, 190, 77}},
    {"connectivity",
     "images/icos/ico_result_connect.png",
     "images/icos/ico_result_round_light_green.png",
     {127, 255, 200}},
    {"camera",
     "images/icos/ico_result_camera.png",
     "images/icos/ico_result_round_blue.png",
     {75, 141, 215}},
    {"others",
     "images/icos/ico_result_others.png",
     "images/icos/ico_result_round_purple.png",
     {182, 119, 211}},
};

}  // namespace

ResultObject* ResultObject::create(ENUM_RESULT_TYPE type) {
    auto* group = new (std::nothrow) ResultObject();
    if (!group) {
        return nullptr;
    }
    group->type = type;
    // The table has six entries, so types 0 to 5 get a look; a type of 6 would read past its end
    // without this test.
    if (type >= 0 && type < static_cast<int>(std::size(GROUP_LOOKS))) {
        const GroupLook& look = GROUP_LOOKS[type];
        group->key = look.key;
        group->iconPath = look.iconPath;
        group->badgePath = look.badgePath;
        group->color = look.color;
    }
    return group;
}

void ResultObject::addDeviceCheckObject(DeviceCheckObject* check) {
    if (!check) {
        return;
    }
    // The state is read only now, so a check that passes after it was added does not raise
    // passedCount. The same check added twice counts twice.
    if (check->state == DEVICE_CHECK_STATE_PASSED) {
        ++passedCount;
    }
    ++totalCount;
    deviceChecks.pushBack(check);
}
