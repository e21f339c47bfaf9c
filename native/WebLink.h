#pragma once

#include <string_view>

// Whether the link may be opened in the browser or a web view: an http or https link, the
// scheme in any case, with something after its "://". A link with a blank or a control
// character anywhere is none.
[[nodiscard]] bool isWebLink(std::string_view link);
