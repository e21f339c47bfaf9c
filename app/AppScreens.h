#pragma once

// Gives the core every screen that exists: the first scenes, the check screens by kind and the
// screen the open-link operation shows. The top of the program calls it once, before the init
// entry, because the core's lower layers cannot name the screens themselves.
void registerAppScreens();
