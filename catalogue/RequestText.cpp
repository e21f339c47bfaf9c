/*
 * Turns raw request text into numbers, names and JSON values. Both float readers go through
 * readNumber, which returns a Reading beside the value, so that parseFloat can refuse a number too
 * large for a double while parseFloatAsInt clamps it. parseInt has its own digit loop and
 * saturates at the int bounds. The functions keep no state between calls, and input they cannot
 * use shows in the return value: an empty optional, an empty string, false or 0.
 */
#include "catalogue/RequestText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "json/OutsideJson.h"

namespace requesttext {

namespace {

// TOO_LARGE is kept apart from NO_NUMBER because the callers differ: for "1e999" parseFloat gives
// nothing, while parseFloatAsInt gives INT_MAX.
enum class Reading { NO_NUMBER, FINITE, TOO_LARGE };

struct Number {
    Reading reading = Reading::NO_NUMBER;
    double value = 0.0;
};

// These are the blanks that isspace accepts in the "C" locale, listed here so that the global
// locale has no say.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

// Whether a decimal literal that from_chars found out of range is too large rather than too
// small: the power of ten of its first significant digit, plus its exponent, is positive.
bool isTooLarge(std::string_view literal) {
    // For example, "123e400" gives 2 + 400 = 402, too large, and "0.001e-400" gives -3 - 400 =
    // -403, too small. The sign is enough, since a literal near 1 would not have been out of
    // range.
    long long powerOfTen = 0;
    bool isSignificant = false;
    bool isFraction = false;
    std::size_t i = 0;
    for (; i < literal.size() && literal[i] != 'e' && literal[i] != 'E'; ++i) {
        if (literal[i] == '.') {
            isFraction = true;
        } else if (!isSignificant && literal[i] == '0') {
            if (isFraction) {
                --powerOfTen;
            }
        } else {
            if (!isSignificant && isFraction) {
                --powerOfTen;
            }
            if (isSignificant && !isFraction) {
                ++powerOfTen;
            }
            isSignificant = true;
        }
    }
    long long exponent = 0;
    bool isNegativeExponent = false;
    if (i < literal.size()) {
        ++i;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) {
            isNegativeExponent = literal[i] == '-';
            ++i;
        }
        // Far beyond any double's range; the sum below stays in range.
        for (; i < literal.size() && exponent < 1000000; ++i) {
            exponent = exponent * 10 + (literal[i] - '0');
        }
    }
    return powerOfTen + (isNegativeExponent ? -exponent : exponent) > 0;
}

Number readNumber(std::string_view text) {
    std::string_view rest = skipBlanks(text);
    bool isNegative = false;
    // The sign is taken off by hand because from_chars accepts no leading "+". A second sign, as
    // in "+-5", then fails the digit test below.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        isNegative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan", which count as no number here.
    const bool startsNumber =
        !rest.empty() &&
        (isDigit(rest.front()) || (rest.front() == '.' && rest.size() > 1 && isDigit(rest[1])));
    if (!startsNumber) {
        return {};
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Even when the value is out of range, from_chars sets end past the whole literal but
        // leaves value alone, so the side of the range has to be worked out from the characters.
        const std::string_view literal(rest.data(), static_cast<std::size_t>(end - rest.data()));
        if (isTooLarge(literal)) {
            return {Reading::TOO_LARGE, isNegative ? -HUGE_VAL : HUGE_VAL};
        }
        return {Reading::FINITE, isNegative ? -0.0 : 0.0};
    }
    if (error != std::errc()) {
        return {};
    }
    return {Reading::FINITE, isNegative ? -value : value};
}

}  // namespace

std::string toLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            c = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return lower;
}

int parseInt(std::string_view text) {
    std::string_view rest = skipBlanks(text);
    bool isNegative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        isNegative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (const char c : rest) {
        if (!isDigit(c)) {
            break;
        }
        // Once value is down to LLONG_MIN / 100, about -9.2e16, further digits are dropped: the
        // result is far outside int by then, and the multiplication cannot overflow.
        if (value > LLONG_MIN / 100) {
            value = value * 10 - (c - '0');
        }
    }
    if (!isNegative) {
        value = -value;
    }
    // Clamping waits until the sign is settled: "2147483648" becomes INT_MAX, while "-2147483648"
    // is exact.
    if (value < INT_MIN) {
        return INT_MIN;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

std::optional<double> parseFloat(std::string_view text) {
    const Number number = readNumber(text);
    if (number.reading != Reading::FINITE) {
        return std::nullopt;
    }
    return number.value;
}

int parseFloatAsInt(std::string_view text) {
    const Number number = readNumber(text);
    if (number.reading == Reading::NO_NUMBER) {
        return 0;
    }
    // The bounds are tested before the cast, because casting a double outside the int range is
    // undefined. The infinity of a TOO_LARGE reading is caught here too.
    if (number.value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (number.value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(number.value);
}

bool isPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    // The ".." counts anywhere, so "a..b" is refused as well.
    return !name.empty() && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string cleanPhoneNumber(std::string_view text) {
    std::string number;
    for (const char c : text) {
        if (c != ' ' && c != '-' && c != '(' && c != ')') {
            number.push_back(c);
        }
    }
    // The front is looked at after the separators are gone, so "(+49) 30" gives "+4930". A lone
    // "+" has size 1, equal to firstDigit, and is refused like an empty text.
    const std::size_t firstDigit = !number.empty() && number.front() == '+' ? 1 : 0;
    if (number.size() == firstDigit) {
        return {};
    }
    for (std::size_t i = firstDigit; i < number.size(); ++i) {
        if (!isDigit(number[i])) {
            return {};
        }
    }
    return number;
}

bool parseJsonObject(std::string_view text, rapidjson::Document& document) {
    // The parser would skip a byte-order mark, which does not belong in a strict JSON text.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        // The parser is not reached on this path, so a value left from an earlier use of the
        // document is cleared here.
        document.SetNull();
        return false;
    }
    return outsidejson::parse(text, document) && document.IsObject();
}

std::optional<std::string> getStringMember(const rapidjson::Value& object, std::string_view name) {
    // FindMember requires an object, so other kinds of value are turned away first.
    if (!object.IsObject()) {
        return std::nullopt;
    }
    // StringRef borrows the name together with its length, so the name needs no terminating NUL
    // and is not copied for the lookup.
    const auto member = object.FindMember(rapidjson::Value(
        rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return std::nullopt;
    }
    // Passing the length keeps a NUL inside the JSON string from cutting the text short.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace requesttext
