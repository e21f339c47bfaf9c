/*
 * Feeds request entries to the fixture's dispatch and compares the checks that come back, along
 * with the flags and settings that some entries change instead of making a check. An entry is
 * built either from text, whose value after the first ':' is one string, or as JSON, with a list
 * of parts. Several keys read the two forms by different rules, so many tables hold rows of both.
 * Rows of a table run one after another in the same fixture, so state in dataManager or settings
 * carries over from row to row unless the test resets it. The table tests put the row's reason,
 * key or value in the trace, so a failure names its row.
 */
#include <string>
#include <vector>

#include "tests/catalogue/factory/CatalogueFixture.h"

namespace {

class EntryDispatchTest : public CatalogueFixture {
protected:
    // The one check that the entry gives.
    DeviceCheckObject* only(const CheckList& checks) {
        // EXPECT is needed here because the ASSERT macros return without a value and cannot stand
        // in a function that returns one. With two checks the failure is recorded and the first is
        // still returned. With none the result is null, so callers must test it with ASSERT_NE
        // before they read a field.
        EXPECT_EQ(checks.size(), 1u);
        return checks.empty() ? nullptr : checks.front();
    }
};

// Keys match in any case but are not trimmed. A key that matches nothing still gives one check, of
// kind DEVICE_CHECK_NONE, so a bad entry stays visible in the list instead of vanishing.
TEST_F(EntryDispatchTest, PlainKeysKeepTheirCaseAndBlanksNameNoCheck) {
    struct Case {
        RequestEntry entry;
        ENUM_DEVICE_CHECK_INDEX kind;
        const char* reason;
    };
    const Case cases[] = {
        {RequestEntry::fromText("GPS"), DEVICE_CHECK_GPS, "capitals"},
        {RequestEntry::fromText("Gps"), DEVICE_CHECK_GPS, "mixed case"},
        {jsonEntry("gps", {"ignored"}, 30, "Location"), DEVICE_CHECK_GPS, "JSON, parts unread"},
        {RequestEntry::fromText(" gps"), DEVICE_CHECK_NONE, "a blank before"},
        {RequestEntry::fromText("gps\n"), DEVICE_CHECK_NONE, "a line break after"},
        {RequestEntry::fromText("nosuchcheck"), DEVICE_CHECK_NONE, "an unknown key"},
        {RequestEntry::fromText(""), DEVICE_CHECK_NONE, "an empty key"},
        {RequestEntry::fromText("Main "), DEVICE_CHECK_NONE, "main with a blank is no flag entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, c.kind);
        // The expected key is the entry's own, so "GPS" must come back in capitals and " gps" with
        // its blank, although matching ignores case.
        EXPECT_EQ(check->key, c.entry.key);
        EXPECT_EQ(check->title, c.entry.title);
        // Plain equality works only for entries of at least 1 second. An entry of 0 gets 60
        // instead, as the TouchScreen test below shows.
        EXPECT_EQ(check->seconds, c.entry.seconds);
    }
}

// A main entry makes no check. Its parts are compared as whole words in any case, and words that
// match no flag are passed over, so "autostart " with a blank at its end sets nothing.
TEST_F(EntryDispatchTest, MainSetsOnlyTheFlagsItNames) {
    struct Case {
        RequestEntry entry;
        bool isAutoStart;
        bool isAutoSubmit;
        bool isShowAll;
        bool isWriteAll;
        const char* reason;
    };
    const Case cases[] = {
        {RequestEntry::fromText("main:AutoStart:SHOWALL"), true, false, true, false, "text"},
        {RequestEntry::fromText("MAIN:autosubmit:writeall:other"), false, true, false, true,
         "text, an unknown word"},
        {RequestEntry::fromText("main"), false, false, false, false, "no parts"},
        {RequestEntry::fromText("main:autostart :auto start"), false, false, false, false,
         "words are compared whole"},
        {jsonEntry("Main", {"autostart", "AutoSubmit", "ShowAll", "WriteAll"}), true, true, true,
         true, "JSON, all four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Needed before each row, because dispatch does not clear flags. Without it isAutoStart
        // from the first row would still be true in the second, which expects false.
        dataManager->resetForTesting();
        EXPECT_TRUE(dispatch({c.entry}).empty());
        EXPECT_EQ(dataManager->isAutoStart, c.isAutoStart);
        EXPECT_EQ(dataManager->isAutoSubmit, c.isAutoSubmit);
        EXPECT_EQ(dataManager->isShowAll, c.isShowAll);
        EXPECT_EQ(dataManager->isWriteAll, c.isWriteAll);
    }
    // The step only ever sets flags.
    dataManager->isAutoStart = true;
    // This entry names only autosubmit, so an isAutoStart that was set before must survive it.
    dispatch({jsonEntry("main", {"autosubmit"})});
    EXPECT_TRUE(dataManager->isAutoStart);
}

// One entry expands to five checks in a fixed order, under any of three key spellings. The checks
// carry their own keys and titles, so the entry's part and title are not used.
TEST_F(EntryDispatchTest, ButtonGroupMakesFiveChecksWithTheEntrySeconds) {
    for (const char* key : {"button", "BtFunc", "BUTTONS"}) {
        SCOPED_TRACE(key);
        const CheckList checks = dispatch({jsonEntry(key, {"x"}, 45, "ignored title")});
        // ASSERT also fixes the length at five, which keeps the index into kinds and titles below
        // within bounds. The parentheses around the braced list stop the macro from reading its
        // commas as argument separators.
        ASSERT_EQ(keysOf(checks),
                  (Texts{"POWERBUTTON", "HOMEBUTTON", "VOLUMEDOWN", "VOLUMEUP", "MUTESWITCH"}));
        const ENUM_DEVICE_CHECK_INDEX kinds[] = {DEVICE_CHECK_POWER_BUTTON,
                                                 DEVICE_CHECK_HOME_BUTTON, DEVICE_CHECK_VOLUME_DOWN,
                                                 DEVICE_CHECK_VOLUME_UP, DEVICE_CHECK_MUTE_SWITCH};
        const char* titles[] = {"powerbutton", "homebutton", "volumedown", "volumeup",
                                "muteswitch"};
        for (std::size_t i = 0; i < checks.size(); ++i) {
            EXPECT_EQ(checks[i]->type, kinds[i]);
            EXPECT_EQ(checks[i]->title, titles[i]);
            // The 45 seconds are given to each button in full, not shared out among the five.
            EXPECT_EQ(checks[i]->seconds, 45);
        }
    }
    // Repeated entries are not merged: two times five makes ten. The ';' at the end adds no empty
    // entry, which would have made an eleventh check, since an empty key gives one of kind NONE.
    EXPECT_EQ(dispatchText("buttons;buttons;").size(), 10u);
}

// In text the number ends at the first ':' of the value and all the rest is the mode. In JSON part
// 1 is the number and part 2 the mode, with later parts ignored.
TEST_F(EntryDispatchTest, CallTakesItsNumberAndModeByFormat) {
    struct Case {
        RequestEntry entry;
        std::string phoneNumber;
        bool isCallAdvance;
        const char* reason;
    };
    // For "call:123:advance:x" the mode reads as "advance:x", which is not "advance", so the flag
    // stays false, while the JSON row with a third part keeps it true. The default 900 applies
    // only when there is no value or part at all: "call:" has an empty value and gives an empty
    // number. A number with letters, such as 0900abc, also becomes empty, but its mode is still
    // read.
    const Case cases[] = {
        {RequestEntry::fromText("call"), "900", false, "text, no value"},
        {RequestEntry::fromText("call:123"), "123", false, "text, a number"},
        {RequestEntry::fromText("call:123:advance"), "123", true, "text, advance"},
        {RequestEntry::fromText("Call:123:ADVANCE"), "123", true, "text, advance in capitals"},
        {RequestEntry::fromText("call:123:advance:x"), "123", false, "text, extra advance:x"},
        {RequestEntry::fromText("call:"), "", false, "text, an empty number"},
        {RequestEntry::fromText("call:+1 (555) 010-9999:advance"), "+15550109999", true,
         "text, separators dropped"},
        {RequestEntry::fromText("call:0900abc:advance"), "", true, "text, not a number"},
        {jsonEntry("call", {"123"}), "123", false, "JSON, a number"},
        {jsonEntry("call", {"", "advance"}), "", true, "JSON, an empty number"},
        {jsonEntry("call", {"123", "advance", "more"}), "123", true, "JSON, further parts"},
        {jsonEntry("call"), "900", false, "JSON without parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, DEVICE_CHECK_CALL);
        EXPECT_EQ(check->phoneNumber, c.phoneNumber);
        EXPECT_EQ(check->isCallAdvance, c.isCallAdvance);
        // The call length is 30 whatever the form, number or mode.
        EXPECT_EQ(check->callSeconds, 30);
    }
}

// Unlike call, a text value is not split here: "flash:manual:x" has the mode "manual:x", which is
// not manual. JSON takes part 1 alone, so the further part in the Flash row does no harm.
TEST_F(EntryDispatchTest, ModeEntriesReadTheWholeTextValue) {
    struct Case {
        RequestEntry entry;
        bool isManual;
        const char* reason;
    };
    const Case cases[] = {
        {RequestEntry::fromText("vibration"), false, "text, no value"},
        {RequestEntry::fromText("vibration:MANUAL"), true, "text, manual"},
        {RequestEntry::fromText("flash:manual:x"), false, "text, the whole value is the mode"},
        {RequestEntry::fromText("flash:auto"), false, "text, auto"},
        {jsonEntry("Flash", {"Manual", "ignored"}), true, "JSON, part 1"},
        {jsonEntry("vibration"), false, "JSON without parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->isManual, c.isManual);
    }
}

// The colour string is passed on as written, without a change of case: "00ff00" stays in small
// letters. Only an entry without a value or part falls back to 000000.
TEST_F(EntryDispatchTest, GlassColourIsTheModeWithItsDefault) {
    struct Case {
        RequestEntry entry;
        std::string glassColor;
    };
    const Case cases[] = {
        {RequestEntry::fromText("glass"), "000000"},
        {RequestEntry::fromText("glass:FF0000"), "FF0000"},
        {jsonEntry("GLASS", {"00ff00"}), "00ff00"},
        {jsonEntry("glass"), "000000"},
    };
    for (const Case& c : cases) {
        // The value is read only when the entry has one; a plain "glass" is traced by its key
        // alone.
        SCOPED_TRACE(c.entry.key + (c.entry.value ? ":" + *c.entry.value : ""));
        const CheckList checks = dispatch({c.entry});
        // Must be ASSERT, since front() on an empty list is undefined.
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks.front()->glassColor, c.glassColor);
    }
}

// Text is split at the first ':' of the value, so "home:pa:ss" gives the name "home" and the
// password "pa:ss". When one of the two is lacking neither is set, so "wifi:home" leaves the name
// empty too.
TEST_F(EntryDispatchTest, WifiNeedsBothNameAndPassword) {
    struct Case {
        RequestEntry entry;
        std::string name;
        std::string password;
        const char* reason;
    };
    const Case cases[] = {
        {RequestEntry::fromText("wifi:home"), "", "", "text without ':'"},
        {RequestEntry::fromText("wifi:home:pa:ss"), "home", "pa:ss", "a password with ':'"},
        {jsonEntry("wifi", {"home"}), "", "", "JSON, one part"},
        {jsonEntry("WiFi", {"Home Net", "Secret", "x"}), "Home Net", "Secret", "JSON, two parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->wifiName, c.name);
        EXPECT_EQ(check->wifiPassword, c.password);
        // dataManager must point at the check just made, even in the rows where name and password
        // stay empty, and must move on to the new check with each row.
        EXPECT_EQ(dataManager->wifiCheck, check);
    }
}

// A text value counts only if it holds a ':' between mode and wait, so "touchid:manual" leaves the
// mode unset while "touchid:manual:0" sets it. JSON has no such condition: part 1 is enough.
TEST_F(EntryDispatchTest, TouchIDTextValueNeedsAColon) {
    struct Case {
        RequestEntry entry;
        bool isManual;
        bool isTouchIDLinux;
        int touchIDLinuxSeconds;
        const char* reason;
    };
    // The wait is read from its leading digits, so "20s" gives 20. Without the linux mode it is
    // expected to stay 0.
    const Case cases[] = {
        {RequestEntry::fromText("touchid:manual"), false, false, 0, "text without ':'"},
        {RequestEntry::fromText("touchid:manual:0"), true, false, 0, "text, mode and wait"},
        {RequestEntry::fromText("TouchID:linux:15"), false, true, 15, "text, linux"},
        {jsonEntry("touchid", {"manual"}), true, false, 0, "JSON, part 1"},
        {jsonEntry("touchid", {"linux", "20s"}), false, true, 20, "JSON, both parts"},
        {jsonEntry("touchid"), false, false, 0, "JSON without parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->isManual, c.isManual);
        EXPECT_EQ(check->isTouchIDLinux, c.isTouchIDLinux);
        EXPECT_EQ(check->touchIDLinuxSeconds, c.touchIDLinuxSeconds);
        EXPECT_FALSE(check->isTouchIDAdvance);
        EXPECT_FALSE(check->isTouchIDSemi);
    }
}

// Part 1 only tells whether an option is required, and the options start at part 2. So
// {"Scratched", "Clean"} leaves just "Clean". Text is split at every ':', which turns
// "x:Dented::Worn" into the options "Dented", "" and "Worn".
TEST_F(EntryDispatchTest, AppearanceOptionsFollowTheFirstPart) {
    struct Case {
        RequestEntry entry;
        bool isOptionRequired;
        Texts options;
        const char* reason;
    };
    const Case cases[] = {
        {jsonEntry("appearance", {"Option", "Scratched", "Clean"}),
         true,
         {"Scratched", "Clean"},
         "option word"},
        {jsonEntry("appearance", {"Scratched", "Clean"}),
         false,
         {"Clean"},
         "part 1 is never an option"},
        {jsonEntry("appearance"), false, {}, "no parts"},
        {RequestEntry::fromText("Appearance:OPTION"), true, {}, "text, only the word"},
        {RequestEntry::fromText("appearance:x:Dented::Worn"),
         false,
         {"Dented", "", "Worn"},
         "text, empty option kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, DEVICE_CHECK_APPEARANCE);
        EXPECT_EQ(check->isOptionRequired, c.isOptionRequired);
        EXPECT_EQ(check->options, c.options);
        // The answers run parallel to the options, one false for each: three for the last row and
        // an empty list where there are no options.
        EXPECT_EQ(check->optionAnswers, std::vector<bool>(c.options.size(), false));
    }
}

// Parts 1 to 3 are text, subtext and side. Only "left", in any case, sets the flag; "right" and a
// missing part both leave it false, and missing texts are empty.
TEST_F(EntryDispatchTest, PlacedownTextsAndSide) {
    struct Case {
        RequestEntry entry;
        std::string text;
        std::string subtext;
        bool isLeft;
    };
    const Case cases[] = {
        {jsonEntry("placedown", {"A", "B", "LEFT"}), "A", "B", true},
        {jsonEntry("Place-Down", {"A"}), "A", "", false},
        {RequestEntry::fromText("placedown"), "", "", false},
        {RequestEntry::fromText("placedown:Put it down:Face up:right"), "Put it down", "Face up",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.key);
        const CheckList checks = dispatch({c.entry});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, DEVICE_CHECK_PLACEDOWN);
        EXPECT_EQ(check->placedownText, c.text);
        EXPECT_EQ(check->placedownSubtext, c.subtext);
        EXPECT_EQ(check->isPlacedownLeft, c.isLeft);
    }
}

// The parts stand in the order grid, width, height, cell colour, touched colour. The grid word
// picks the defaults, 70 by 90 in white or 40 by 40 in crossCell, and an empty or unusable part
// keeps the default of that grid.
TEST_F(EntryDispatchTest, DigitizerGridFromPartsWithSafeSizes) {
    const engine::Color3B white{255, 255, 255};
    const engine::Color3B crossCell{207, 116, 120};
    const engine::Color3B guidedTouched{116, 120, 207};
    struct Case {
        Texts parts;
        bool isCross;
        float width;
        float height;
        engine::Color3B cellColor;
        engine::Color3B touchedColor;
        const char* reason;
    };
    // A size counts only if its leading number is finite and above zero as a float. "12.5px" gives
    // 12.5 and " 30" gives 30, but "1e39" is beyond the largest float, about 3.4e38, and "1e-400"
    // reads as 0, so the cross grid keeps 40 by 40. The word "cross" is not "x" and selects the
    // plain grid. Colours are read as hex pairs in either case: "00FF00" is 0, 255, 0.
    const Case cases[] = {
        {{}, false, 70, 90, white, guidedTouched, "no parts"},
        {{"x"}, true, 40, 40, crossCell, guidedTouched, "the cross grid"},
        {{"", "50"}, false, 50, 90, white, guidedTouched, "a width"},
        {{"X", "", "", "", "00FF00"}, true, 40, 40, crossCell, {0, 255, 0}, "a touched colour"},
        {{"cross", "12.5px", " 30", "0000ff"},
         false,
         12.5f,
         30,
         {0, 0, 255},
         guidedTouched,
         "leading numbers, a cell colour"},
        {{"", "abc", "-5"}, false, 70, 90, white, guidedTouched, "no number and a negative one"},
        {{"", "0", "nan"}, false, 70, 90, white, guidedTouched, "zero and not a number"},
        {{"", "inf", "1e999"}, false, 70, 90, white, guidedTouched, "infinite"},
        {{"x", "1e39", "1e-400"},
         true,
         40,
         40,
         crossCell,
         guidedTouched,
         "beyond a float, and a size that reads as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList checks = dispatch({jsonEntry("digitizer", c.parts, 30)});
        const DeviceCheckObject* check = only(checks);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, DEVICE_CHECK_DIGITIZER);
        EXPECT_EQ(check->isDigitizerCross, c.isCross);
        // Sizes are floats, so this comparison allows a few units of rounding in the last place.
        EXPECT_FLOAT_EQ(check->digitizerCellWidth, c.width);
        EXPECT_FLOAT_EQ(check->digitizerCellHeight, c.height);
        EXPECT_EQ(check->digitizerCellColor, c.cellColor);
        EXPECT_EQ(check->digitizerTouchedColor, c.touchedColor);
        EXPECT_EQ(check->digitizerSeconds, 30);
    }
}

TEST_F(EntryDispatchTest, DigitizerTouchedColourOutsideGuidedModeAndItsOwnSeconds) {
    // Guided mode decides the default touched colour. With it off the expected colour is 138, 206,
    // 171, not the 116, 120, 207 of the table above.
    settings->isGuidedMode = false;
    const CheckList checks = dispatch({jsonEntry("TouchScreen", {}, 0)});
    const DeviceCheckObject* check = only(checks);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->digitizerTouchedColor, (engine::Color3B{138, 206, 171}));
    // The entry's 0 is kept in digitizerSeconds, while the general seconds below are raised to 60,
    // so the two fields must not be filled from one adjusted value.
    EXPECT_EQ(check->digitizerSeconds, 0);
    EXPECT_EQ(check->seconds, 60);
}

TEST_F(EntryDispatchTest, AdsEntryShowsAdsAndMakesNoCheck) {
    settings->isAdsShown = false;
    // The part "0" does not switch ads off: the entry turns them on whatever its parts say. The
    // setting starts as false so that the change can be seen.
    EXPECT_TRUE(dispatch({jsonEntry("ADS", {"0"})}).empty());
    EXPECT_TRUE(settings->isAdsShown);
}

TEST_F(EntryDispatchTest, CompletionMarkerEntriesAreIgnored) {
    // The marker is recognised in any case and with a value. If it were not, it would count as an
    // unknown key and add a check of kind NONE, giving four keys instead of two.
    const CheckList checks = dispatchText("gps;complete;COMPLETE:x;bluetooth;");
    EXPECT_EQ(keysOf(checks), (Texts{"gps", "bluetooth"}));
}

// An entry that expands to several checks puts them at its own place, so the five buttons stand
// between lcd and gps and are not moved to the end.
TEST_F(EntryDispatchTest, ChecksStandInEntryOrder) {
    const CheckList checks = dispatchText("lcd;buttons;gps;");
    EXPECT_EQ(keysOf(checks), (Texts{"lcd", "POWERBUTTON", "HOMEBUTTON", "VOLUMEDOWN", "VOLUMEUP",
                                     "MUTESWITCH", "gps"}));
}

}  // namespace
