#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Types.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/TemporaryFolder.h"

namespace test {

// The app's process as a test starts it: the director, the data manager, the translations and
// the audio and ad stand-ins in their first state, the shipped assets, English as the system's
// language, user defaults read from a "writable" folder of the test's own, and a recording Java
// side that answers nothing until the test scripts it. On going, it resets them again and puts
// back the assets and writable folders and the Java side it found. A fixture that installs a
// Java side of its own declares the environment after it, so that the last resets still reach it.
class AppTestEnvironment {
public:
    // `window`, when given, is the director's visible size after every reset.
    explicit AppTestEnvironment(std::optional<engine::Size> window = std::nullopt);
    ~AppTestEnvironment();
    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    // The director, the managers and the stand-ins back in their first state.
    void reset() const;
    java::RecordingJavaSide& getJavaSide() { return javaSide; }
    // Answers the app's calls to the Java side from now on, in place of the recording side.
    void useJavaSide(java::JavaSide& side) const { java::setJavaSide(&side); }

    // The test's own folder, which holds the writable folder; removed with the environment.
    const std::filesystem::path& getRoot() const { return folder.getPath(); }
    std::filesystem::path getWritableFolder() const { return getRoot() / "writable"; }

private:
    std::optional<engine::Size> window;
    TemporaryFolder folder{"app"};
    std::string previousAssetsPath;
    std::string previousWritablePath;
    java::JavaSide* previousJavaSide = nullptr;
    java::RecordingJavaSide javaSide;
};

// The repository's assets folder, which the environment gives the app.
std::filesystem::path shippedAssetsFolder();
// Whether the app ships a file at that asset path.
bool isAsset(std::string_view path);

// How many calls of that method the side has recorded.
int countCalls(const java::RecordingJavaSide& side, std::string_view method);

// Whether a click has gone through the sound switch, which stores the switch on first use.
bool hasClicked();

}  // namespace test
