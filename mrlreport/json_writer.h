#pragma once
// A JSON text written as it goes, laid out as nlohmann::json's dump(2) lays
// out a document (two spaces an indent, every member and element on a line
// of its own, "[]" and "{}" when empty): a report's document is written in
// one pass, with no tree of values built first and copied into its parents.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::report {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the object member whose value comes next.
    void key(std::string_view name);

    void value(std::string_view text);  // UTF-8
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(double number);
    void null();

private:
    void element();  // before a member or an array element
    void close(char bracket);
    void string(std::string_view text);

    std::string& out_;
    std::vector<bool> empty_;  // one per open object or array: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace mrl::report
