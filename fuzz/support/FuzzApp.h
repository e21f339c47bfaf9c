#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/device/SimulatedDevice.h"
#include "platform/java/JavaSide.h"
#include "tests/support/AppTestEnvironment.h"

namespace fuzz {

// Ends the run as a finding of the fuzzer: the rule that the input broke, and what broke it.
[[noreturn]] void fail(std::string_view rule, std::string_view detail);

// The Java side between the app and the phone: every call goes on to the phone, unless it hands
// the Java side a file name that could leave its folder, a link that is not a web link or a
// number that is not one to dial, which ends the run.
class GuardedJavaSide : public java::JavaSide {
public:
    explicit GuardedJavaSide(java::JavaSide& answeringSide) : side(answeringSide) {}
    java::JavaResult callStatic(std::string_view classPath, std::string_view method,
                                std::string_view signature,
                                std::span<const java::JavaArgument> arguments) override;

private:
    java::JavaSide& side;
};

// The app's process as a fuzz target runs it, made on first use: the tests' environment (the
// shipped assets, the managers in their first state, folders of the process's own), a simulated
// phone with a shared and a history folder, and the guarded Java side in front of it.
class FuzzApp {
public:
    static FuzzApp& get();
    FuzzApp(const FuzzApp&) = delete;
    FuzzApp& operator=(const FuzzApp&) = delete;

    // The managers and the stand-ins back in their first state on the screens' design display,
    // no stored settings, English loaded, the phone's record of calls forgotten and its folders
    // emptied.
    void reset();

    device::SimulatedDevice& getPhone() { return *phone; }
    const std::filesystem::path& getRoot() const { return environment->getRoot(); }
    std::filesystem::path getSharedFolder() const { return getRoot() / "shared"; }
    std::filesystem::path getHistoryFolder() const { return getRoot() / "history"; }
    void writeShared(const std::string& name, std::string_view text) const;

private:
    FuzzApp();
    ~FuzzApp();

    // Where the environment puts its folders; removed when the process ends.
    std::filesystem::path processFolder;
    std::unique_ptr<device::SimulatedDevice> phone;
    std::unique_ptr<GuardedJavaSide> guard;
    // After the phone, so that its last resets still reach it.
    std::unique_ptr<test::AppTestEnvironment> environment;
};

// The fuzzer's bytes as a text.
inline std::string textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the fuzzer's bytes into sections at each "\n--\n", so that one input holds several
// texts; missing sections are empty.
std::string takeSection(std::string_view& rest);

}  // namespace fuzz
