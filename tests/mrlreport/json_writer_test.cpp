/*
 * Documents parsed by nlohmann::json are replayed call by call into JsonWriter, and the text it
 * appends to a string is compared with the library's own dump(2). The parse type is ordered_json,
 * so members reach the writer in the order they had in the text. A second test feeds the writer
 * directly with values JSON has no form for.
 */
#include "mrlreport/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace mrl::report {
namespace {

using Json = nlohmann::ordered_json;

// Writes a parsed document back through the writer, member by member.
void write(JsonWriter& w, const Json& j) {
    if (j.is_object()) {
        w.beginObject();
        for (const auto& [name, value] : j.items()) {
            w.key(name);
            write(w, value);
        }
        w.endObject();
    } else if (j.is_array()) {
        w.beginArray();
        for (const Json& e : j) write(w, e);
        w.endArray();
    } else if (j.is_string()) {
        w.value(j.get<std::string>());
    } else if (j.is_number_float()) {
        // is_number() is true of a double too, so the float test has to come first; otherwise 85.0
        // would be written as 85.
        w.value(j.get<double>());
    } else if (j.is_number()) {
        w.value(j.get<std::int64_t>());
    } else {
        w.null();
    }
}

// The writer's text is byte for byte what dump(2) makes of the same document:
// empty and nested containers, escapes, UTF-8, the forms of a double.
TEST(JsonWriter, LaysOutADocumentAsDumpDoes) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it comes out right only when
    // integers stay integers.
    const char* documents[] = {
        R"({})",
        R"([])",
        R"({"a": [], "b": {}, "c": [[]], "d": [{}], "e": [{"f": []}]})",
        R"({"text": "plain", "quote": "say \"hi\"", "slash": "a\\b", "control": "\u0001\t\n\r\b\f", "del": "\u007f"})",
        R"({"utf8": "caf\u00e9 \u2591 \ud83d\ude00", "empty": ""})",
        R"([0, -1, 32767, -32768, 255, 9007199254740993])",
        R"([85.0, 89.59999999997672, 0.1, 1e-05, 0.0001, 1e+20, 123456789012345.0, 1e+16, -0.0, 5e-324])",
        R"({"students": [{"name": "Ann", "periods": [{"period": 1, "grade": 90}], "letter": null}]})",
    };
    for (const char* text : documents) {
        const Json doc = Json::parse(text);
        std::string out;
        JsonWriter w(out);
        write(w, doc);
        EXPECT_EQ(out, doc.dump(2)) << text;
    }
}

TEST(JsonWriter, WhatJsonCannotHoldIsNullAndBadUtf8IsRefused) {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    w.value(std::numeric_limits<double>::quiet_NaN());
    w.value(std::numeric_limits<double>::infinity());
    w.endArray();
    EXPECT_EQ(out, "[\n  null,\n  null\n]");
    // A separate writer keeps the refused string out of the array checked above. The byte 0xFF
    // occurs in no UTF-8 text.
    std::string bad;
    JsonWriter b(bad);
    EXPECT_THROW(b.value(std::string_view("\xff")), nlohmann::json::exception);
}

}  // namespace
}  // namespace mrl::report
