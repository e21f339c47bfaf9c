#pragma once

#include <functional>
#include <map>
#include <string>

namespace host {

// What the user answers on a check's screen: what the check asks for, a failing verdict (the
// red cross of Failed or of the guided Skip, else Skip, where the screen shows one; otherwise
// the time runs out), or nothing.
enum class UserAnswer { PASS, FAIL, NONE };
// By check key in lower case; a check that is not named is passed.
using UserAnswers = std::map<std::string, UserAnswer, std::less<>>;

}  // namespace host
