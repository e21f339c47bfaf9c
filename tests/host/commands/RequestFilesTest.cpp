/*
 * Checks the lines that `host::explainEmptyRequest` gives about request files that yield no check.
 * The files live in a map from name to content, and `explain` hands the function a reader over
 * that map, so no test touches the disk. One test goes through a table of contents and expected
 * line beginnings, and the other feeds in extremely deep JSON.
 */
#include "host/commands/RequestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct ExplainCase {
    // Content by file name; a name left out stands for a file that does not exist.
    std::map<std::string, std::string> files;
    // What each line begins with, in order.
    std::vector<std::string> expected;
    // Names the case in the output of a failed check.
    const char* reason;
};

std::vector<std::string> explain(const std::map<std::string, std::string>& files) {
    return host::explainEmptyRequest(
        [&files](const std::string& name) -> std::optional<std::string> {
            // A missing file gives `nullopt` and an empty one gives an empty text. The first two
            // cases rely on this difference: no line at all against "is empty".
            const auto file = files.find(name);
            if (file == files.end()) {
                return std::nullopt;
            }
            return file->second;
        });
}

TEST(RequestFilesTest, ExplainsEachRequestFileThatGivesNoCheck) {
    // In the cut-off case the text `{"requests": [` has 14 characters, so the parser misses a
    // value at column 15. The NUL case passes the length 3, because a string built from the bare
    // literal would stop before the NUL.
    const std::vector<ExplainCase> cases = {
        {{}, {}, "no request file at all"},
        {{{"request.json", ""}}, {"request.json: is empty"}, "an empty file"},
        {{{"request.json", R"({"requests": [)"}},
         {"request.json: is not JSON (Invalid value at line 1, column 15)"},
         "JSON cut off"},
        {{{"request.json", "\xEF\xBB\xBF{}"}},
         {"request.json: is not JSON: it begins with a byte-order mark"},
         "a byte-order mark"},
        {{{"request.json", std::string("{}\0", 3)}},
         {"request.json: is not JSON: it holds a NUL byte"},
         "a NUL byte after the object"},
        {{{"request.json", "[]"}}, {"request.json: holds JSON that is not an object"}, "an array"},
        {{{"request.json", R"({"list_func": []})"}},
         {R"(request.json: has no "requests" array)"},
         "the other JSON format's entries"},
        {{{"request.json", R"({"requests": [{"headerKey": "main"}]})"}},
         {"request.json: gives no check"},
         "entries that set options only"},
        {{{"functionList.json", "gps"}},
         {"functionList.json: is not JSON (Invalid value at line 1, column 1); read as a text "
          "request, it "
          "has no entry"},
         "a function list is also read as a text request"},
        {{{"testList.txt", "gps"}}, {"testList.txt: has no entry"}, "an entry without its \";\""},
        {{{"requestIMM.txt", "main:autostart;"}},
         {"requestIMM.txt: gives no check"},
         "a text whose only entry sets flags"},
        {{{"testList.txt", "gps"}, {"request.json", "x"}, {"unrelated.json", "x"}},
         {"request.json: is not JSON", "testList.txt: has no entry"},
         "the files in the order of the search, and only request files"},
    };
    for (const ExplainCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const std::vector<std::string> lines = explain(testCase.files);
        // Ends the whole test on a mismatch, which keeps the loop below from indexing past the
        // shorter list; the remaining cases then do not run.
        ASSERT_EQ(lines.size(), testCase.expected.size());
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // Comparing only the beginning lets a case leave out the parser's position, as the
            // last one does for the content "x".
            EXPECT_TRUE(lines[index].starts_with(testCase.expected[index])) << lines[index];
        }
    }
}

TEST(RequestFilesTest, ExplainsDeeplyNestedJsonWithoutRunningOutOfStack) {
    // A parser that recursed once per bracket without a limit could exhaust the stack at this
    // depth, which would crash the test program instead of failing one expectation.
    const std::string nested(1'000'000, '[');
    const std::vector<std::string> lines = explain({{"request.json", nested}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("request.json: is not JSON")) << lines[0];
}

}  // namespace
