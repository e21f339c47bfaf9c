/*
 * Checks what a result tile draws by searching its nodes for images and texts, the way a user
 * would judge it, and not by asking the tile for its parts. SetUp() starts the scene through the
 * base fixture and puts one tile on it. A test then builds a group of checks with makeGroup(),
 * hands it to the tile and looks up the sprites and labels that should have changed. The tile is
 * reused across the cases of a test, so a picture or text left over from the previous group makes
 * the next case fail.
 */
#include "widgets/ResultItemView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "RowsFixture.h"
#include "core/DeviceCheckObject.h"
#include "core/ResultObject.h"

namespace {

constexpr engine::Size TILE{300, 140};
constexpr float SCALE = 1;
constexpr engine::Color4B GREEN{76, 190, 57, 255};
constexpr engine::Color4B RED{255, 0, 0, 255};

class ResultItemViewTest : public RowsFixture {
protected:
    void SetUp() override {
        // The base comes first: it creates the scene that the tile is added to below.
        RowsFixture::SetUp();
        item = ResultItemView::create(TILE, SCALE);
        ASSERT_NE(item, nullptr);
        scene->addChild(item);
    }

    // A group of `type` with `passed` passed checks out of `total`.
    static engine::RefPtr<ResultObject> makeGroup(ENUM_RESULT_TYPE type, int passed, int total) {
        engine::RefPtr<ResultObject> group = adopt(ResultObject::create(type));
        for (int index = 0; index < total; ++index) {
            engine::RefPtr<DeviceCheckObject> check =
                adopt(DeviceCheckObject::create(DEVICE_CHECK_GPS));
            // The passed checks come first and the rest fail: with 4 of 5, indexes 0 to 3 pass and
            // index 4 fails.
            check->state = index < passed ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_FAILED;
            group->addDeviceCheckObject(check.get());
        }
        return group;
    }

    ResultItemView* item = nullptr;
};

TEST_F(ResultItemViewTest, AGroupWithAFailureShowsTheFailedRingAndRedCounts) {
    struct Case {
        int passed;
        int total;
        const char* count;
        const char* ring;
        engine::Color4B color;
        const char* reason;
    };
    // One tile shows them all in turn, as a reused row does.
    const Case cases[] = {
        {0, 0, "0/0", "images/icos/ico_result_round_passed.png", GREEN, "nothing failed"},
        {4, 5, "4/5", "images/icos/ico_result_round_failed.png", RED, "one failure"},
        {5, 5, "5/5", "images/icos/ico_result_round_passed.png", GREEN, "every check passed"},
        {0, 3, "0/3", "images/icos/ico_result_round_failed.png", RED, "none passed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::RefPtr<ResultObject> group = makeGroup(RESULT_TYPE_DISPLAY, c.passed, c.total);
        item->setResultObject(group.get());
        EXPECT_EQ(item->getResultObject(), group.get());

        // The search text is the part both ring images share, so the sprite is found whichever one
        // it shows. The exact image is compared afterwards.
        engine::Sprite* ring = findSprite(item, "images/icos/ico_result_round_");
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(imageOf(ring), c.ring);
        EXPECT_TRUE(ring->isVisible());
        engine::Label* name = findLabel(item, "Display");
        // The lookup is itself the check of the text: a count still reading "0/0" in the 4 of 5
        // case gives null here.
        engine::Label* count = findLabel(item, c.count);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(name->getTextColor(), c.color);
        EXPECT_EQ(count->getTextColor(), c.color);
    }
}

TEST_F(ResultItemViewTest, EveryGroupShowsItsIconAndTranslatedName) {
    struct Case {
        ENUM_RESULT_TYPE type;
        const char* name;
    };
    const Case cases[] = {
        {RESULT_TYPE_DISPLAY, "Display"}, {RESULT_TYPE_AUDIO, "Audio"},
        {RESULT_TYPE_SENSOR, "Sensors"},  {RESULT_TYPE_CONNECTIVITY, "Connectivity"},
        {RESULT_TYPE_CAMERA, "Camera"},   {RESULT_TYPE_OTHERS, "Others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<ResultObject> group = makeGroup(c.type, 1, 1);
        item->setResultObject(group.get());
        // The path comes from the group, so a sprite still showing the previous group's icon is
        // not found.
        engine::Sprite* icon = findSprite(item, group->iconPath);
        ASSERT_NE(icon, nullptr) << "the group's icon is among the shipped images";
        EXPECT_TRUE(icon->isVisible());
        EXPECT_NE(findLabel(item, c.name), nullptr);
    }

    // A group outside the six has no icon, which hides the last one.
    engine::Sprite* lastIcon = findSprite(item, "images/icos/ico_result_others.png");
    engine::RefPtr<ResultObject> unknown = makeGroup(static_cast<ENUM_RESULT_TYPE>(6), 0, 0);
    item->setResultObject(unknown.get());
    ASSERT_NE(lastIcon, nullptr);
    EXPECT_FALSE(lastIcon->isVisible());
}

TEST_F(ResultItemViewTest, ANullGroupLeavesTheTileAsItWas) {
    engine::RefPtr<ResultObject> group = makeGroup(RESULT_TYPE_CAMERA, 1, 2);
    item->setResultObject(group.get());
    item->setResultObject(nullptr);
    // The test still holds the group, so the comparison is with a living object and the null call
    // must have changed nothing.
    EXPECT_EQ(item->getResultObject(), group.get());
    EXPECT_NE(findLabel(item, "1/2"), nullptr);
    EXPECT_NE(findLabel(item, "Camera"), nullptr);
}

TEST_F(ResultItemViewTest, AnInvalidTileIsDimmedAllButItsArrow) {
    engine::RefPtr<ResultObject> group = makeGroup(RESULT_TYPE_SENSOR, 2, 2);
    item->setResultObject(group.get());
    // The nodes are gathered once and checked in both passes. The array behind a named
    // initializer_list lives as long as the list, and a lookup that found nothing is caught inside
    // the loop.
    const std::initializer_list<const engine::Node*> dimmed = {
        findSprite(item, "images/icos/ico_result_round_passed.png"),
        findSprite(item, group->iconPath), findLabel(item, "Sensors"), findLabel(item, "2/2")};
    const engine::Node* arrow = findSprite(item, "images/icos/ico_result_detail.png");
    ASSERT_NE(arrow, nullptr);

    EXPECT_FALSE(item->isValid());
    // The tile already reports itself not valid, yet setValid(false) must still dim it, so that
    // case runs first. The second pass proves that the opacity returns from 127, half of 255
    // rounded down, to 255.
    for (const bool valid : {false, true}) {
        SCOPED_TRACE(valid ? "valid" : "not valid");
        item->setValid(valid);
        EXPECT_EQ(item->isValid(), valid);
        for (const engine::Node* node : dimmed) {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getOpacity(), valid ? 255 : 127);
        }
        EXPECT_EQ(arrow->getOpacity(), 255);
    }
}

}  // namespace
