#pragma once

// The number of allocations through operator new so far in this test program.
int getAllocationCount();
