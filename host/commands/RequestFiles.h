#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The names under which the intake looks for a request, in the order it tries them.
inline constexpr std::array<std::string_view, 4> REQUEST_FILE_NAMES = {
    "request.json", "functionList.json", "testList.txt", "requestIMM.txt"};

[[nodiscard]] bool isRequestFileName(std::string_view name);

// The text of a request file by its name; none when there is no such file.
using RequestFileReader = std::function<std::optional<std::string>(const std::string& name)>;

// Why the request files that `readRequestFile` finds yield no check, one line per file in the
// order of the search, each beginning with the file's name. Empty when it finds none of them.
std::vector<std::string> explainEmptyRequest(const RequestFileReader& readRequestFile);

}  // namespace host
