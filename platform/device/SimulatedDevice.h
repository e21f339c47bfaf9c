#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/java/RecordingJavaSide.h"

namespace device {

// A detector that the core switched on or off; `kind` is the shake kind, 0 for the others.
struct DetectorSwitch {
    std::string method;
    bool isOn = false;
    int kind = 0;
};

// The Java side of a simulated phone, for unit tests and the host: it records the calls and
// answers all static methods of the Java class from its profile. Files live in the profile's
// host folders, and only plain names (no "/", "\\", NUL, ".." or leading ".") address them;
// any other name reads as a missing file and writes nothing. The answers that the real Java side
// gives through the core's entry points go to the hooks below, which the host or a test wires to
// those entry points; a hook that is not set drops its answer.
class SimulatedDevice : public java::RecordingJavaSide {
public:
    using ListHook = std::function<void(std::vector<std::string> list)>;
    using FileHook = std::function<void(bool ok, std::string text)>;
    using DetectorHook = std::function<void(const DetectorSwitch& change)>;

    explicit SimulatedDevice(DeviceProfile deviceProfile);

    // The profile may be changed at any time (a headset plugged in, say); each query reads it.
    DeviceProfile& getProfile() { return profile; }

    // The camera and microphone lists are answered from inside their request call, and so is
    // the history folder's list of file names.
    void onCamerasRequested(ListHook hook) { camerasHook = std::move(hook); }
    void onMicrophonesRequested(ListHook hook) { microphonesHook = std::move(hook); }
    void onHistoryFilesRequested(ListHook hook) { historyFilesHook = std::move(hook); }
    // The outcome of a shared-file write (ok, and the file's path or what failed) and the text
    // of a shared-file read, each after the request's own work.
    void onSharingFileWritten(FileHook hook) { sharingWrittenHook = std::move(hook); }
    void onSharingFileRead(FileHook hook) { sharingReadHook = std::move(hook); }
    void onDetectorSwitched(DetectorHook hook) { detectorHook = std::move(hook); }

    // Whether the detector of that switch method ("setGPSDetector") is on now.
    bool isDetectorOn(std::string_view method) const;
    bool isBufferCameraStarted() const { return bufferCameraStarted; }

private:
    void addFlagAnswers();
    void addDetectorAnswers();
    void addCameraAnswers();
    void addInformationAnswers();
    void addFileAnswers();
    void addSilentAnswers();
    void switchDetector(const std::string& method, bool isOn, int kind);

    DeviceProfile profile;
    std::map<std::string, bool, std::less<>> detectors;
    bool bufferCameraStarted = false;
    ListHook camerasHook;
    ListHook microphonesHook;
    ListHook historyFilesHook;
    FileHook sharingWrittenHook;
    FileHook sharingReadHook;
    DetectorHook detectorHook;
};

}  // namespace device
