#pragma once

#include "core/HistoryObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"

// A row of one stored result: the passed share of its checks, green when every check passed
// and red otherwise, the time of the test, an arrow and a rule along the bottom edge. Its
// position is its centre; its content size is the item size.
class HistoryItemView : public engine::Sprite {
public:
    // A new autoreleased row showing nothing yet, or null when set-up fails. Sizes are in
    // points; `scale` is the screen's layout scale.
    static HistoryItemView* create(engine::Size itemSize, float scale);

    virtual bool init(engine::Size size, float factor);
    void onEnter() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the record; null changes nothing.
    void setHistoryObject(HistoryObject* record);
    HistoryObject* getHistoryObject() const { return historyObject.get(); }

    bool isFirstEnter = true;
    // The shown record's index in its screen's list; written and read by the screen only.
    int itemIndex = 0;

private:
    engine::Size itemSize;
    float scale = 0;
    // Held, so that a row never points at a record its screen has let go.
    engine::RefPtr<HistoryObject> historyObject;
    engine::Label* summaryLabel = nullptr;
    engine::Label* dateLabel = nullptr;
};
