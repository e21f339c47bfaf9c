#pragma once

// The look of a ZyTablePopup list. The icon looks show an icon beside each text; the header
// look shows a header row above at most four rows. Values outside the list behave as
// TABLE_POPUP_TYPE_TEXT.
enum TABLE_POPUP_TYPE : int {
    TABLE_POPUP_TYPE_ICON_BLUE = 0,
    TABLE_POPUP_TYPE_ICON_GREEN = 1,
    TABLE_POPUP_TYPE_TEXT_HEADER = 2,
    TABLE_POPUP_TYPE_TEXT = 3,
};
