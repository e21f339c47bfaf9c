#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"

// The base of the audio checks that need the headset out (speaker and microphone, earpiece,
// volume keys) or in (headset): the hint that asks the user to unplug or plug it in. In the
// guided layout it is a picture of the jack, built on first use, whose marks move; otherwise
// the instruction message and a message box. Showing it also gives the check its full time
// limit again. Main thread only.
class HeadsetHintViewController : public CheckViewController {
protected:
    enum class HeadsetRequest { UNPLUG, PLUG_IN };

    // The hint for the request: the check's icon and title shown, the verdict panel hidden and
    // the countdown running again from the check's seconds. The screen stops its own sound and
    // detectors around it.
    void showHeadsetHint(HeadsetRequest request);
    // Hides the guided picture and its label, or else the message box.
    void hideHeadsetHint();

    // The guided picture, null until first shown; its marks sit in its own units. The label
    // exists only for the unplug request.
    engine::Sprite* headsetHint = nullptr;
    engine::Sprite* headsetHintJack = nullptr;
    engine::Sprite* headsetHintSuccess = nullptr;
    engine::Sprite* headsetHintRemove = nullptr;
    engine::Label* headsetHintLabel = nullptr;

private:
    // Shows the guided picture, building it on first use; false when a node cannot be made.
    bool showHeadsetPicture(HeadsetRequest request);
    bool addHeadsetPicture(HeadsetRequest request);
    void restartCountdownFromSeconds();
};
