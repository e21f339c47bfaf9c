/*
 * Checks how a ResultObject counts and holds the device checks added to it, and what it looks like
 * when created with a type that belongs to no group.
 */
#include "core/ResultObject.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultObjectTest, CountsOnlyPassedChecksAsPassedAndKeepsEveryCheck) {
    ResultObject* group = ResultObject::create(RESULT_TYPE_AUDIO);
    ASSERT_NE(group, nullptr);
    // A null check is ignored: it neither counts nor takes a place in the list.
    group->addDeviceCheckObject(nullptr);
    EXPECT_EQ(group->totalCount, 0);
    EXPECT_TRUE(group->deviceChecks.empty());

    // Two of the seven states are PASSED, hence 2 passed out of 7 in total. Skipped, waiting and
    // untested checks still count towards the total.
    const ENUM_DEVICE_CHECK_STATE states[] = {
        DEVICE_CHECK_STATE_PASSED,  DEVICE_CHECK_STATE_FAILED,        DEVICE_CHECK_STATE_SKIPPED,
        DEVICE_CHECK_STATE_PASSED,  DEVICE_CHECK_STATE_NOT_SUPPORTED, DEVICE_CHECK_STATE_UNTESTED,
        DEVICE_CHECK_STATE_WAITING,
    };
    std::vector<DeviceCheckObject*> added;
    for (ENUM_DEVICE_CHECK_STATE state : states) {
        DeviceCheckObject* check = DeviceCheckObject::create(DEVICE_CHECK_SPEAKER);
        ASSERT_NE(check, nullptr);
        check->state = state;
        group->addDeviceCheckObject(check);
        added.push_back(check);
        // The group keeps the check after the list that made it lets go.
        check->release();
    }

    EXPECT_EQ(group->passedCount, 2);
    EXPECT_EQ(group->totalCount, 7);
    ASSERT_EQ(group->deviceChecks.size(), added.size());
    for (size_t index = 0; index < added.size(); ++index) {
        EXPECT_EQ(group->deviceChecks[index], added[index]);
        // Creation gives one reference, adding a second, and the release in the loop takes one
        // back, so the group is the sole owner.
        EXPECT_EQ(added[index]->getReferenceCount(), 1u);
    }
    group->release();
}

TEST(ResultObjectTest, TypeOutsideTheGroupsHasNoLook) {
    // One value on either side of the groups. Creation still succeeds and keeps the number as the
    // type.
    for (int value : {-1, 6}) {
        SCOPED_TRACE(value);
        ResultObject* group = ResultObject::create(static_cast<ENUM_RESULT_TYPE>(value));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->type, value);
        EXPECT_TRUE(group->key.empty());
        EXPECT_TRUE(group->iconPath.empty());
        EXPECT_TRUE(group->badgePath.empty());
        EXPECT_EQ(group->color, engine::Color3B::BLACK);
        group->release();
    }
}

}  // namespace
