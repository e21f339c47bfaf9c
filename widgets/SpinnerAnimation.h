#pragma once

#include <string>

#include "platform/engine/Action.h"
#include "platform/engine/RefPtr.h"

// The spinners' endless wheel: twelve frames named `framePrefix` followed by "01.png" to
// "12.png", 1/24 s each, so the wheel turns once every 0.5 s. Null when a frame is missing.
// The action is made once per spinner and run again from its first frame on every start.
engine::RefPtr<engine::Action> makeSpinnerAnimation(const std::string& framePrefix);
