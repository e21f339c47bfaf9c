/*
 * Tests how microphone entries fill the tone list in dataManager and which checks they make. Names
 * in an entry are looked up in the shared folder, and each one found adds a file, a frequency and
 * a label and is preloaded. The list belongs to a whole read: once it holds a tone, later entries
 * leave it alone, so tests that dispatch again call resetToneList first. Checks for reported
 * microphones depend on the answer that answerMicrophones sets up, which must be in place before
 * dispatch, because an answer that comes later is dropped.
 */
#include <regex>
#include <string>
#include <vector>

#include "platform/audio/AudioCall.h"
#include "tests/catalogue/factory/CatalogueFixture.h"

namespace {

using namespace std::string_literals;

// Holds the three lists side by side, where one index means the same tone in each. The defaulted
// comparison goes member by member and compares the frequencies exactly, so a single assertion
// covers content, order and length.
struct Tones {
    Texts files;
    std::vector<float> frequencies;
    Texts labels;
    bool operator==(const Tones&) const = default;
};

class MicrophoneSetupTest : public CatalogueFixture {
protected:
    // The base runs first because the reset works on the fixture's dataManager. The reset is
    // needed since a tone left in the list would keep a test's own entry from filling it.
    void SetUp() override {
        CatalogueFixture::SetUp();
        dataManager->resetToneList();
    }

    Tones tones() const {
        return {dataManager->soundFiles, dataManager->soundFrequencies, dataManager->soundLabels};
    }

    // Keeps the order of the calls, so comparing the result with the file list also shows that
    // tones are preloaded in list order and once each.
    Texts preloadedPaths() const {
        Texts paths;
        for (const audio::AudioCall& call : audio::AudioEngine::calls()) {
            if (call.operation == audio::AudioOperation::PRELOAD) {
                paths.push_back(call.path);
            }
        }
        return paths;
    }
};

// All five fields get other values first, so that the reset has something to undo. Tolerance 5 and
// hit count 2 are the defaults the later tests rely on.
TEST_F(MicrophoneSetupTest, ReadStartsWithDefaultNumbersAndNoTones) {
    dataManager->frequencyTolerance = 9;
    dataManager->frequencyHitCount = 9;
    dataManager->soundFiles = {"a"};
    dataManager->soundFrequencies = {1};
    dataManager->soundLabels = {"b"};
    dataManager->resetToneList();
    EXPECT_EQ(dataManager->frequencyTolerance, 5);
    EXPECT_EQ(dataManager->frequencyHitCount, 2);
    EXPECT_EQ(tones(), Tones{});
}

// The advance form needs at least one name after its two numbers: "advance:8:3:1000" sets
// tolerance 8 and hit count 3, then reads 1000 as a name. With "advance:8:3" all three words are
// taken as file names, none exists, and the defaults stay.
TEST_F(MicrophoneSetupTest, RequestTonesComeFromTheSharedFolder) {
    struct Case {
        std::string entry;
        // These are created in the shared folder before the entry is dispatched; expectedNames are
        // those that must end up as tones.
        Texts files;
        int tolerance;
        int hitCount;
        Texts expectedNames;
        Texts expectedLabels;
        const char* reason;
    };
    // Empty numbers keep the defaults, one without digits reads as 0, and 99999999999 is held at
    // INT_MAX. A band includes its lower edge and not its upper one: 60 is Bass, 250 Low Midrange,
    // 500 Midrange and 2000 Upper Midrange, while 59.9 and 4000 lie outside the bands and are
    // labelled with the number and "Hz".
    const Case cases[] = {
        {"microphone:advance:8:3:1000:250;",
         {"1000", "250"},
         8,
         3,
         {"1000", "250"},
         {"Midrange", "Low Midrange"},
         "advance form"},
        {"microphone:advance:8:3;", {}, 5, 2, {}, {}, "too few parts: all are file names"},
        {"microphone:ADVANCE:8:3:1000;",
         {"1000"},
         8,
         3,
         {"1000"},
         {"Midrange"},
         "the word in capitals"},
        {"recordback:advance:::1000;",
         {"1000"},
         5,
         2,
         {"1000"},
         {"Midrange"},
         "empty numbers keep the defaults"},
        {"audioloopback:advance:x:99999999999:1000;",
         {"1000"},
         0,
         INT_MAX,
         {"1000"},
         {"Midrange"},
         "numbers without digits and beyond the int range"},
        {"earandmic::1000::500;",
         {"1000", "500"},
         5,
         2,
         {"1000", "500"},
         {"Midrange", "Midrange"},
         "empty names are skipped"},
        {"microphones:60:59.9:250:2000:4000:1000hz.wav;",
         {"60", "59.9", "250", "2000", "4000", "1000hz.wav"},
         5,
         2,
         {"60", "59.9", "250", "2000", "4000", "1000hz.wav"},
         {"Bass", "59.9 Hz", "Low Midrange", "Upper Midrange", "4000 Hz", "Midrange"},
         "band edges"},
        {"recordback:500:1000;",
         {"1000"},
         5,
         2,
         {"1000"},
         {"Midrange"},
         "a name without its file is skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Three things must be undone between rows. A filled list would block the next entry, old
        // audio calls would show up in preloadedPaths, and files would remain in the folder: the
        // last row expects 500 to be missing, yet the "earandmic" row creates it.
        dataManager->resetToneList();
        audio::AudioEngine::reset();
        std::filesystem::remove_all(sharedFolder);
        for (const std::string& name : c.files) {
            addSharedFile(name);
        }
        dispatchText(c.entry);
        Tones expected;
        for (const std::string& name : c.expectedNames) {
            expected.files.push_back(sharedPath(name));
            // std::stof reads the leading number, so "1000hz.wav" gives 1000. It throws when there
            // is none, so names such as "tone.wav" cannot go in this table and are tested
            // separately below.
            expected.frequencies.push_back(std::stof(name));
        }
        expected.labels = c.expectedLabels;
        EXPECT_EQ(tones(), expected);
        EXPECT_EQ(preloadedPaths(), expected.files);
        EXPECT_EQ(dataManager->frequencyTolerance, c.tolerance);
        EXPECT_EQ(dataManager->frequencyHitCount, c.hitCount);
    }
}

// In external mode the bands are not used. The label is the whole name with " Hz" after it, even
// for "250hz.wav", which would otherwise be Low Midrange.
TEST_F(MicrophoneSetupTest, ExternalModeLabelsEveryToneWithItsName) {
    settings->isExternalModeEnabled = true;
    addSharedFile("1000");
    addSharedFile("250hz.wav");
    dispatch({jsonEntry("recordback", {"1000", "250hz.wav"})});
    EXPECT_EQ(dataManager->soundLabels, (Texts{"1000 Hz", "250hz.wav Hz"}));
}

TEST_F(MicrophoneSetupTest, NamesThatLeaveTheFolderAreNoTones) {
    // Each of these exists where its name points, yet none may become a tone.
    const std::string names[] = {"../1000", "sub/1000", ".1000", "1000\\x"};
    for (const std::string& name : names) {
        addSharedFile(name);
    }
    // The s suffix keeps the zero byte inside the fifth name; as a plain C string it would end
    // early and read as "1000". The last name is the full path of the file made for "sub/1000", so
    // a path that really exists must be refused too.
    const std::string hostile[] = {"../1000", "sub/1000", ".1000",
                                   "1000\\x", "1000\0x"s, sharedPath("sub/1000")};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        dataManager->resetToneList();
        dispatch({jsonEntry("recordback", {name})});
        EXPECT_EQ(tones(), Tones{});
    }
    EXPECT_TRUE(preloadedPaths().empty());
    // None of them is even looked up.
    EXPECT_EQ(countCalls("getSharingFilePath"), 0);
}

TEST_F(MicrophoneSetupTest, TonesThatNoPitchCanMatchStayInTheList) {
    // A name without a number, or with one of 0 Hz, below or beyond the float range, is a tone
    // that is played and labelled but never heard.
    const std::pair<std::string, float> cases[] = {{"tone.wav", 0}, {"0", 0},   {"-50", -50},
                                                   {"nan", 0},      {"inf", 0}, {"1e39", 0}};
    // Only "-50" keeps its number. "nan", "inf" and "1e39", which is too large for a float, are
    // stored as 0, just like "tone.wav", so the list holds no infinite or undefined frequency.
    for (const auto& [name, frequency] : cases) {
        SCOPED_TRACE(name);
        addSharedFile(name);
        dataManager->resetToneList();
        dispatch({jsonEntry("recordback", {name})});
        EXPECT_EQ(dataManager->soundFiles, (Texts{sharedPath(name)}));
        EXPECT_EQ(dataManager->soundFrequencies, (std::vector<float>{frequency}));
        // Only the count matters here: a tone without a usable frequency still needs a label, or
        // the three lists would no longer line up.
        EXPECT_EQ(dataManager->soundLabels.size(), 1u);
    }
}

TEST_F(MicrophoneSetupTest, OnlyTheFirstEntryThatFindsAToneSetsTheList) {
    addSharedFile("1000");
    addSharedFile("250");
    // The first entry finds no file and so does not claim the list. The second fills it and sets 7
    // and 4. The third comes too late: neither its 9 and 9 nor its tone is taken, although the
    // file 250 exists.
    dispatchText("recordback:missing;microphone:advance:7:4:1000;recordback:advance:9:9:250;");
    EXPECT_EQ(dataManager->soundFiles, (Texts{sharedPath("1000")}));
    EXPECT_EQ(dataManager->frequencyTolerance, 7);
    EXPECT_EQ(dataManager->frequencyHitCount, 4);
}

TEST_F(MicrophoneSetupTest, DefaultTonesFillOnlyAnEmptyListAndAreNotPreloaded) {
    // A value other than the default 5, to show that filling in the default tones leaves the
    // tolerance as it is.
    dataManager->frequencyTolerance = 8;
    dataManager->fillDefaultTones();
    EXPECT_EQ(tones(), (Tones{{"sounds/sine_tone_200hz_3s.mp3", "sounds/sine_tone_400hz_3s.mp3",
                               "sounds/sine_tone_1000hz_3s.mp3", "sounds/sine_tone_2500hz_3s.mp3"},
                              {200, 400, 1000, 2500},
                              {"Bass", "Low Midrange", "Midrange", "Uper Midrange"}}));
    EXPECT_EQ(dataManager->frequencyTolerance, 8);
    EXPECT_TRUE(preloadedPaths().empty());
    addSharedFile("1000");
    // The default tones now fill the list, so without this reset the entry below could not add its
    // own. The second fillDefaultTones must then leave the single tone in place.
    dataManager->resetToneList();
    dispatch({jsonEntry("recordback", {"1000"})});
    dataManager->fillDefaultTones();
    EXPECT_EQ(dataManager->soundFiles, (Texts{sharedPath("1000")}));
}

TEST_F(MicrophoneSetupTest, LoopbackEntriesMakeOneCheckOfTheEntry) {
    struct Case {
        RequestEntry entry;
        ENUM_DEVICE_CHECK_INDEX kind;
    };
    const Case cases[] = {
        {jsonEntry("RecordBack", {}, 45, "Loop-back"), DEVICE_CHECK_MICROPHONE},
        {jsonEntry("audio-loopback", {}, 0), DEVICE_CHECK_MICROPHONE},
        {RequestEntry::fromText("AudioLoopback:1000"), DEVICE_CHECK_MICROPHONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.key);
        const CheckList checks = dispatch({c.entry});
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0]->type, c.kind);
        EXPECT_EQ(checks[0]->key, c.entry.key);
        EXPECT_EQ(checks[0]->title, c.entry.title);
        // Seconds below 1 become 60, which the "audio-loopback" row covers with its 0, while the
        // 45 of the first row is kept.
        EXPECT_EQ(checks[0]->seconds, c.entry.seconds < 1 ? 60 : c.entry.seconds);
        // The loopback length is 5 in all three rows and does not follow the entry's seconds.
        EXPECT_EQ(checks[0]->loopbackSeconds, 5);
        EXPECT_TRUE(checks[0]->microphoneId.empty());
    }
    // These keys make their check without asking for the list of microphones, which is why
    // microphoneId stays empty above.
    EXPECT_EQ(countCalls("getMicrophones"), 0);
}

TEST_F(MicrophoneSetupTest, ReportedMicrophonesBecomeChecksAtTheEntrysPlace) {
    // Only MICBOTTOM gets a translation, so the other titles show the fallback to the key itself.
    ASSERT_TRUE(LanguageManager::loadLanguageFromText(
        R"({"language":{"MICBOTTOM":{"en":"Bottom microphone"}}})", true));
    // Five of the ten descriptions become checks. Text that is not JSON, an orientation that is
    // not a string, an array, and anything after the closing brace are skipped. The last one has a
    // zero byte followed by "{", so a reader that stops at the zero byte would wrongly accept it.
    answerMicrophones({
        R"({"orientation":"Bottom","dataSourceID":"7","index":"1"})",
        R"({"orientation":"top","index":""})",
        R"({"orientation":"side"})",
        "not json",
        R"({"orientation":"BACK","index":"01","dataSourceID":12})",
        R"({"orientation":"front","index":"x"})",
        R"({"orientation":7})",
        R"(["orientation","top"])",
        R"({"orientation":"top"} trailing)",
        "{\"orientation\":\"top\"}\0{"s,
    });
    const CheckList checks =
        dispatch({jsonEntry("gps"), jsonEntry("Microphones", {}, 45, "unused"), jsonEntry("lcd")});
    // The key is a name for the orientation plus the index as a number: "01" gives MICREAR1 and
    // "x" gives MICFRONT0, while an empty or missing index adds nothing. The unknown orientation
    // "side" becomes plain MICROPHONE. All five stand between gps and lcd, where the entry was.
    EXPECT_EQ(keysOf(checks),
              (Texts{"gps", "MICBOTTOM1", "MICTOP", "MICROPHONE", "MICREAR1", "MICFRONT0", "lcd"}));
    ASSERT_EQ(checks.size(), 7u);
    const Texts titles = {"Bottom microphone 1", "MICTOP", "MICROPHONE", "MICREAR 1", "MICFRONT 0"};
    // The data source must be a string: "7" is taken, but the number 12 of the BACK microphone
    // leaves the id empty.
    const Texts ids = {"7", "", "", "", ""};
    // The index is kept as it was reported, so "01" and "x" stay, although key and title use 1 and
    // 0.
    const Texts indexes = {"1", "", "", "01", "x"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        // The offset of 1 skips the gps check at the front.
        const DeviceCheckObject* check = checks[i + 1];
        EXPECT_EQ(check->type, DEVICE_CHECK_MICROPHONE);
        EXPECT_EQ(check->title, titles[i]);
        EXPECT_EQ(check->microphoneId, ids[i]);
        EXPECT_EQ(check->microphoneIndex, indexes[i]);
        EXPECT_EQ(check->seconds, 45);
        EXPECT_EQ(check->loopbackSeconds, 5);
    }
}

TEST_F(MicrophoneSetupTest, AnswerAfterTheRequestIsDropped) {
    answerMicrophones({});
    const CheckList checks = dispatch({jsonEntry("microphone"), jsonEntry("earandmic")});
    EXPECT_TRUE(checks.empty());
    // The Java side answers late; the read that asked is gone.
    NativeUtils::didFinishGetMicrophones({R"({"orientation":"front","dataSourceID":"1"})"});
    EXPECT_TRUE(checks.empty());
    // Two entries make two requests. The late answer does not start another.
    EXPECT_EQ(countCalls("getMicrophones"), 2);
}

// The orientation must be "front" as a whole, in any case. So "front-left" is passed over, the
// second microphone is bound with its id 2, and the later front one with id 4 is ignored. A front
// microphone without a data source still gives a check, with an empty id.
TEST_F(MicrophoneSetupTest, EarAndMicBindsToTheFirstFrontMicrophone) {
    struct Case {
        Texts list;
        bool hasCheck;
        std::string microphoneId;
        const char* reason;
    };
    const Case cases[] = {
        {{R"({"orientation":"front-left","dataSourceID":"1"})",
          R"({"orientation":"Front","dataSourceID":"2","index":"3"})",
          R"({"orientation":"front","dataSourceID":"4"})"},
         true,
         "2",
         "the first whole front, in any case"},
        {{R"({"orientation":"front"})"}, true, "", "no data source"},
        {{R"({"orientation":"bottom","dataSourceID":"1"})", "{"}, false, "", "no front"},
        {{}, false, "", "an empty list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        answerMicrophones(c.list);
        const CheckList checks = dispatchText("EarAndMic;gps;");
        // Without a front microphone the entry makes no check at all, not even one of kind NONE,
        // and gps is alone in the list.
        ASSERT_EQ(checks.size(), c.hasCheck ? 2u : 1u);
        EXPECT_EQ(checks.back()->key, "gps");
        if (c.hasCheck) {
            const DeviceCheckObject* check = checks.front();
            EXPECT_EQ(check->type, DEVICE_CHECK_EAR_AND_MIC);
            // Key and title are the entry's key as written, not a name made from the orientation
            // as for the listed microphones.
            EXPECT_EQ(check->key, "EarAndMic");
            EXPECT_EQ(check->title, "EarAndMic");
            EXPECT_EQ(check->microphoneId, c.microphoneId);
            // Stays empty even in the first row, where the bound microphone reports the index "3".
            EXPECT_TRUE(check->microphoneIndex.empty());
            EXPECT_EQ(check->loopbackSeconds, 5);
        }
    }
}

// The part is looked for anywhere in the model name, in any case: both "ab-x" and "AB-X1" occur in
// "AB-X100Z", "zz" does not. Without a filter any model matches.
TEST_F(MicrophoneSetupTest, MicrophoneDataIsSentOnlyForAMatchingModelAndMakesNoCheck) {
    struct Case {
        RequestEntry entry;
        bool isSent;
        const char* reason;
    };
    const Case cases[] = {
        {RequestEntry::fromText("datamining-mics:ab-x"), true, "a filter the model contains"},
        {RequestEntry::fromText("DataMiningMics"), true, "no filter"},
        {jsonEntry("dataminingmics", {"AB-X1"}), true, "a filter in capitals"},
        {jsonEntry("datamining-mics", {"zz"}), false, "a filter the model lacks"},
    };
    javaSide.setAnswer("getHardwareMachine", NOTHING_TO_TEXT, std::string("AB-X100Z"));
    answerMicrophones({R"({"orientation":"top","dataSourceID":"1"})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A callback that is set after dispatch is the sign that data was sent. It must be cleared
        // before each row, or the one left by the third row would make the "zz" row look sent.
        NativeUtils::_callbackAddOneFirebaseDataDidFinish = nullptr;
        EXPECT_TRUE(dispatch({c.entry}).empty());
        EXPECT_EQ(static_cast<bool>(NativeUtils::_callbackAddOneFirebaseDataDidFinish), c.isSent);
    }
    // Its part is a model filter, never a tone.
    addSharedFile("1000");
    // The file 1000 exists, so the empty list shows that the part was not looked up as a tone,
    // rather than that it was not found.
    dispatch({jsonEntry("dataminingmics", {"1000"})});
    EXPECT_TRUE(dataManager->soundFiles.empty());
    // These callbacks are static and outlive the test, so they are cleared to keep them from
    // reaching the next one.
    NativeUtils::_callbackAddOneFirebaseDataDidFinish = nullptr;
    NativeUtils::_callbackAddOneFirebaseDataDidFail = nullptr;
}

TEST_F(MicrophoneSetupTest, DeeplyNestedDescriptionIsSentWithoutRunningOutOfStack) {
    // Makes 200000 arrays, one inside the other. Code that calls itself once per level, whether to
    // read, copy or free the value, would need as many stack frames.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    answerMicrophones({R"({"orientation":"top","dataSourceID":"1","ranges":)" + deep + "}"});
    NativeUtils::_callbackAddOneFirebaseDataDidFinish = nullptr;
    EXPECT_TRUE(dispatch({jsonEntry("dataminingmics")}).empty());
    // The description must not merely be survived but also sent: the depth of one field is no
    // reason to drop the microphone.
    EXPECT_TRUE(static_cast<bool>(NativeUtils::_callbackAddOneFirebaseDataDidFinish));
    NativeUtils::_callbackAddOneFirebaseDataDidFinish = nullptr;
    NativeUtils::_callbackAddOneFirebaseDataDidFail = nullptr;
}

}  // namespace
