#pragma once

namespace native_test {

// Calls every operation of NativeUtils that reaches the Java side once, each with arguments
// that differ from the defaults, and leaves the answer slots empty again.
void callEveryBridgeOperation();

// How many distinct Java methods those calls reach.
inline constexpr int BRIDGE_METHOD_COUNT = 124;

}  // namespace native_test
