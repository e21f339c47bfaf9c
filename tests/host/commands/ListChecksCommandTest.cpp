/*
 * Runs the checks command as a separate process and compares its exit code, its JSON or table and
 * its standard error with what a request, profile or set of options should give. The fixture
 * provides a fresh folder with a device profile, a station folder and a temporary folder; a test
 * writes its request there, calls run() and turns the output into a Listing with parse(). After
 * each test the temporary folder must be empty again. Two tables drive parameterised tests: one of
 * warnings for requests that are read in part, one of command lines and files with the messages
 * they must give.
 */
#include "host/commands/ListChecksCommand.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "tests/host/commands/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_LISTED = 0;
// The run itself worked and still prints JSON, but the list in it is empty.
constexpr int EXIT_NO_CHECKS = 1;
// The command line or a file could not be used; standard output then stays empty.
constexpr int EXIT_UNUSABLE = 2;

// A phone with two cameras and two microphones, whose flashlight is missing.
constexpr const char* PROFILE = R"({
  "isFlashLightNotSupported": true,
  "cameras": [
    {"deviceType": "AVCaptureDeviceTypeBuiltInWideAngleCamera", "position": "1", "uniqueID": "0"},
    {"deviceType": "AVCaptureDeviceTypeBuiltInWideAngleCamera", "position": "2", "uniqueID": "1"}
  ],
  "microphones": [
    {"orientation": "Bottom", "dataSourceID": "7"},
    {"orientation": "front", "dataSourceID": "9"}
  ]
})";

using CommandRun = test::ProgramRun;
using test::readText;

// The checks' keys and the request-wide members of one run's JSON.
struct Listing {
    // Owns all values that checks() and check() refer to, so the Listing must outlive the
    // references taken from it.
    rapidjson::Document document;

    const rapidjson::Value& checks() const { return document["checks"]; }
    // Index 0 is the start check that the app puts before the request's own, so the first
    // requested check is at 1 and the completion marker comes last.
    const rapidjson::Value& check(rapidjson::SizeType index) const { return checks()[index]; }
    // Copies the keys out, so the result stays valid after the Listing is gone, as in
    // parse(result).keys().
    std::vector<std::string> keys() const {
        std::vector<std::string> names;
        for (const rapidjson::Value& check : checks().GetArray()) {
            names.emplace_back(check["key"].GetString());
        }
        return names;
    }
    // The member must exist and be a string; RapidJSON asserts otherwise. Flags and numbers are
    // read from the document directly.
    std::string text(const char* member) const { return document[member].GetString(); }
};

class ListChecksCommandTest : public ::testing::Test {
protected:
    // The profile is written anew for each test, and a test that needs another one overwrites
    // profile.json before its run. The station folder starts empty, so a test that searches it
    // finds only what it wrote there.
    void SetUp() override {
        root = temporaryFolder.getPath();
        fs::create_directories(root / "station");
        fs::create_directories(root / "temporary");
        write("profile.json", PROFILE);
    }
    void TearDown() override {
        // run() points TMPDIR at this folder, so temporary files that the command leaves behind
        // show up here, also after a run that ended with an error.
        EXPECT_TRUE(fs::is_empty(root / "temporary")) << "the command left temporary files";
    }

    // Returns the full path, ready to be passed as an argument. An existing file of that name is
    // replaced, and the binary mode keeps line breaks and odd bytes as given.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
        return root / name;
    }

    // Runs the command in a process of its own, so that each run starts from the app's first
    // state.
    CommandRun run(const std::vector<std::string>& arguments) const {
        return test::runProgram(LIST_CHECKS_PROGRAM, arguments, root,
                                {"TMPDIR=" + (root / "temporary").string()});
    }

    // The run's output as JSON; a test fails when it is not JSON with a "checks" array.
    static Listing parse(const CommandRun& result) {
        Listing listing;
        // The flag makes invalid UTF-8 a parse error, so each parsed run also shows that the
        // command prints well-formed text, even for a request with broken bytes. The length is
        // passed along, so a NUL in the output would not cut the text short.
        listing.document.Parse<rapidjson::kParseValidateEncodingFlag>(result.out.data(),
                                                                      result.out.size());
        // ASSERT macros return void and cannot stand in a function with a result, so the failure
        // is recorded here and the function goes on.
        EXPECT_FALSE(listing.document.HasParseError()) << result.out;
        if (listing.document.HasParseError() || !listing.document.IsObject() ||
            !listing.document.HasMember("checks") || !listing.document["checks"].IsArray()) {
            ADD_FAILURE() << "no check list in: " << result.out;
            // An empty list takes the place of unusable output, so that callers can ask for the
            // checks without tripping RapidJSON's assertions. The test has failed by then in
            // either case.
            listing.document.Parse(R"({"checks": []})");
        }
        return listing;
    }

    std::string profile() const { return (root / "profile.json").string(); }

    test::TemporaryFolder temporaryFolder{"host-checks"};
    fs::path root;
};

TEST_F(ListChecksCommandTest, ListsATextRequestInExternalMode) {
    const fs::path request = write("testList.txt", "gps;bluetooth;main:autostart:writeall;lcd;");
    // Neither mode is named on the command line: with a request file given, external mode and
    // guided mode are on unless switched off.
    const CommandRun result = run({request.string(), "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    // The four entries give three checks, because "main" only sets flags. With the start check in
    // front, gps is at 1, bluetooth at 2 and lcd at 3.
    EXPECT_EQ(listing.keys(), (std::vector<std::string>{"GPS_BLUETOOTH_TOUCH_ID", "gps",
                                                        "bluetooth", "lcd", "COMPLETE"}));
    // The entry names no time, so the default of 60 s applies.
    EXPECT_EQ(listing.check(1)["seconds"].GetInt(), 60);
    EXPECT_EQ(listing.check(3)["type"].GetInt(), DEVICE_CHECK_LCD_GUIDED);
    EXPECT_EQ(listing.document["requestMode"].GetInt(), 1);
    EXPECT_EQ(listing.text("requestName"), "testList.txt");
    EXPECT_EQ(listing.text("clickedStatusText"), "Started");
    EXPECT_EQ(listing.text("clickedStatusFileName"), "status.txt");
    EXPECT_TRUE(listing.document["isAutoStart"].GetBool());
    EXPECT_TRUE(listing.document["isWriteAll"].GetBool());
    // "autosubmit" is not among the options of "main", so its flag must stay off while the two
    // others are on.
    EXPECT_FALSE(listing.document["isAutoSubmit"].GetBool());
    EXPECT_EQ(listing.text("list"), "deviceChecks");
    EXPECT_EQ(result.err, "");
}

TEST_F(ListChecksCommandTest, ListsAFunctionListFromTheAssets) {
    const fs::path request = write("functionList.json", R"({
      "portindex": "P7", "ads": "0",
      "list_func": [
        {"func_key": "gps", "func_name": "Location", "property": {"timeout": 30}},
        {"func_key": "microphone", "func_name": "Microphone"}
      ]})");
    // External mode has to be switched off here, as it would otherwise apply to a given file.
    const CommandRun result = run({request.string(), "--no-external", "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    // One microphone entry becomes two checks, since the profile has two microphones: start, gps,
    // two microphones and end make 5.
    ASSERT_EQ(listing.checks().Size(), 5u) << "the start, gps, a check per microphone, the end";
    EXPECT_EQ(std::string(listing.check(1)["title"].GetString()), "Location");
    EXPECT_EQ(listing.check(1)["seconds"].GetInt(), 30);
    // The ids are the dataSourceID values of the profile, in the profile's order.
    EXPECT_EQ(std::string(listing.check(2)["microphoneId"].GetString()), "7");
    EXPECT_EQ(std::string(listing.check(3)["microphoneId"].GetString()), "9");
    EXPECT_EQ(listing.document["requestMode"].GetInt(), 3);
    EXPECT_TRUE(listing.document["isPortIndexShown"].GetBool());
    EXPECT_EQ(listing.text("portIndexText"), "P7");
    // The request's "ads" of "0" switches this off.
    EXPECT_FALSE(listing.document["isAdsShown"].GetBool());
    EXPECT_EQ(listing.text("clickedStatusText"), "") << "outside external mode";
    EXPECT_EQ(listing.text("clickedStatusFileName"), "");
}

TEST_F(ListChecksCommandTest, ListsAJsonRequestWithTheProfilesCameras) {
    const fs::path request = write("request.json", R"({
      "language": "en",
      "requests": [
        {"headerKey": "cameras", "timeout": "45"},
        {"headerKey": "flash", "functionDescription": "Torch"},
        {"headerKey": "vibration"}
      ],
      "supported-features": ["FLASH"]})");
    const CommandRun result = run({request.string(), "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    // The one "cameras" entry grows to a check per camera of the profile, which moves flash to
    // index 3 and vibration to index 4.
    ASSERT_EQ(listing.checks().Size(), 6u) << "the start, two cameras, flash, vibration, the end";
    EXPECT_EQ(std::string(listing.check(1)["cameraId"].GetString()), "0");
    EXPECT_EQ(std::string(listing.check(2)["cameraId"].GetString()), "1");
    EXPECT_EQ(std::string(listing.check(3)["title"].GetString()), "Torch");
    // The profile calls the flashlight unsupported, and the request's list of supported features
    // overrides it. The request writes "FLASH" while the key is "flash", so this also shows that
    // the case of the letters does not matter.
    EXPECT_FALSE(listing.check(3)["isNotSupported"].GetBool()) << "the request says it is";
    EXPECT_EQ(listing.document["requestMode"].GetInt(), 2);
    // The text is itself JSON for a JSON request, where a text request gives the plain word
    // "Started"; the file name differs in the same way.
    EXPECT_EQ(listing.text("clickedStatusText"), R"({"clicked":"1"})");
    EXPECT_EQ(listing.text("clickedStatusFileName"), "clicked.json");
    EXPECT_EQ(listing.text("languageCode"), "en");
}

TEST_F(ListChecksCommandTest, ReadsAFileOfAnotherNameAsTheNamedRequestFile) {
    // This name alone would be refused as no request file name; "--as" supplies the name that
    // decides how the text is read.
    const fs::path request = write("station 4.txt", "bluetooth;");
    const CommandRun result =
        run({request.string(), "--as", "requestIMM.txt", "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    EXPECT_EQ(listing.keys(),
              (std::vector<std::string>{"GPS_BLUETOOTH_TOUCH_ID", "bluetooth", "COMPLETE"}));
    // The output reports the name given with "--as", not that of the file on disk.
    EXPECT_EQ(listing.text("requestName"), "requestIMM.txt");
    EXPECT_EQ(listing.document["requestMode"].GetInt(), 1);
}

TEST_F(ListChecksCommandTest, ListsTheAppsOwnListWithoutARequestFile) {
    const CommandRun result = run({});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    const std::vector<std::string> keys = listing.keys();
    // More than 3 keys means the start, at least two checks and the end, so that keys[1] below is
    // a check and not the completion marker.
    ASSERT_GT(keys.size(), 3u);
    EXPECT_EQ(keys.front(), "GPS_BLUETOOTH_TOUCH_ID");
    EXPECT_EQ(keys[1], "gps") << "the first entry of the assets' request.json";
    EXPECT_EQ(keys.back(), "COMPLETE");
    EXPECT_EQ(listing.text("requestName"), "request.json");
    EXPECT_EQ(listing.text("clickedStatusFileName"), "");
}

TEST_F(ListChecksCommandTest, TakesTheToneFilesFromTheProfilesSharedFolder) {
    // The content is no real sound, so the frequency of 250 expected below can only come from the
    // file's name.
    write("station/250.mp3", "tone");
    // This second request would give a bluetooth check if the command took it in place of the one
    // on the command line.
    write("station/testList.txt", "bluetooth;");
    // Replaces the fixture's profile. The station folder is named by a relative path, next to the
    // profile.
    write("profile.json", R"({"sharedFolder": "station"})");
    const fs::path request = write("testList.txt", "recordback:250.mp3;");
    const CommandRun result = run({request.string(), "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    EXPECT_EQ(listing.keys(),
              (std::vector<std::string>{"GPS_BLUETOOTH_TOUCH_ID", "recordback", "COMPLETE"}))
        << "the given request, not the shared folder's own";
    ASSERT_EQ(listing.document["soundFiles"].Size(), 1u);
    EXPECT_EQ(fs::path(listing.document["soundFiles"][0].GetString()).filename(), "250.mp3");
    EXPECT_EQ(listing.document["soundFrequencies"][0].GetDouble(), 250);
    EXPECT_EQ(readText(root / "station" / "testList.txt"), "bluetooth;") << "left as it was";
    // The command reports status.txt as the name of the status file for a text request, but
    // listing the checks must not create that file at the station.
    EXPECT_FALSE(fs::exists(root / "station" / "status.txt"));
}

// One set of mode options with the type and the list name that they must lead to; the reason
// labels a failure.
struct ModeCase {
    std::vector<std::string> options;
    // The same "lcd" entry becomes the guided or the plain type, depending on the mode.
    int expectedLcdType;
    std::string expectedList;
    const char* reason;
};

// The request stays the same and only the options change, so a difference between the results
// comes from the mode alone. Each case is a new process, which keeps one case's mode from reaching
// the next.
TEST_F(ListChecksCommandTest, AppliesTheModesThatShapeTheList) {
    const fs::path request = write("testList.txt", "lcd;");
    const std::vector<ModeCase> cases = {
        {{}, DEVICE_CHECK_LCD_GUIDED, "deviceChecks", "guided mode is on by default"},
        {{"--no-guided"}, DEVICE_CHECK_LCD, "deviceChecks", "guided mode off"},
        {{"--sequence"}, DEVICE_CHECK_LCD_GUIDED, "sequenceDeviceChecks", "sequence mode"},
    };
    for (const ModeCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        std::vector<std::string> arguments = {request.string(), "--device", profile()};
        arguments.insert(arguments.end(), testCase.options.begin(), testCase.options.end());
        const CommandRun result = run(arguments);
        ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
        const Listing listing = parse(result);
        // Start, lcd and end; the assertion guards the access to index 1 below.
        ASSERT_EQ(listing.checks().Size(), 3u);
        EXPECT_EQ(listing.check(1)["type"].GetInt(), testCase.expectedLcdType);
        EXPECT_EQ(listing.text("list"), testCase.expectedList);
    }
}

TEST_F(ListChecksCommandTest, PrintsATableOnRequest) {
    // The second key holds a real line break, which would split its row in two if the table
    // printed it raw.
    const fs::path request = write("testList.txt", "gps;g\nps;");
    const CommandRun result = run({request.string(), "--table", "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> rows;
    // The table ends at the first empty line; the text after it, such as the line with the
    // request's name, is not counted as rows.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        rows.push_back(line);
    }
    // The list has four entries: the start, gps, the key with the line break and the end. That
    // leaves one further row, and gps is at index 2.
    ASSERT_EQ(rows.size(), 5u) << result.out;
    EXPECT_NE(rows[2].find("gps"), std::string::npos) << rows[2];
    // The raw literal is a backslash followed by "n", so the line break must appear escaped,
    // within a single row.
    EXPECT_NE(rows[3].find(R"(g\nps)"), std::string::npos) << rows[3];
    EXPECT_NE(rows[3].find("unknown key"), std::string::npos) << rows[3];
    // This is looked for in the whole output, because the rows stop before it.
    EXPECT_NE(result.out.find("request: testList.txt, requestMode 1"), std::string::npos);
}

TEST_F(ListChecksCommandTest, PrintsAnEmptyListAndWhyForARequestWithoutChecks) {
    // "main" sets a flag but makes no check.
    const fs::path request = write("testList.txt", "main:autostart;");
    const CommandRun result = run({request.string(), "--device", profile()});
    EXPECT_EQ(result.exitCode, EXIT_NO_CHECKS);
    const Listing listing = parse(result);
    // Without a check of its own the request gets neither the start check nor the completion
    // marker, so the list is empty rather than 2 long.
    EXPECT_EQ(listing.checks().Size(), 0u);
    EXPECT_EQ(listing.text("list"), "");
    EXPECT_TRUE(listing.document["isAutoStart"].GetBool()) << "the request's flags still apply";
    EXPECT_NE(result.err.find("testList.txt: gives no check"), std::string::npos) << result.err;
}

TEST_F(ListChecksCommandTest, SearchesTheStationsFilesInTheSharedFolder) {
    // The JSON is cut off on purpose: the search must go on to testList.txt instead of ending at
    // the first file that exists.
    write("station/request.json", R"({"requests": [)");
    write("station/testList.txt", "gps;");
    const CommandRun result =
        run({"--external", "--shared", (root / "station").string(), "--device", profile()});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    const Listing listing = parse(result);
    EXPECT_EQ(listing.keys(),
              (std::vector<std::string>{"GPS_BLUETOOTH_TOUCH_ID", "gps", "COMPLETE"}))
        << "a request.json that is not JSON counts as missing";
    EXPECT_EQ(listing.text("requestName"), "testList.txt");
    EXPECT_EQ(listing.document["requestMode"].GetInt(), 1);
}

TEST_F(ListChecksCommandTest, SaysThatThereIsNoRequestFileInTheSharedFolder) {
    write("profile.json", R"({"sharedFolder": "station"})");
    // The folder comes from the profile this time, and SetUp left it empty.
    const CommandRun result = run({"--external", "--device", profile()});
    EXPECT_EQ(result.exitCode, EXIT_NO_CHECKS);
    // Even without a request the output is a valid, empty list; the explanation goes to standard
    // error.
    EXPECT_EQ(parse(result).checks().Size(), 0u);
    EXPECT_NE(result.err.find("no request file"), std::string::npos) << result.err;
    // The profile says only "station", yet the message must show the full path, so that the user
    // can tell which folder was searched.
    EXPECT_NE(result.err.find((root / "station").string()), std::string::npos) << result.err;
}

// One broken request, profile or command line, with the exit code and the message it must lead to.
struct MalformedCase {
    std::string fileName;
    std::string text;
    // These follow the request's path on the command line; a leading "@" stands for a path in the
    // test's folder.
    std::vector<std::string> options;
    int expectedExit;
    // What standard error says.
    std::string expectedError;
    const char* reason;
};

TEST_F(ListChecksCommandTest, MalformedInputNeverCrashesIt) {
    // Broken requests give exit code 1 with an empty list, while a broken profile or command line
    // gives 2. The text with odd bytes is still a usable request and gives 0; its explicit length
    // of 10 is needed because the NUL would otherwise end the string after two bytes.
    const std::vector<MalformedCase> cases = {
        {"request.json",
         R"({"requests": [{"headerKey": "gps"})",
         {},
         EXIT_NO_CHECKS,
         "request.json: is not JSON",
         "JSON cut off"},
        {"request.json",
         "\xEF\xBB\xBF{\"requests\": [{\"headerKey\": \"gps\"}]}",
         {},
         EXIT_NO_CHECKS,
         "byte-order mark",
         "a byte-order mark"},
        {"functionList.json",
         std::string(200'000, '{'),
         {},
         EXIT_NO_CHECKS,
         "functionList.json: is not JSON",
         "nesting deeper than any stack"},
        {"request.json",
         R"({"requests": {"headerKey": "gps"}, "ads": 1, "portindex": [],
           "supported-features": "gps", "language": null})",
         {},
         EXIT_NO_CHECKS,
         R"(has no "requests" array)",
         "members of the wrong types"},
        {"testList.txt",
         std::string("\xFF\xFE\0gps\x80;\xC3;", 10),
         {},
         EXIT_LISTED,
         "",
         "bytes that are not UTF-8 and a NUL"},
        {"testList.txt",
         "gps;",
         {"--device", "@missing.json"},
         EXIT_UNUSABLE,
         "profile",
         "a profile that is not there"},
        {"testList.txt",
         "gps;",
         {"--device", "@broken.json"},
         EXIT_UNUSABLE,
         "profile",
         "a profile that is not JSON"},
        {"testList.txt",
         "gps;",
         {"--device", "@deep.json"},
         EXIT_UNUSABLE,
         "profile",
         "a profile nested deeper than any stack"},
        {"notes.txt", "gps;", {}, EXIT_UNUSABLE, "is no request file name", "another file name"},
        {"testList.txt",
         "gps;",
         {"--as", "Request.json"},
         EXIT_UNUSABLE,
         "is no request file name",
         "a request file name in another case"},
        {"testList.txt", "gps;", {"--as"}, EXIT_UNUSABLE, "--as needs a value", "no value"},
        {"testList.txt", "gps;", {"--fast"}, EXIT_UNUSABLE, "unknown option", "an unknown option"},
        {"testList.txt",
         "gps;",
         {"more.txt"},
         EXIT_UNUSABLE,
         "more than one request file",
         "two request files"},
        {"testList.txt",
         "gps;",
         {"--assets", "@missing"},
         EXIT_UNUSABLE,
         "cannot use the assets folder",
         "no assets folder"},
    };
    write("broken.json", "{\"isCharging\": tru");
    // A million open brackets nest as many arrays, which would exhaust the stack of a reader that
    // calls itself for each level.
    write("deep.json", std::string(1'000'000, '['));
    for (const MalformedCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // The file is written again in each round, since several cases share a name such as
        // testList.txt with different texts.
        const fs::path request = write(testCase.fileName, testCase.text);
        std::vector<std::string> arguments = {request.string()};
        for (const std::string& option : testCase.options) {
            // "@" names a file of the test's folder.
            arguments.push_back(option.starts_with("@") ? (root / option.substr(1)).string()
                                                        : option);
        }
        const CommandRun result = run(arguments);
        ASSERT_EQ(result.exitCode, testCase.expectedExit) << result.err;
        // An empty expected text is found in any string, so such a case is judged by its exit code
        // and its output alone.
        EXPECT_NE(result.err.find(testCase.expectedError), std::string::npos) << result.err;
        if (testCase.expectedExit == EXIT_UNUSABLE) {
            EXPECT_EQ(result.out, "");
        } else {
            // The result is not needed: parse() itself fails the test when the output is not valid
            // JSON with a list of checks.
            parse(result);
        }
    }
}

TEST_F(ListChecksCommandTest, ReadsNoRequestFromAFolder) {
    // The folder bears a valid request name, so the name check passes and the failure has to come
    // from reading it.
    fs::create_directories(root / "request.json");
    const CommandRun result = run({(root / "request.json").string()});
    EXPECT_EQ(result.exitCode, EXIT_UNUSABLE);
    EXPECT_NE(result.err.find("cannot read the request file"), std::string::npos) << result.err;
}

// What the command says of a request that the app reads with changes of its own: one warning
// line per thing it passes over, and nothing else on standard error.
struct RequestWarningCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only, as GoogleTest requires.
    std::string name;
    std::string fileName;
    std::string text;
    // The whole texts without the common prefix, in the order in which the command prints them; an
    // empty list means that nothing may be printed.
    std::vector<std::string> warnings;
    // The keys of the list, which the warnings leave as the app reads them.
    std::vector<std::string> keys;
};

// Entry numbers count from 1 and include entries that make no check: in
// "gsp;lcdd;main:autostrat;gps;" the flag entry is number 3. An unknown key still makes a check
// and stays in the list, whereas "main", "complete" and an entry that is no object leave none.
// Warnings about the request as a whole come before those about its entries. The timeout has to be
// a text in request.json but a whole number in functionList.json. The last case uses valid options
// only and guards against needless warnings.
const RequestWarningCase REQUEST_WARNING_CASES[] = {
    {"UnknownKeysAndFlag",
     "testList.txt",
     "gsp;lcdd;main:autostrat;gps;",
     {R"(testList.txt: entry 1 "gsp": unknown key; no check has that name, so it makes a check of )"
      "no kind",
      R"(testList.txt: entry 2 "lcdd": unknown key; no check has that name, so it makes a check )"
      "of no kind",
      R"(testList.txt: entry 3 "main": ignores the option "autostrat"; main takes autostart, )"
      "autosubmit, showall and writeall"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gsp", "lcdd", "gps", "COMPLETE"}},
    {"LineBreakBeforeAKey",
     "testList.txt",
     "gps;\nlcd2;",
     {R"(testList.txt: entry 2 "\nlcd2": unknown key; no check has that name, so it makes a )"
      "check of no kind (blanks and line breaks around a key belong to it)"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "\nlcd2", "COMPLETE"}},
    {"OptionsThatChangeNothing",
     "testList.txt",
     "gps:fast;wifi:office;vibration:manual;flash:auto;",
     {R"(testList.txt: entry 1 "gps": the option "fast" changes nothing; the app ignores it)",
      R"(testList.txt: entry 2 "wifi": the option "office" changes nothing; the app ignores it)"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "wifi", "vibration", "flash", "COMPLETE"}},
    {"TextAfterTheLastEntry",
     "testList.txt",
     "gps;complete;lcd2",
     {R"(testList.txt: entry 2 "complete": the app adds the completion marker itself; the )"
      "entry is ignored",
      R"(testList.txt: the text after the last ";" is no entry: "lcd2"; end each entry with ";")"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "COMPLETE"}},
    {"TimeoutThatIsNoNumber",
     "request.json",
     R"({"requests": [{"headerKey": "gps", "functionDescription": "GPS", "timeout": "thirty"},
                      {"headerKey": "lcd2", "functionDescription": "LCD", "timeout": 20}]})",
     {R"(request.json: entry 1 "gps": "timeout" "thirty" is no number of seconds above 0; the )"
      "default of 60 s stands",
      R"(request.json: entry 2 "lcd2": "timeout" is a number, not a text; the default of 60 s )"
      "stands"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "lcd2", "COMPLETE"}},
    {"MembersTheAppDoesNotRead",
     "request.json",
     R"({"requests": [{"headerKey": "gps", "functionDescription": "GPS", "timout": "30"},
                      7,
                      {"headerKey": "lcd2", "headerParams": ["x", 3]}],
         "supported-features": ["gps", "nfc"], "adds": "1"})",
     {R"(request.json: the member "adds" is no member the app reads; it is ignored)",
      R"(request.json: "supported-features" names "nfc", which no check of the request has; it )"
      "is ignored",
      R"(request.json: entry 1 "gps": the member "timout" is no member the app reads; it is )"
      "ignored",
      "request.json: entry 2 is a number, not an object; it is skipped",
      R"(request.json: entry 3 "lcd2": has no "functionDescription"; it takes the title "GPS" of )"
      "the entry before",
      R"(request.json: entry 3 "lcd2": an option is a number, not a text; it counts as an empty )"
      "one",
      R"(request.json: entry 3 "lcd2": the option "x" changes nothing; the app ignores it)"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "lcd2", "COMPLETE"}},
    {"FunctionListTimeouts",
     "functionList.json",
     R"({"list_func": [{"func_key": "gps", "func_name": "GPS", "property": {"timeout": 2.5}},
                       {"func_key": "lcd2", "func_name": "LCD", "property": {"timeout": 0}}]})",
     {R"(functionList.json: entry 1 "gps": "timeout" is a number, not a whole number; the )"
      "default of 60 s stands",
      R"(functionList.json: entry 2 "lcd2": "timeout" 0 is not above 0; the default of 60 s )"
      "stands"},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "lcd2", "COMPLETE"}},
    {"ARequestTheAppReadsAsWritten",
     "testList.txt",
     "gps;main:autostart:writeall;vibration:auto;digitizer:x:40:40;placedown:Put:it down:left;",
     {},
     {"GPS_BLUETOOTH_TOUCH_ID", "gps", "vibration", "digitizer", "placedown", "COMPLETE"}},
};

// Takes over the fixture's folders, run() and parse() and adds the table row as parameter, so each
// row is a test with its own fresh folder.
class RequestWarningTest : public ListChecksCommandTest,
                           public testing::WithParamInterface<RequestWarningCase> {};

TEST_P(RequestWarningTest, WarnsOfWhatTheAppPassesOver) {
    const RequestWarningCase& warningCase = GetParam();
    const fs::path request = write(warningCase.fileName, warningCase.text);
    const CommandRun result = run({request.string(), "--device", profile()});
    // A warning does not change the exit code: a request that is read in part still counts as
    // listed.
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    EXPECT_EQ(parse(result).keys(), warningCase.keys);
    std::vector<std::string> lines;
    std::istringstream err(result.err);
    constexpr std::string_view PREFIX = "selftest-host checks: warning: ";
    for (std::string line; std::getline(err, line);) {
        EXPECT_TRUE(line.starts_with(PREFIX)) << line;
        // substr() throws when it starts beyond the end, so the start is capped at the line's
        // length. A line of 5 characters gives an empty text here, and the check above has already
        // reported it.
        lines.push_back(line.substr(std::min(line.size(), PREFIX.size())));
    }
    // Compares number, order and full wording, so a warning too many fails as surely as a missing
    // one.
    EXPECT_EQ(lines, warningCase.warnings);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestWarningTest, testing::ValuesIn(REQUEST_WARNING_CASES),
                         [](const testing::TestParamInfo<RequestWarningCase>& param) {
                             // Names the tests after the rows instead of by index, so a failure
                             // shows which case it was.
                             return param.param.name;
                         });

// The list built into the assets has to satisfy the same checks as a station's request; an edit
// there that brings in an unknown key or member fails here.
TEST_F(ListChecksCommandTest, TheAppsOwnListGivesNoWarning) {
    const CommandRun result = run({});
    ASSERT_EQ(result.exitCode, EXIT_LISTED) << result.err;
    EXPECT_EQ(result.err, "");
}

// A command line or file that the command cannot use: exit code, stream and what the message
// names. "{root}" stands for the test's folder.
struct ChecksMistake {
    std::string name;
    // The complete command line; unlike in the tests above, neither a request file nor the profile
    // is added to it.
    std::vector<std::string> arguments;
    int exitCode;
    // Help goes to standard output and errors go to standard error; this picks the stream in which
    // the texts are looked for.
    bool isOnStandardError;
    // Each text must occur somewhere in that stream; the order and the rest of the message are
    // left open.
    std::vector<std::string> named;
};

// Help counts as success and exits with 0. The folder case adds "--as" because "station" is no
// request name and would be refused before it is read. Paths called "missing" and the request
// testList.txt are never created by this test, which gives the "No such file" messages.
const ChecksMistake CHECKS_MISTAKES[] = {
    {"HelpLong", {"--help"}, EXIT_LISTED, false, {"usage: selftest-host checks", "exit status"}},
    {"HelpShort", {"-h"}, EXIT_LISTED, false, {"usage: selftest-host checks", "--table"}},
    {"UnknownOption",
     {"--frobnicate"},
     EXIT_UNUSABLE,
     true,
     {"unknown option --frobnicate", "Try 'selftest-host checks --help'."}},
    {"MissingRequestFile",
     {"{root}/testList.txt"},
     EXIT_UNUSABLE,
     true,
     {"cannot read the request file {root}/testList.txt: No such file or directory"}},
    {"RequestFileIsAFolder",
     {"{root}/station", "--as", "testList.txt"},
     EXIT_UNUSABLE,
     true,
     {"cannot read the request file {root}/station: Is a directory"}},
    {"MissingProfile",
     {"--device", "{root}/missing.json"},
     EXIT_UNUSABLE,
     true,
     {"cannot read the device profile {root}/missing.json: No such file or directory",
      "give a JSON device profile with --device"}},
    {"MalformedProfile",
     {"--device", "{root}/malformed.json"},
     EXIT_UNUSABLE,
     true,
     {"cannot read the device profile {root}/malformed.json: line 2, column 22: Missing a comma "
      "or '}' after an object member"}},
    {"ProfileMemberOfTheWrongType",
     {"--device", "{root}/typo.json"},
     EXIT_UNUSABLE,
     true,
     {R"(cannot read the device profile {root}/typo.json: "isFlashLightNotSupported" must be )"
      "true or false"}},
    {"MissingAssets",
     {"--assets", "{root}/missing"},
     EXIT_UNUSABLE,
     true,
     {"cannot use the assets folder {root}/missing: No such file or directory",
      "give the app's assets folder with --assets"}},
};

class ChecksMistakeTest : public ListChecksCommandTest,
                          public testing::WithParamInterface<ChecksMistake> {
protected:
    // Works on its own copy, so the table's rows stay unchanged. It serves the arguments and the
    // expected texts alike, since the folder's path is known only at run time.
    std::string inRoot(std::string text) const {
        for (size_t at = text.find("{root}"); at != std::string::npos;
             at = text.find("{root}", at)) {
            // 6 is the length of "{root}".
            text.replace(at, 6, root.string());
        }
        return text;
    }
};

TEST_P(ChecksMistakeTest, SaysWhatIsWrong) {
    write("malformed.json", "{\n  \"isCharging\": true \"hasHomeButton\": false\n}");
    // Valid JSON with a text where a boolean belongs, so the failure comes from the check of the
    // member's type and not from the parser.
    write("typo.json", R"({"isFlashLightNotSupported": "yes"})");
    const ChecksMistake& mistake = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : mistake.arguments) {
        arguments.push_back(inRoot(argument));
    }
    const CommandRun result = run(arguments);
    // Only an expectation, so that the messages are still compared when the exit code is wrong.
    EXPECT_EQ(result.exitCode, mistake.exitCode) << result.err;
    const std::string& shown = mistake.isOnStandardError ? result.err : result.out;
    for (const std::string& text : mistake.named) {
        EXPECT_NE(shown.find(inRoot(text)), std::string::npos) << inRoot(text) << "\n" << shown;
    }
    // A script that reads standard output must not find half a result there after an error.
    if (mistake.exitCode == EXIT_UNUSABLE) {
        EXPECT_EQ(result.out, "");
    }
    // The help cases must leave the other stream empty as well.
    if (!mistake.isOnStandardError) {
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Mistakes, ChecksMistakeTest, testing::ValuesIn(CHECKS_MISTAKES),
                         [](const testing::TestParamInfo<ChecksMistake>& param) {
                             return param.param.name;
                         });

}  // namespace
