#pragma once

#include <string_view>

#include "core/DeviceCheckObject.h"
#include "platform/engine/RefVector.h"

namespace fuzz {

// The rules that what the app writes or keeps from outside input must follow. Each ends the
// run through fail() when broken; `what` names the text in the report.

// An optional "+" and at least one digit, nothing else: the only number the dialler gets.
bool isDialable(std::string_view number);

// The text is one JSON value in valid UTF-8, as every file the app writes for a station or a
// service must be.
void expectValidJson(std::string_view what, std::string_view text);

// No check of the list keeps a phone number that is not one to dial.
void expectDialableNumbers(const engine::RefVector<DeviceCheckObject>& checks);

// No Wi-Fi check of the list holds a password.
void expectNoWifiPassword(std::string_view what,
                          const engine::RefVector<DeviceCheckObject>& checks);

}  // namespace fuzz
