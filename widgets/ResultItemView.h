#pragma once

#include "core/ResultObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"

// A tile of one result group: the group's icon in a ring, its translated name and its passed
// and total counts, green when every check passed and red otherwise, with a detail arrow. Its
// position is its centre; its content size is the item size.
class ResultItemView : public engine::Sprite {
public:
    // A new autoreleased tile showing nothing yet, or null when set-up fails. Sizes are in
    // points; `scale` is the screen's layout scale.
    static ResultItemView* create(engine::Size itemSize, float scale);

    virtual bool init(engine::Size size, float factor);
    void onEnter() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the group; null changes nothing.
    void setResultObject(ResultObject* group);
    ResultObject* getResultObject() const { return resultObject.get(); }
    // A tile that is not valid is dimmed to half opacity, all but its arrow.
    void setValid(bool valid);
    bool isValid() const { return isValidItem; }

    bool isFirstEnter = true;
    // The shown group's index in its screen's list; written and read by the screen only.
    int itemIndex = 0;

private:
    engine::Size itemSize;
    float scale = 0;
    bool isValidItem = false;
    // Held, so that a tile never points at a group its screen has let go.
    engine::RefPtr<ResultObject> resultObject;
    engine::Sprite* ringIcon = nullptr;
    engine::Sprite* groupIcon = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* countLabel = nullptr;
};
