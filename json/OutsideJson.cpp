#include "json/OutsideJson.h"

#include <cmath>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace outsidejson {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string_view textOf(const rapidjson::Value& string) {
    return {string.GetString(), string.GetStringLength()};
}

// A value that is neither an object nor an array, in the number form it was read in.
void writeScalar(Writer& writer, const rapidjson::Value& value) {
    if (value.IsString()) {
        writeString(writer, textOf(value));
    } else if (value.IsBool()) {
        writer.Bool(value.GetBool());
    } else if (value.IsDouble()) {
        if (std::isfinite(value.GetDouble())) {
            writer.Double(value.GetDouble());
        } else {
            writer.Null();
        }
    } else if (value.IsInt()) {
        writer.Int(value.GetInt());
    } else if (value.IsUint()) {
        writer.Uint(value.GetUint());
    } else if (value.IsInt64()) {
        writer.Int64(value.GetInt64());
    } else if (value.IsUint64()) {
        writer.Uint64(value.GetUint64());
    } else {
        writer.Null();
    }
}

// An object or array being written, and the index of its next member or element.
struct OpenValue {
    const rapidjson::Value* value;
    rapidjson::SizeType next;
};

}  // namespace

bool parse(std::string_view text, rapidjson::Document& document) {
    if (text.find('\0') != std::string_view::npos) {
        document.SetNull();
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

bool parseInPlace(std::string& text, rapidjson::Document& document) {
    if (text.find('\0') != std::string::npos) {
        document.SetNull();
        return false;
    }
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    return !document.HasParseError();
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // The objects and arrays entered and not yet closed, innermost last: a heap stack in place
    // of the call stack.
    std::vector<OpenValue> open;
    const rapidjson::Value* next = &value;
    while (next != nullptr || !open.empty()) {
        if (next != nullptr) {
            if (next->IsObject()) {
                writer.StartObject();
                open.push_back({next, 0});
            } else if (next->IsArray()) {
                writer.StartArray();
                open.push_back({next, 0});
            } else {
                writeScalar(writer, *next);
            }
            next = nullptr;
            continue;
        }
        OpenValue& innermost = open.back();
        const rapidjson::Value& container = *innermost.value;
        if (container.IsObject()) {
            if (innermost.next == container.MemberCount()) {
                writer.EndObject();
                open.pop_back();
                continue;
            }
            const auto member = container.MemberBegin() + innermost.next++;
            writeKey(writer, textOf(member->name));
            next = &member->value;
        } else {
            if (innermost.next == container.Size()) {
                writer.EndArray();
                open.pop_back();
                continue;
            }
            next = &container[innermost.next++];
        }
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace outsidejson
