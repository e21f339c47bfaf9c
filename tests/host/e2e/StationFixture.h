#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/http/LoopbackHttpServer.h"
#include "tests/host/commands/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

namespace test {

// One of the station's request formats, with the files that answer it.
struct RequestFormat {
    // Names the format in test names.
    const char* name;
    const char* requestFile;
    const char* resultFile;
    const char* statusFile;
    const char* statusText;
};

const RequestFormat& getTextRequest();
const RequestFormat& getJsonRequest();
const RequestFormat& getFunctionList();

// The checks of `keys`, each with that time limit where the format carries one, and an entry
// "main" with the test-wide words of `flags` ("autosubmit") when there are any.
std::string writeRequest(const RequestFormat& format, const std::vector<std::string>& keys,
                         const std::vector<std::string>& flags = {});

// Verdicts by check key, in the result files' words "PASSED", "FAILED" and "NOTSUPPORTED".
using Verdicts = std::map<std::string, std::string>;
// The verdicts of the result file that answers the format.
Verdicts readResultFile(const RequestFormat& format, const std::string& text);
// The verdicts of the result JSON, the body of an upload; the appearance check's answer digits
// as they stand.
Verdicts readResultJson(const std::string& text);
// The verdict of each check line the host printed, in its own words ("SKIPPED" among them).
Verdicts readPrintedVerdicts(const std::string& output);

// A station's shared and history folders and its result service, which accepts every result
// unless a test says otherwise, and the host run on them in external mode.
class StationFixture : public ::testing::Test {
protected:
    StationFixture();

    // `selftest-host run --external` on the folders and the service, with `more` arguments and
    // the host's temporary folder inside the test's own.
    ProgramRun runHost(const std::vector<std::string>& more) const;
    void writeShared(const std::string& name, const std::string& text) const;
    std::filesystem::path getShared() const { return folder.getPath() / "shared"; }
    std::filesystem::path getRoot() const { return folder.getPath(); }
    std::vector<std::filesystem::path> listHistory() const;
    // The bodies posted to the service's upload address.
    std::vector<std::string> getPostedBodies() const;

    static std::string getProfile(const char* name);

    TemporaryFolder folder{"host-e2e"};
    http::LoopbackHttpServer service{{}};
};

// Names a parameterised case after its `name` member, so names stay the same from run to run.
struct NameOfCase {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

// The result service's answer that accepts a result, with its link.
constexpr const char* RESULT_LINK = "https://results.example/r/42";
http::ScriptedReply acceptingReply();

}  // namespace test
