#include "mrlreport/json_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace mrl::report {

void JsonWriter::element() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;
    out_ += empty_.back() ? "\n" : ",\n";
    empty_.back() = false;
    out_.append(2 * empty_.size(), ' ');
}

void JsonWriter::close(char bracket) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) {
        out_ += '\n';
        out_.append(2 * empty_.size(), ' ');
    }
    out_ += bracket;
}

void JsonWriter::beginObject() {
    element();
    out_ += '{';
    empty_.push_back(true);
}

void JsonWriter::endObject() { close('}'); }

void JsonWriter::beginArray() {
    element();
    out_ += '[';
    empty_.push_back(true);
}

void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
    element();
    string(name);
    out_ += ": ";
    afterKey_ = true;
}

// Plain printable ASCII is written as it is; any other text goes through
// nlohmann::json's own escaping (and its check of the UTF-8), so the bytes
// are those its dump() writes.
void JsonWriter::string(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out_ += nlohmann::json(text).dump();
            return;
        }
    }
    out_ += '"';
    out_ += text;
    out_ += '"';
}

void JsonWriter::value(std::string_view text) {
    element();
    string(text);
}

void JsonWriter::value(std::int64_t number) {
    element();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out_.append(digits, end);
}

// nlohmann::json's shortest form of a double ("89.59999999997672", "85.0",
// null for what JSON cannot hold).
void JsonWriter::value(double number) {
    element();
    out_ += nlohmann::json(number).dump();
}

void JsonWriter::null() {
    element();
    out_ += "null";
}

}  // namespace mrl::report
