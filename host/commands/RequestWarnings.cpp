/*
 * Finds what the app would pass over in a request it has read, and words one warning for each. The
 * request mode picks a walker for the text form or for one of the two JSON forms; the walker cuts
 * the request into entries and notes where each option stands in the original text. Findings then
 * judges each entry by its key. The options of an ordinary check are tested by putting another
 * value in their place and having the whole request read again. Spans must therefore be offsets
 * into request.text, and finish must come after the last entry.
 */
#include "host/commands/RequestWarnings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <rapidjson/document.h>

#include "catalogue/RequestText.h"
#include "host/commands/CheckListPrinter.h"
#include "host/commands/JsonText.h"
#include "json/OutsideJson.h"

namespace host {

namespace {

constexpr int JSON_REQUEST_MODE = 2;
constexpr int FUNCTION_LIST_MODE = 3;
// The limit a check gets when its entry gives none above 0 s.
constexpr int DEFAULT_SECONDS = 60;
constexpr std::string_view HEAD_END = "@#";
constexpr char ENTRY_END = ';';
constexpr char OPTION_SEPARATOR = ':';
constexpr std::string_view MAIN_KEY = "main";
constexpr std::string_view COMPLETE_KEY = "complete";
// Compared with the option in lower case, so these must be lower case themselves; "AutoStart" then
// matches.
constexpr std::array<std::string_view, 4> MAIN_FLAGS = {"autostart", "autosubmit", "showall",
                                                        "writeall"};
// Values an option is changed to, to see whether the app reads its place at all: a number, a
// letter, and the words that options of some kinds are compared with. An option whose place
// the app reads is taken to count, even when its own value reads as the default.
constexpr std::array<std::string_view, 6> PROBES = {"1",       "x",    "manual",
                                                    "advance", "left", "option"};
// Readings of the whole request that the options may take, so a large request stays quick.
constexpr std::size_t MAX_READINGS = 400;

// The members each format reads.
constexpr std::string_view JSON_REQUEST_ROOT[] = {"requests", "language", "portindex", "ads",
                                                  "supported-features"};
constexpr std::string_view JSON_REQUEST_ENTRY[] = {"headerKey", "functionDescription", "timeout",
                                                   "headerParams"};
constexpr std::string_view FUNCTION_LIST_ROOT[] = {"list_func", "language", "portindex", "ads",
                                                   "supported-features"};
constexpr std::string_view FUNCTION_LIST_ENTRY[] = {"func_key", "func_name", "property"};
constexpr std::string_view PROPERTY_MEMBERS[] = {"timeout", "question"};

// What differs between the two JSON forms, so that one walker serves both. checkTimeout and
// findParts tell the forms apart by the address of the constant, so a format is passed by
// reference; a copy would match neither.
struct JsonFormat {
    const char* entries;
    const char* key;
    const char* title;
    // The array that holds the options. A function list has it inside the entry's "property"
    // object, a JSON request in the entry itself.
    const char* parts;
    std::span<const std::string_view> rootMembers;
    std::span<const std::string_view> entryMembers;
};

// Filled by position: the four names are all plain strings, so a swapped pair would still compile.
constexpr JsonFormat JSON_REQUEST = {"requests",     "headerKey",       "functionDescription",
                                     "headerParams", JSON_REQUEST_ROOT, JSON_REQUEST_ENTRY};
constexpr JsonFormat FUNCTION_LIST = {"list_func", "func_key",         "func_name",
                                      "question",  FUNCTION_LIST_ROOT, FUNCTION_LIST_ENTRY};

std::string quote(std::string_view text) {
    return "\"" + (text.empty() ? std::string() : toOneLine(text)) + "\"";
}

bool isAmong(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where one option stands in the request text, as written.
struct Span {
    // Byte offsets, with the end left out: in "a:bc;" the option "bc" has begin 2 and end 4.
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Option {
    // The decoded text. In JSON it can be shorter than its span, which still covers the escapes as
    // written.
    std::string text;
    Span span;
};

// One entry of the request's list as the app cuts it out.
struct Entry {
    // Counted from 1 over the whole list, skipped elements included, so it matches what a reader
    // counts in the file.
    int number = 0;
    std::string key;
    std::vector<Option> options;
};

class Findings {
public:
    // Keeps references to both arguments, so they must outlive this object.
    Findings(const ReadRequest& theRequest, const RequestReading& reading)
        : request(theRequest), readRequest(reading) {}

    void add(const std::string& line) { lines.push_back(request.name + ": " + line); }
    void addForEntry(const Entry& entry, const std::string& line) {
        add("entry " + std::to_string(entry.number) + " " + quote(entry.key) + ": " + line);
    }

    // Warns of an entry that the app does not know and of options that change nothing.
    void checkEntry(const Entry& entry) {
        const std::string lowerKey = requesttext::toLowerAscii(entry.key);
        // Comes before the search for unknown keys, so a completion entry gets this one line and
        // its options are not tried.
        if (lowerKey == COMPLETE_KEY) {
            addForEntry(entry, "the app adds the completion marker itself; the entry is ignored");
            return;
        }
        // Compared as written, unlike "main" and "complete", which match in any case of letters.
        if (std::find(request.unknownKeys.begin(), request.unknownKeys.end(), entry.key) !=
            request.unknownKeys.end()) {
            std::string line = entry.key.empty() ? "an empty entry" : "unknown key";
            line += "; no check has that name, so it makes a check of no kind";
            // front and back need a key that is not empty, and isspace needs the cast because a
            // negative char is outside its range. In "a;\nb;" the second key is a line break
            // followed by "b", which gets this hint.
            if (!entry.key.empty() &&
                (std::isspace(static_cast<unsigned char>(entry.key.front())) ||
                 std::isspace(static_cast<unsigned char>(entry.key.back())))) {
                line += " (blanks and line breaks around a key belong to it)";
            }
            addForEntry(entry, line);
            return;
        }
        if (lowerKey == MAIN_KEY) {
            // These options are compared with the fixed flags instead of being probed, so they use
            // up no readings.
            for (const Option& option : entry.options) {
                if (!option.text.empty() &&
                    !isAmong(requesttext::toLowerAscii(option.text), MAIN_FLAGS)) {
                    addForEntry(entry, "ignores the option " + quote(option.text) +
                                           "; main takes autostart, autosubmit, showall and "
                                           "writeall");
                }
            }
            return;
        }
        // An empty option, as between the colons of "a::1", gets no warning: nothing was written
        // there that could be ignored.
        for (const Option& option : entry.options) {
            if (!option.text.empty() && !isOptionRead(option)) {
                addForEntry(entry, "the option " + quote(option.text) +
                                       " changes nothing; the app ignores it");
            }
        }
    }

    // One line however many options were left untried. It goes last because only the finished walk
    // shows whether the readings sufficed.
    void finish() {
        if (isOutOfReadings) {
            add("only the first options were tried; the request has too many to try each");
        }
    }

    // Public so that findRequestWarnings can move the lines out at the end.
    std::vector<std::string> lines;

private:
    // The option counts when one of the probes in its place makes the app read the request
    // differently.
    bool isOptionRead(const Option& option) {
        // Read at the first option that needs it, so a request without such options costs no
        // reading. This one does not count towards MAX_READINGS.
        if (!baseline) {
            baseline = readRequest(request.text);
        }
        for (std::string_view probe : PROBES) {
            // Putting the option's own value in its place would change nothing and prove nothing.
            if (probe == option.text) {
                continue;
            }
            // An option that cannot be tried to the end is taken as read, so that running out
            // gives no false warning. An ignored option costs six readings when its text is no
            // probe; 66 of them use 396, and the next one runs out after four probes.
            if (readings >= MAX_READINGS) {
                isOutOfReadings = true;
                return true;
            }
            ++readings;
            // A fresh copy for each probe: the span fits the unchanged text only, as a probe may
            // be longer or shorter than what it replaces.
            std::string changed = request.text;
            changed.replace(option.span.begin, option.span.end - option.span.begin, probe);
            if (readRequest(changed) != *baseline) {
                return true;
            }
        }
        return false;
    }

    const ReadRequest& request;
    const RequestReading& readRequest;
    // The reading of the unchanged request, which each probe's reading is compared with.
    std::optional<std::string> baseline;
    std::size_t readings = 0;
    // Set once an option was given the benefit of the doubt; finish turns it into a line.
    bool isOutOfReadings = false;
};

// The entries of a text request: after its head, each ";"-ended item; the key is what comes
// before the first ":", the options are the rest cut at every ":".
void checkTextRequest(const ReadRequest& request, Findings& findings) {
    const std::string_view text = request.text;
    std::size_t begin = 0;
    // The language has a head of its own in front of the other one, so up to two heads are skipped
    // when it is read. "fr@#x@#a;" then starts at "a"; when it is not read, one head is skipped
    // and the first key is "x@#a".
    if (request.isLanguageRead) {
        if (const std::size_t head = text.find(HEAD_END); head != std::string_view::npos) {
            begin = head + HEAD_END.size();
        }
    }
    if (const std::size_t head = text.find(HEAD_END, begin); head != std::string_view::npos) {
        begin = head + HEAD_END.size();
    }
    int number = 0;
    // begin moves past each ";", so after the loop it stands at whatever follows the last one, or
    // right after the head when there is no ";" at all. The check of the rest below relies on
    // that.
    for (std::size_t end = text.find(ENTRY_END, begin); end != std::string_view::npos;
         begin = end + 1, end = text.find(ENTRY_END, begin)) {
        Entry entry;
        entry.number = ++number;
        const std::string_view item = text.substr(begin, end - begin);
        // Without a colon the whole item is the key, and the loop below does not run.
        const std::size_t colon = item.find(OPTION_SEPARATOR);
        entry.key = std::string(item.substr(0, colon));
        // start stands on the colon in front of each option. "ab:1::x" at offset 0 gives "1" at 3
        // to 4, an empty option at 5 to 5 and "x" at 6 to 7. Adding begin turns offsets in the
        // item into offsets in the whole text.
        for (std::size_t start = colon; start != std::string_view::npos;) {
            const std::size_t next = item.find(OPTION_SEPARATOR, start + 1);
            const std::size_t stop = next == std::string_view::npos ? item.size() : next;
            entry.options.push_back({std::string(item.substr(start + 1, stop - start - 1)),
                                     {begin + start + 1, begin + stop}});
            start = next;
        }
        findings.checkEntry(entry);
    }
    const std::string_view rest = text.substr(begin);
    // Blanks and line breaks are let through, since a file commonly ends with a newline after its
    // last ";".
    if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        findings.add("the text after the last \";\" is no entry: " + quote(rest) +
                     "; end each entry with \";\"");
    }
}

// Where a string of a document parsed in place from `buffer` stands in the text, its quotes
// left out.
Span spanOfString(const rapidjson::Value& string, const std::string& buffer,
                  std::string_view text) {
    // Parsing in place decodes a string from its own first byte, so that byte has the same offset
    // in the buffer and in the text. This holds only while buffer is the parsed copy of text.
    const auto begin = static_cast<std::size_t>(string.GetString() - buffer.data());
    std::size_t end = begin;
    // The end is sought in the original text, because decoding has overwritten the buffer. An
    // escape is stepped over as two bytes, so that an escaped quote does not end the string: a\"b
    // is followed to offset 4, though it decodes to three characters.
    while (end < text.size() && text[end] != '"') {
        end += text[end] == '\\' ? 2 : 1;
    }
    // The step of two can pass the end of the text, hence the limit.
    return {begin, std::min(end, text.size())};
}

std::string describeMember(const char* name, const rapidjson::Value& value) {
    return "\"" + std::string(name) + "\" is " + describeJsonType(value);
}

// The caller's prefix must end with a blank or other separator, since the quoted name is put
// straight after it.
void checkMemberNames(const rapidjson::Value& object, std::span<const std::string_view> known,
                      const std::string& where, Findings& findings) {
    for (const auto& member : object.GetObject()) {
        // Taken with its length, so a name that holds a NUL is compared whole and not as its first
        // part.
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (!isAmong(name, known)) {
            findings.add(where + quote(name) + " is no member the app reads; it is ignored");
        }
    }
}

void checkTimeout(const JsonFormat& format, const rapidjson::Value& element, const Entry& entry,
                  Findings& findings) {
    const std::string defaultText =
        "the default of " + std::to_string(DEFAULT_SECONDS) + " s stands";
    const rapidjson::Value* timeout = nullptr;
    // The two forms want different types: a JSON request gives the limit as a string in the entry,
    // a function list as a number inside "property".
    if (&format == &JSON_REQUEST) {
        const auto member = element.FindMember("timeout");
        timeout = member == element.MemberEnd() ? nullptr : &member->value;
        // Giving no limit is no mistake, so the default applies without a warning.
        if (!timeout) {
            return;
        }
        if (!timeout->IsString()) {
            findings.addForEntry(
                entry, describeMember("timeout", *timeout) + ", not a text; " + defaultText);
        } else if (requesttext::parseInt(
                       std::string_view(timeout->GetString(), timeout->GetStringLength())) < 1) {
            findings.addForEntry(entry, "\"timeout\" " + quote(timeout->GetString()) +
                                            " is no number of seconds above 0; " + defaultText);
        }
        return;
    }
    const auto property = element.FindMember("property");
    // Silent here, because findParts reports a "property" of the wrong type; two lines for one
    // mistake would mislead.
    if (property == element.MemberEnd() || !property->value.IsObject()) {
        return;
    }
    const auto member = property->value.FindMember("timeout");
    if (member == property->value.MemberEnd()) {
        return;
    }
    // GetInt64 may be called only after IsInt64. 0 is reported as not above 0, and 1.5 as not a
    // whole number. A value too large for a signed 64-bit integer still passes IsUint64 and gets
    // no warning.
    if (member->value.IsInt64() && member->value.GetInt64() < 1) {
        findings.addForEntry(entry, "\"timeout\" " + std::to_string(member->value.GetInt64()) +
                                        " is not above 0; " + defaultText);
    } else if (!member->value.IsInt64() && !member->value.IsUint64()) {
        findings.addForEntry(entry, describeMember("timeout", member->value) +
                                        ", not a whole number; " + defaultText);
    }
}

// The entry's options: the texts of its array of parts, each where it stands in the text.
const rapidjson::Value* findParts(const JsonFormat& format, const rapidjson::Value& element,
                                  const Entry& entry, Findings& findings) {
    // Where the array of options is looked for: the entry itself, or its "property" object in a
    // function list.
    const rapidjson::Value* holder = &element;
    if (&format == &FUNCTION_LIST) {
        const auto property = element.FindMember("property");
        if (property == element.MemberEnd()) {
            return nullptr;
        }
        if (!property->value.IsObject()) {
            findings.addForEntry(entry, describeMember("property", property->value) +
                                            ", not an object; it is ignored");
            return nullptr;
        }
        holder = &property->value;
        // Checked here because this is where the inner object is opened; the check of the entry's
        // own members does not look into it.
        checkMemberNames(*holder, PROPERTY_MEMBERS,
                         "entry " + std::to_string(entry.number) + " " + quote(entry.key) +
                             ": \"property\" member ",
                         findings);
    }
    const auto parts = holder->FindMember(format.parts);
    if (parts == holder->MemberEnd()) {
        return nullptr;
    }
    if (!parts->value.IsArray()) {
        findings.addForEntry(
            entry, describeMember(format.parts, parts->value) + ", not an array; it is ignored");
        return nullptr;
    }
    // Points into the parsed document, so it is valid as long as the document is.
    return &parts->value;
}

// A key or title that an entry does not give is the one of the entry before it.
std::optional<std::string> takeText(const rapidjson::Value& element, const char* name,
                                    const char* what, const std::string& before, const Entry& entry,
                                    Findings& findings) {
    const auto member = element.FindMember(name);
    // Gives the entry's own text, or nothing when the earlier one stays in force; the caller then
    // leaves its running key or title as it is.
    if (member != element.MemberEnd() && member->value.IsString()) {
        return std::string(member->value.GetString(), member->value.GetStringLength());
    }
    std::string line = member == element.MemberEnd()
                           ? "has no \"" + std::string(name) + "\""
                           : describeMember(name, member->value) + ", not a text";
    // Nothing can be taken over when no entry before gave a text. A missing key is then reported,
    // a missing title is not. The word in what both goes into the line and makes this choice.
    if (!before.empty()) {
        findings.addForEntry(
            entry, line + "; it takes the " + what + " " + quote(before) + " of the entry before");
    } else if (std::string_view(what) == "key") {
        findings.addForEntry(entry, line + ", so it has no key");
    }
    return std::nullopt;
}

void checkRootMembers(const JsonFormat& format, const rapidjson::Value& root,
                      const ReadRequest& request, Findings& findings) {
    checkMemberNames(root, format.rootMembers, "the member ", findings);
    for (const char* name : {"language", "portindex", "ads"}) {
        const auto member = root.FindMember(name);
        if (member != root.MemberEnd() && !member->value.IsString()) {
            findings.add(describeMember(name, member->value) + ", not a text; it is ignored");
        }
    }
    const auto language = root.FindMember("language");
    // Asks for a string because another type was already reported in the loop above.
    if (language != root.MemberEnd() && language->value.IsString() && !request.isLanguageRead) {
        findings.add(
            "\"language\" counts in external mode only, and not while the phone's language is "
            "followed; it is ignored");
    }
    const auto features = root.FindMember("supported-features");
    if (features == root.MemberEnd()) {
        return;
    }
    if (!features->value.IsArray()) {
        findings.add(describeMember("supported-features", features->value) +
                     ", not an array; it is ignored");
        return;
    }
    for (const rapidjson::Value& feature : features->value.GetArray()) {
        if (!feature.IsString()) {
            findings.add("\"supported-features\" holds " + std::string(describeJsonType(feature)) +
                         ", not a text; it is ignored");
            continue;
        }
        const std::string name = requesttext::toLowerAscii(feature.GetString());
        // Compared without regard to case. When the request made no checks, none_of is true and
        // each named feature is reported.
        if (std::none_of(request.checkKeys.begin(), request.checkKeys.end(),
                         [&name](const std::string& key) {
                             return requesttext::toLowerAscii(key) == name;
                         })) {
            findings.add("\"supported-features\" names " + quote(feature.GetString()) +
                         ", which no check of the request has; it is ignored");
        }
    }
}

void checkJsonRequest(const JsonFormat& format, const ReadRequest& request, Findings& findings) {
    // Parsed in place, so each string's place in the text is known; the reader parses the same
    // way, so what does not parse here made no checks.
    std::string buffer = request.text;
    // Declared after the buffer, so it is destroyed first: its strings point into the buffer,
    // which must not change while they are used.
    rapidjson::Document document;
    if (!outsidejson::parseInPlace(buffer, document) || !document.IsObject()) {
        return;
    }
    // Done before the list is looked for, so faults at the root are reported even when the request
    // has no list.
    checkRootMembers(format, document, request, findings);
    const auto entries = document.FindMember(format.entries);
    if (entries == document.MemberEnd() || !entries->value.IsArray()) {
        return;
    }
    // The last key and title given, carried from entry to entry. With the keys "a", none and "b",
    // the second entry is judged as "a".
    std::string key;
    std::string title;
    int number = 0;
    for (const rapidjson::Value& element : entries->value.GetArray()) {
        Entry entry;
        entry.number = ++number;
        // The element keeps its number, so those after it still match the file, and the running
        // key and title pass over it unchanged.
        if (!element.IsObject()) {
            findings.add("entry " + std::to_string(entry.number) + " is " +
                         describeJsonType(element) + ", not an object; it is skipped");
            continue;
        }
        // Named by the key it takes over until it gives its own.
        entry.key = key;
        if (auto given = takeText(element, format.key, "key", key, entry, findings)) {
            key = std::move(*given);
        }
        entry.key = key;
        if (auto given = takeText(element, format.title, "title", title, entry, findings)) {
            title = std::move(*given);
        }
        // Follows the takeover of the key, so that the line names the entry by the key it really
        // has.
        checkMemberNames(
            element, format.entryMembers,
            "entry " + std::to_string(entry.number) + " " + quote(entry.key) + ": the member ",
            findings);
        checkTimeout(format, element, entry, findings);
        if (const rapidjson::Value* parts = findParts(format, element, entry, findings)) {
            for (const rapidjson::Value& part : parts->GetArray()) {
                // Another type adds no option: it stands for an empty one, which checkEntry would
                // pass over anyway, and it has no string span to probe.
                if (part.IsString()) {
                    entry.options.push_back({std::string(part.GetString(), part.GetStringLength()),
                                             spanOfString(part, buffer, request.text)});
                } else {
                    findings.addForEntry(entry, "an option is " +
                                                    std::string(describeJsonType(part)) +
                                                    ", not a text; it counts as an empty one");
                }
            }
        }
        // Last, because it needs the final key and the full list of options.
        findings.checkEntry(entry);
    }
}

}  // namespace

std::vector<std::string> findRequestWarnings(const ReadRequest& request,
                                             const RequestReading& readRequest) {
    Findings findings(request, readRequest);
    // Any mode besides these two is treated as a text request, the initial 0 included.
    if (request.requestMode == JSON_REQUEST_MODE) {
        checkJsonRequest(JSON_REQUEST, request, findings);
    } else if (request.requestMode == FUNCTION_LIST_MODE) {
        checkJsonRequest(FUNCTION_LIST, request, findings);
    } else {
        checkTextRequest(request, findings);
    }
    findings.finish();
    // The lines are a member and not the local object itself, so without the move they would be
    // copied.
    return std::move(findings.lines);
}

}  // namespace host
