/*
 * Tests what the app wrote or kept against fixed rules and ends the run through fail() at the
 * first breach, so a normal return means that the rule held.
 */
#include "fuzz/support/FuzzRules.h"

#include <rapidjson/document.h>

#include "fuzz/support/FuzzApp.h"

namespace fuzz {

void expectValidJson(std::string_view what, std::string_view text) {
    rapidjson::Document document;
    // The iterative parser keeps its nesting on the heap, so deeply nested text cannot overflow
    // the call stack. This first pass ignores the encoding, so that bad syntax and bad UTF-8 are
    // reported apart.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        fail(std::string(what) + " is not JSON", text);
    }
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        text.data(), text.size());
    if (document.HasParseError()) {
        fail(std::string(what) + " is not valid UTF-8", text);
    }
}

bool isDialable(std::string_view number) {
    // Only one plus is dropped: "+123" passes as "123", while "+" and "++1" fail.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

void expectDialableNumbers(const engine::RefVector<DeviceCheckObject>& checks) {
    for (const DeviceCheckObject* check : checks) {
        // An empty number means that the check has none, and it passes.
        if (!check->phoneNumber.empty() && !isDialable(check->phoneNumber)) {
            fail("a check keeps a number that is not one to dial", check->phoneNumber);
        }
    }
}

void expectNoWifiPassword(std::string_view what,
                          const engine::RefVector<DeviceCheckObject>& checks) {
    for (const DeviceCheckObject* check : checks) {
        if (!check->wifiPassword.empty()) {
            fail(std::string(what) + " holds a Wi-Fi password", check->wifiPassword);
        }
    }
}

}  // namespace fuzz
