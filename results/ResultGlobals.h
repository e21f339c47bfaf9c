#pragma once

#include <string>

#include "core/DataManager.h"

// Process-wide state of the latest result hand-over, replaced by every write-and-submit call, so
// an answer that arrives after a newer call reaches the newer call's callbacks.
inline DataManager::WriteResultCallback _callbackWriteResult;
inline DataManager::SubmitResultCallback _callbackSubmitResult;
// The "api_link" of the additional information, an http or https address; empty for the
// result service's own address. Emptied before every result build that writes and submits.
inline std::string _apiSubmitResult;
