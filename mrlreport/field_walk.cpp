/*
 * Completes a record's JSON from its field table. Fields the analyser has not shown are read and
 * judged entry by entry, gathered in an object of their own, and then merged into the record at
 * the wanted place. The entry table narrows a record's table to one entry so that the same walk
 * can serve it.
 */
#include "mrlreport/field_walk.h"

#include <algorithm>

#include "base/text.h"

namespace mrl::report {

namespace {

// Numbers are returned as stored. A text is judged first, so an overlong length byte adds a
// problem to the analysis as well as giving a value.
Json valueOf(FileAnalysis& a, const formats::FieldInfo& f, const std::uint8_t* record, std::size_t entry,
             const std::string& where) {
    if (f.type != formats::FieldType::Text) return f.numberAt(record, entry);
    std::string field = where;
    field += ' ';
    field += f.name;
    if (f.count > 1) {
        field += ' ';
        field += std::to_string(entry + 1);  // counted from 1, as the other messages count
    }
    judgeTextLength(a, f.storedLengthAt(record, entry), f.capacity, field);
    return cp437ToUtf8(f.textAt(record, entry));
}

}  // namespace

void addUnshownFields(FileAnalysis& a, Json& j, std::span<const formats::FieldInfo> table, const std::uint8_t* record,
                      std::initializer_list<ShownField> shown, const std::string& where, std::string_view before) {
    Json added = Json::object();
    for (const formats::FieldInfo& f : table) {
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const ShownField& s) { return s.name == f.name; });
        // The first entry still to be added. For a field of 10 entries of which 3 are shown it is
        // 3, giving keys "3" to "9"; the default limit is cut to 10, and the field is skipped.
        const std::size_t from = it == shown.end() ? 0 : std::min(it->entries, f.count);
        if (from == f.count) continue;
        if (f.count == 1) {
            added[std::string(f.name)] = valueOf(a, f, record, 0, where);
            continue;
        }
        Json entries = Json::object();
        for (std::size_t e = from; e < f.count; ++e) entries[std::to_string(e)] = valueOf(a, f, record, e, where);
        added[std::string(f.name)] = entries;
    }
    if (added.empty()) return;
    // The object is rebuilt because a new key can only go at its end. If the key `before` is
    // absent, the added fields come last.
    Json out = Json::object();
    for (auto& [key, value] : j.items()) {
        if (key == before)
            for (auto& [k, v] : added.items()) out[k] = v;
        out[key] = value;
    }
    if (!j.contains(before))
        for (auto& [k, v] : added.items()) out[k] = v;
    j = std::move(out);
}

std::vector<formats::FieldInfo> entryTable(std::span<const formats::FieldInfo> table, std::size_t entries,
                                           std::size_t e) {
    std::vector<formats::FieldInfo> one(table.begin(), table.end());
    for (formats::FieldInfo& f : one)
        if (f.count == entries) {
            // The entry's offset is worked out while the field still has its count and stride.
            // Fields with another count stay whole.
            f.offset = f.offsetOf(e);
            f.count = 1;
            f.stride = 0;
        }
    return one;
}

}  // namespace mrl::report
