/*
 * Checks the two readers of class files against images written to a temporary folder.
 * ValidateClassFiles goes through the slots, reports unusable files through a callback and keeps a
 * header for each slot. ReadClassHeader opens the class of one slot, fills the header and the
 * assignment table and leaves the file open for the caller. Both find their file by the slot's
 * name, so useSlot has to come first, and its category names decide how the assignments are
 * classified.
 */
#include "classdata/class_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data_folder.h"

namespace mrl {
namespace {

using testing::DataFolder;
namespace df = datafiles;

// A prefix and a number as one text, built by appending (GCC 12 at -O3
// warns falsely of an overlap in "literal" + std::string).
std::string numbered(std::string_view prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

// The common starting point, which tests change in one or two places. Maxima of 50 and 20 differ
// from the 100 used when stored maxima do not apply, and the lower-case letters show where text is
// upper-cased.
df::ClassFile smallClass(int records = 45) {
    df::ClassFile file;
    file.recordCount = records;
    file.subject = "Algebra i";
    file.period = "3b";
    file.gradingMethod = "P";
    file.assignments = {{"Quiz 1", "tests", "", 50}, {"HW 1", "HW", "++ extra", 20}};
    file.students = {{"Ann Lee", {45, 18}}};
    return file;
}

// The position of a name in the list becomes its category index. Names beyond the list stay as
// they were in the slot.
void useSlot(ClassData& data, int slot, const std::string& fileName, std::vector<std::string> categories = {}) {
    ClassSlot& s = data.slots[static_cast<std::size_t>(slot)];
    s.fileName = fileName;
    for (std::size_t j = 0; j < categories.size(); ++j) s.categoryName[j] = categories[j];
}

TEST(ClassFile, RecordCountDecidesValidity) {
    struct Case {
        const char* what;
        int records;
        int extraBytes;
        int studentRecords;  // 0: not a grading file
    };
    // Only whole records of 128 bytes count, so up to 127 extra bytes change nothing, while one
    // byte less than 45 records leaves 44 and is refused. Just 45 and 60 are valid. Fifteen
    // records come before the students, hence 45 - 15 = 30 and 60 - 15 = 45 student records.
    const Case cases[] = {
        {"45 records", 45, 0, 30},  {"45 records and 127 bytes", 45, 127, 30}, {"60 records", 60, 0, 45},
        {"60 records and 127 bytes", 60, 127, 45}, {"44 records", 44, 0, 0}, {"46 records", 46, 0, 0},
        {"59 records", 59, 0, 0},   {"61 records", 61, 0, 0},                  {"45 records less a byte", 45, -1, 0},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        df::Bytes image = df::classFileImage(smallClass(c.records));
        // The sum is formed in int because extraBytes can be -1. The resize then cuts the image or
        // pads it.
        image.resize(static_cast<std::size_t>(static_cast<int>(image.size()) + c.extraBytes), 0x41);
        folder.bytes("CLASS1", image);
        useSlot(folder.data, 0, "CLASS1");

        std::vector<std::string> messages;
        // With a single slot in use, the overall result is the verdict on this one file.
        bool valid = ValidateClassFiles(folder.dos(), folder.data, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(valid, c.studentRecords != 0) << c.what;
        if (c.studentRecords != 0) {
            EXPECT_TRUE(messages.empty()) << c.what;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{"\"CLASS1\" is not a GRADING file"}) << c.what;
        }

        bool read = ReadClassHeader(folder.dos(), folder.data, 0);
        EXPECT_EQ(read, c.studentRecords != 0) << c.what;
        if (read) {
            EXPECT_EQ(folder.data.studentRecords, c.studentRecords) << c.what;
            ASSERT_NE(folder.data.classFile, nullptr);
            // Record 15 is the first student record, so the caller can read on from here without
            // seeking.
            EXPECT_EQ(folder.data.classFile->position(), 15) << c.what;
        } else {
            EXPECT_EQ(folder.data.classFile, nullptr) << c.what;
        }
    }
}

TEST(ClassFile, ValidationMessagesInSlotOrder) {
    DataFolder folder;
    folder.classFile("GOOD", smallClass());
    folder.classFile("Short", smallClass(46));
    useSlot(folder.data, 1, "CLASS1");   // missing
    useSlot(folder.data, 4, "Short");    // 46 records
    useSlot(folder.data, 9, "good");     // names match without regard to case
    useSlot(folder.data, 12, "NOPE.DAT");
    // Headers of an earlier validation must not survive in any slot.
    for (SlotHeader& h : folder.data.slotHeaders) h.image.fill(5);

    std::vector<std::string> messages;
    // True although three of the four used slots fail: one valid file is enough.
    EXPECT_TRUE(ValidateClassFiles(folder.dos(), folder.data, [&](const std::string& m) { messages.push_back(m); }));
    const std::vector<std::string> expected = {
        "\"CLASS1\" not found",
        "\"Short\" is not a GRADING file",
        "\"NOPE.DAT\" not found",
    };
    EXPECT_EQ(messages, expected);
    const SlotHeaders& headers = folder.data.slotHeaders;
    // The headers kept by validation are upper-cased, unlike those of ReadClassHeader, which stay
    // as stored.
    EXPECT_EQ(headers[9].subject(), "ALGEBRA I");
    EXPECT_EQ(headers[9].period(), "3B");
    EXPECT_EQ(headers[9].image[37], 3);  // the rest of record 0 is kept
    // Slots 0 and 14 are unused, 1 and 12 name missing files and 4 has a wrong record count. All
    // must end up zeroed, without a trace of the 5s filled in above.
    for (int i : {0, 1, 4, 12, 14}) {
        EXPECT_TRUE(headers[static_cast<std::size_t>(i)].subject().empty()) << i;
        EXPECT_TRUE(headers[static_cast<std::size_t>(i)].period().empty()) << i;
        EXPECT_EQ(headers[static_cast<std::size_t>(i)].image[0], 0) << i;
    }
}

// Unused slots are passed over without a message but still have their old headers cleared. With
// nothing valid the result is false.
TEST(ClassFile, NoUsedSlotNoMessageNoValidFile) {
    DataFolder folder;
    for (SlotHeader& h : folder.data.slotHeaders) h.image.fill(5);
    int messages = 0;
    EXPECT_FALSE(ValidateClassFiles(folder.dos(), folder.data, [&](const std::string&) { ++messages; }));
    EXPECT_EQ(messages, 0);
    for (const SlotHeader& h : folder.data.slotHeaders) EXPECT_TRUE(h.subject().empty() && h.period().empty());

    // A used slot whose file is missing adds one message and does not change the result.
    useSlot(folder.data, 0, "GONE");
    EXPECT_FALSE(ValidateClassFiles(folder.dos(), folder.data, [&](const std::string&) { ++messages; }));
    EXPECT_EQ(messages, 1);
}

TEST(ClassFile, FormatMarkerDecidesLevelMethodAndMaxima) {
    struct Case {
        const char* what;
        bool marker;
        std::uint8_t level;
        const char* storedMethod;
        std::uint8_t expectLevel;
        const char* expectMethod;
        std::int16_t expectMax;
    };
    // Stored maxima count only from level 33 on, so level 32 gives 100 in place of 50. Level 255
    // must be compared as unsigned: as a signed byte it would be -1 and fall below the limit.
    // Without the marker the level reads as 0 and the method becomes "G", whatever is stored.
    const Case cases[] = {
        {"level 33", true, 0x21, "P", 33, "P", 50},
        {"level 32", true, 0x20, "P", 32, "P", 100},
        {"level 255", true, 0xFF, "g", 255, "g", 50},
        {"no marker", false, 0, "P", 0, "G", 100},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        df::ClassFile file = smallClass();
        file.formatMarker = c.marker;
        file.formatLevel = c.level;
        file.gradingMethod = c.storedMethod;
        folder.classFile("CLASS1", file);
        useSlot(folder.data, 3, "CLASS1");
        ASSERT_TRUE(ReadClassHeader(folder.dos(), folder.data, 3)) << c.what;
        const ClassHeader& h = folder.data.header;
        EXPECT_EQ(h.formatLevel, c.expectLevel) << c.what;
        EXPECT_EQ(h.gradingMethod, c.expectMethod) << c.what;
        EXPECT_EQ(h.subject, "Algebra i") << c.what;  // as stored
        EXPECT_EQ(h.period, "3b") << c.what;
        EXPECT_EQ(folder.data.assignments[0].maxPoints, c.expectMax) << c.what;
        EXPECT_EQ(folder.data.assignments[1].maxPoints, c.expectMax == 100 ? 100 : 20) << c.what;
    }
    // A marker with a wrong outer byte is no marker.
    DataFolder folder;
    df::Bytes image = df::classFileImage(smallClass());
    // The stored method is "P", so the "G" expected below shows that the marker was rejected as a
    // whole.
    image[40] = 0xAE;
    folder.bytes("CLASS1", image);
    useSlot(folder.data, 0, "CLASS1");
    ASSERT_TRUE(ReadClassHeader(folder.dos(), folder.data, 0));
    EXPECT_EQ(folder.data.header.formatLevel, 0);
    EXPECT_EQ(folder.data.header.gradingMethod, "G");
}

TEST(ClassFile, CategoriesAndExtraCredit) {
    struct Case {
        const char* code;
        const char* description;
        int category;
        bool extraCredit;
    };
    // The upper-cased code is compared in full with the names in slot order, and the first match
    // wins. The test for a leading "+" comes after that, so "+LAB" is category 3, while "+1" gets
    // 12, one past the last real index of 11. Extra credit depends on the start of the description
    // alone, so an assignment can have it without a category.
    const Case cases[] = {
        {"quiz", "", 0, false},        // lower case matches the upper-cased name
        {"QUIZ ", "", -1, false},      // a trailing blank matches nothing
        {" QUIZ", "", -1, false},      // the code is not trimmed
        {"TEST", "", 1, false},        // the first of two equal names
        {"+LAB", "", 3, false},        // a category name that starts with "+"
        {"+1", "", 12, false},         // bonus
        {"+", "", 12, false},
        {"", "++", -1, true},          // no category
        {"ESSAY", "", -1, false},
        {"quiz", "+", 0, false},       // one character
        {"quiz", "++", 0, true},
        {"quiz", "++ for fun", 0, true},
        {"quiz", "x++", 0, false},
        {"quiz", "+-+", 0, false},
    };
    DataFolder folder;
    df::ClassFile file = smallClass();
    file.assignments.clear();
    for (const auto& c : cases) file.assignments.push_back({"A", c.code, c.description, 10});
    folder.classFile("CLASS1", file);
    // The names from position 4 on are empty. An empty code must not match them, or it would get
    // category 4 instead of -1.
    useSlot(folder.data, 0, "CLASS1", {"QUIZ", "TEST", "TEST", "+LAB", "", "", "", "", "", "", "", ""});
    ASSERT_TRUE(ReadClassHeader(folder.dos(), folder.data, 0));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const AssignmentEntry& a = folder.data.assignments[i];
        EXPECT_EQ(a.categoryIndex, cases[i].category) << "code \"" << cases[i].code << "\"";
        EXPECT_EQ(a.isExtraCredit, cases[i].extraCredit) << "description \"" << cases[i].description << "\"";
    }
    // The table holds the upper-cased code, though the file has "quiz".
    EXPECT_EQ(folder.data.assignments[0].categoryCode, "QUIZ");
    EXPECT_EQ(folder.data.assignments[41].categoryIndex, -1);  // empty code
}

TEST(ClassFile, AssignmentLayoutAcrossRecords) {
    DataFolder folder;
    df::ClassFile file = smallClass();
    file.assignments.clear();
    // Fills all 42 places with distinct names and maxima, so an entry read from a wrong offset, or
    // broken at a record boundary, shows up. Codes repeat after 12: assignment 13 has "C1" and
    // belongs to category 1.
    for (int c = 0; c < 42; ++c)
        file.assignments.push_back({numbered("N", c), numbered("C", c % 12), "d", static_cast<std::int16_t>(c + 1)});
    folder.classFile("CLASS1", file);
    std::vector<std::string> names;
    for (int k = 0; k < 12; ++k) names.push_back(numbered("C", k));
    useSlot(folder.data, 0, "CLASS1", names);
    ASSERT_TRUE(ReadClassHeader(folder.dos(), folder.data, 0));
    for (int c = 0; c < 42; ++c) {
        const AssignmentEntry& a = folder.data.assignments[static_cast<std::size_t>(c)];
        EXPECT_EQ(a.assignmentName, numbered("N", c));
        EXPECT_EQ(a.maxPoints, c + 1);
        EXPECT_EQ(a.categoryIndex, c % 12);
    }
}

TEST(ClassFile, GarbledBytesAreTakenAsStored) {
    // Every byte 0xFF: counted-string lengths beyond their fields are cut to
    // the field, the header has no marker, and nothing crashes.
    DataFolder folder;
    // Exactly 45 records, so the size is valid and the contents do get read. A length byte of 255
    // is cut to 14 for the subject and to 20 for the description.
    folder.bytes("JUNK", df::Bytes(45 * 128, 0xFF));
    useSlot(folder.data, 0, "JUNK");
    ASSERT_TRUE(ReadClassHeader(folder.dos(), folder.data, 0));
    EXPECT_EQ(folder.data.header.subject.size(), 14u);
    EXPECT_EQ(folder.data.header.gradingMethod, "G");
    EXPECT_EQ(folder.data.assignments[0].description.size(), 20u);
    int messages = 0;
    // Validation goes by the record count and not by the contents, so this file passes without a
    // message.
    EXPECT_TRUE(ValidateClassFiles(folder.dos(), folder.data, [&](const std::string&) { ++messages; }));
    EXPECT_EQ(messages, 0);
}

}  // namespace
}  // namespace mrl
