/*
 * Gives the end-to-end tests a station around the host: folders, a scripted result service, and
 * the means to write requests and read results. A test writes a request in one of three formats,
 * runs the host against the service, and then reads the verdicts from the result file, the posted
 * body or the printed output. All the readers return the same map from check key to verdict, so
 * the sources can be compared with one another. The formats are told apart by the address of their
 * one object, not by their contents.
 */
#include "tests/host/e2e/StationFixture.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace test {

namespace {

namespace fs = std::filesystem;

// Seconds a check may take where the format carries a time limit; text requests give 60.
constexpr int CHECK_SECONDS = 20;
// Compared as a whole, so the method, the path and the protocol version all have to match.
constexpr const char* UPLOAD_LINE = "POST /phoneapi/add HTTP/1.1";

// After the name come the request's file, the result's file, and the file with the text that
// acknowledges the request.
const RequestFormat TEXT_REQUEST{"TextRequest", "testList.txt", "result.txt", "status.txt",
                                 "Started"};
const RequestFormat JSON_REQUEST{"JsonRequest", "request.json", "result.json", "clicked.json",
                                 R"({"clicked":"1"})"};
// Shares the acknowledgement with the JSON request; only the request and result files differ.
const RequestFormat FUNCTION_LIST{"FunctionList", "functionList.json", "testReport.json",
                                  "clicked.json", R"({"clicked":"1"})"};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeWords(Writer& writer, const std::vector<std::string>& words) {
    writer.StartArray();
    for (const std::string& word : words) {
        writer.String(word.c_str());
    }
    writer.EndArray();
}

// One entry of a JSON request or function list.
void writeEntry(Writer& writer, bool isFunctionList, const std::string& key,
                const std::vector<std::string>& parts) {
    writer.StartObject();
    writer.Key(isFunctionList ? "func_key" : "headerKey");
    writer.String(key.c_str());
    writer.Key(isFunctionList ? "func_name" : "functionDescription");
    writer.String(key.c_str());
    // The function list keeps the limit as a number inside "property", the JSON request as a text
    // beside the key. In both, an empty list of parts leaves its member out instead of writing an
    // empty array.
    if (isFunctionList) {
        writer.Key("property");
        writer.StartObject();
        writer.Key("timeout");
        writer.Int(CHECK_SECONDS);
        if (!parts.empty()) {
            writer.Key("question");
            writeWords(writer, parts);
        }
        writer.EndObject();
    } else {
        writer.Key("timeout");
        writer.String(std::to_string(CHECK_SECONDS).c_str());
        if (!parts.empty()) {
            writer.Key("headerParams");
            writeWords(writer, parts);
        }
    }
    writer.EndObject();
}

// Null for a value that is no object, a missing member or one that is no array. A text that does
// not parse leaves the document null, so the readers return no verdicts for it. The pointer leads
// into the document and is good only while that lives.
const rapidjson::Value* findArray(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// The value must be an object, since FindMember requires one. A missing member and one that is not
// a string, such as a number, both give an empty text.
std::string getText(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString() ? member->value.GetString()
                                                                    : "";
}

}  // namespace

// Callers must pass this reference on and not a copy, because a copy has another address and would
// not be recognised.
const RequestFormat& getTextRequest() {
    return TEXT_REQUEST;
}
const RequestFormat& getJsonRequest() {
    return JSON_REQUEST;
}
const RequestFormat& getFunctionList() {
    return FUNCTION_LIST;
}

// As text, the keys proximity and volumeup with a flag x give "proximity;volumeup;main:x;". The
// text has an entry for each flag, while the JSON formats gather all flags in a single "main"
// entry.
std::string writeRequest(const RequestFormat& format, const std::vector<std::string>& keys,
                         const std::vector<std::string>& flags) {
    if (&format == &TEXT_REQUEST) {
        std::string text;
        for (const std::string& key : keys) {
            text += key + ";";
        }
        for (const std::string& flag : flags) {
            text += "main:" + flag + ";";
        }
        return text;
    }
    const bool isFunctionList = &format == &FUNCTION_LIST;
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key(isFunctionList ? "list_func" : "requests");
    writer.StartArray();
    for (const std::string& key : keys) {
        writeEntry(writer, isFunctionList, key, {});
    }
    if (!flags.empty()) {
        writeEntry(writer, isFunctionList, "main", flags);
    }
    writer.EndArray();
    writer.EndObject();
    // The return value copies the text before the buffer is destroyed.
    return buffer.GetString();
}

// Each format has its own way of writing a verdict. If a key occurs twice, the later verdict
// replaces the earlier one.
Verdicts readResultFile(const RequestFormat& format, const std::string& text) {
    Verdicts verdicts;
    if (&format == &JSON_REQUEST) {
        return readResultJson(text);
    }
    if (&format == &TEXT_REQUEST) {
        // "key#VERDICT#note;" per check, then "FINISHED".
        std::istringstream entries(text);
        for (std::string entry; std::getline(entries, entry, ';');) {
            const size_t first = entry.find('#');
            // In "proximity#PASSED#ok" the marks are at 9 and 16, so the verdict starts at 10 and
            // is 16 - 9 - 1 = 6 long. Without a first mark, first + 1 wraps round to 0 and this
            // search finds nothing either, so "FINISHED" is passed over.
            const size_t second = entry.find('#', first + 1);
            if (first != std::string::npos && second != std::string::npos) {
                verdicts[entry.substr(0, first)] = entry.substr(first + 1, second - first - 1);
            }
        }
        return verdicts;
    }
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (const rapidjson::Value* list = findArray(document, "list_func")) {
        for (const rapidjson::Value& entry : list->GetArray()) {
            // The function list already carries the verdict as a word, so it is taken as it
            // stands.
            verdicts[getText(entry, "funcname")] = getText(entry, "result");
        }
    }
    return verdicts;
}

Verdicts readResultJson(const std::string& text) {
    static const std::map<std::string, std::string> WORDS = {
        {"1", "PASSED"}, {"0", "FAILED"}, {"2", "NOTSUPPORTED"}};
    Verdicts verdicts;
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (const rapidjson::Value* results = findArray(document, "results")) {
        for (const rapidjson::Value& entry : results->GetArray()) {
            const std::string status = getText(entry, "status");
            const auto word = WORDS.find(status);
            // A status without a word is kept as it is, so a failed comparison shows what was
            // really written.
            verdicts[getText(entry, "headerKey")] = word == WORDS.end() ? status : word->second;
        }
    }
    return verdicts;
}

Verdicts readPrintedVerdicts(const std::string& output) {
    // The verdicts of two words keep their space here, "NOT SUPPORTED", while readResultJson gives
    // "NOTSUPPORTED"; a comparison of the two has to allow for that.
    static const std::regex LINE(
        R"(s  check   (\S+) +(PASSED|FAILED|SKIPPED|NOT SUPPORTED|NOT TESTED))");
    Verdicts verdicts;
    for (std::sregex_iterator match(output.begin(), output.end(), LINE), end; match != end;
         ++match) {
        verdicts[(*match)[1]] = (*match)[2];
    }
    return verdicts;
}

// The service accepts results from the start; a test that wants other answers sets them before it
// runs the host.
StationFixture::StationFixture() {
    service.setReply(acceptingReply());
    for (const char* name : {"shared", "history", "temporary"}) {
        fs::create_directories(folder.getPath() / name);
    }
}

// The extra arguments come last, after options that are complete with their values.
ProgramRun StationFixture::runHost(const std::vector<std::string>& more) const {
    std::vector<std::string> arguments = {"run",       "--external",
                                          "--shared",  getShared().string(),
                                          "--history", (folder.getPath() / "history").string(),
                                          "--service", service.getURL("")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runProgram(HOST_PROGRAM, arguments, folder.getPath(),
                      {"TMPDIR=" + (folder.getPath() / "temporary").string()});
}

void StationFixture::writeShared(const std::string& name, const std::string& text) const {
    std::ofstream(getShared() / name, std::ios::binary) << text;
}

// The order of the files is whatever the file system gives, so a caller must not rely on it.
std::vector<fs::path> StationFixture::listHistory() const {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.getPath() / "history")) {
        files.push_back(entry.path());
    }
    return files;
}

std::vector<std::string> StationFixture::getPostedBodies() const {
    std::vector<std::string> bodies;
    for (const http::ReceivedRequest& request : service.getReceived()) {
        // A request to another address marks the test as failed but does not stop it, and its body
        // is still returned.
        EXPECT_EQ(request.requestLine, UPLOAD_LINE);
        bodies.push_back(request.body);
    }
    return bodies;
}

std::string StationFixture::getProfile(const char* name) {
    return (fs::path(HOST_PROFILES_DIR) / name).string();
}

http::ScriptedReply acceptingReply() {
    // The first raw string ends inside the quotes of the link, and the last piece closes both the
    // quotes and the object.
    return {200, std::string(R"({"status": true, "urlResult": ")") + RESULT_LINK + "\"}", {}, {}};
}

}  // namespace test
