/*
 * Takes help text through its whole life: source is compiled into topics, lines and references,
 * encoded to bytes, read back, and shown in a window driven by scripted input. sampleSource() and
 * compiled() supply documents, and sameDocument() decides whether a round trip kept them. The
 * window tests queue input before calling showIndex() or showTopic(), then inspect the screens
 * recorded at the waits for input. The last test follows the references through the built help
 * file.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/toolkit/help_file.h"
#include "platform/toolkit/help_window.h"
#include "tools/helpc/help_source.h"
#include "platform/toolkit/status.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace mrl::tk {
namespace {

namespace fs = std::filesystem;

// Names, line texts and references must agree in the same order. Sizes are compared before
// elements, so indexes taken from a also stay within b. Two documents without topics count as
// equal.
bool sameDocument(const HelpDocument& a, const HelpDocument& b) {
    if (a.topics.size() != b.topics.size()) return false;
    for (std::size_t t = 0; t < a.topics.size(); ++t) {
        const HelpTopic &x = a.topics[t], &y = b.topics[t];
        if (x.name != y.name || x.lines.size() != y.lines.size()) return false;
        for (std::size_t l = 0; l < x.lines.size(); ++l) {
            if (x.lines[l].text != y.lines[l].text || x.lines[l].refs.size() != y.lines[l].refs.size()) return false;
            for (std::size_t r = 0; r < x.lines[l].refs.size(); ++r) {
                const HelpRef &p = x.lines[l].refs[r], &q = y.lines[l].refs[r];
                if (p.start != q.start || p.length != q.length || p.topic != q.topic) return false;
            }
        }
    }
    return true;
}

// Three topics; the second is longer than the window so it pages.
std::string sampleSource() {
    // Later tests depend on this text to the column. The first reference has its own label for
    // topic 1, the second uses the topic's name as its label, and doubled braces stand for single
    // ones.
    std::string s =
        "; sample help\n"
        "@topic Reports\n"
        "There are {two reports|Current report} and {Prior period}.\n"
        "Braces {{like these}} are plain text.\n"
        "@topic Current report\n";
    for (int i = 1; i <= 30; ++i) s += "Line " + std::to_string(i) + (i == 25 ? " back to {Reports}" : "") + "\n";
    s += "@topic Prior period\r\nOne line.\r\n\r\n\r\n";
    return s;
}

HelpDocument compiled(const std::string& source) {
    std::vector<HelpSourceError> errors;
    HelpDocument doc = compileHelpSource(source, errors);
    // EXPECT_TRUE, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a document. After a failure the caller still receives what was compiled.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
    return doc;
}

TEST(HelpCompiler, TopicsLinesAndCrossReferences) {
    const HelpDocument doc = compiled(sampleSource());
    ASSERT_EQ(doc.topics.size(), 3u);
    EXPECT_EQ(doc.topics[0].name, "Reports");
    const HelpLine& first = doc.topics[0].lines[0];
    EXPECT_EQ(first.text, "There are two reports and Prior period.");
    ASSERT_EQ(first.refs.size(), 2u);
    // Starts count from 0 in the finished text, with braces and targets removed: "There are "
    // takes 10 characters, "two reports" 11 and " and " 5, so the second reference starts at 10 +
    // 11 + 5 = 26.
    EXPECT_EQ(first.refs[0].start, 10);
    EXPECT_EQ(first.refs[0].length, 11);
    // Targets are topic indexes from 0. Both references point to topics defined later in the
    // source, so a name cannot be resolved from the topics read up to that point.
    EXPECT_EQ(first.refs[0].topic, 1);
    EXPECT_EQ(first.refs[1].start, 26);
    EXPECT_EQ(first.refs[1].topic, 2);
    EXPECT_EQ(doc.topics[0].lines[1].text, "Braces {like these} are plain text.");
    EXPECT_EQ(doc.topics[1].lines.size(), 30u);
    EXPECT_EQ(doc.topics[1].lines[24].refs.at(0).topic, 0);
    // Carriage returns and trailing blank lines are dropped.
    ASSERT_EQ(doc.topics[2].lines.size(), 1u);
    EXPECT_EQ(doc.topics[2].lines[0].text, "One line.");
}

TEST(HelpCompiler, FaultsInTheSourceAreReportedWithTheirLine) {
    struct Case {
        std::string source;
        int line;
    };
    const Case cases[] = {
        {"@topic A\nsee {Nowhere}\n", 2},
        {"@topic A\nopen {A\n", 2},
        {"@topic A\nclose }\n", 2},
        {"text first\n@topic A\n", 1},
        {"@topic A\n@topic A\n", 2},
        {"@topic A\n" + std::string(static_cast<std::size_t>(kHelpLineWidth) + 1, 'x') + "\n", 2},
        {"@topic A\nempty {|A}\n", 2},
        {"@topic\n", 1},
        {"@topic A\ntab\there\n", 2},
        {"; nothing\n", 1},
        {"", 0},
    };
    for (const Case& c : cases) {
        std::vector<HelpSourceError> errors;
        compileHelpSource(c.source, errors);
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_EQ(errors[0].line, c.line) << c.source;
    }
}

TEST(HelpCompiler, GarbledSourceNeverBreaksTheCompilerOrTheFile) {
    // Sources pieced together from the syntax's own parts: whatever compiles
    // without errors must encode and decode back to the same document.
    const std::string_view pieces[] = {"@topic A\n", "@topic B\n", "{A}", "{x|B}", "{", "}", "{{", "}}", "|",
                                       "text ", "\n", "\r\n", ";c\n", "\x01", "\xe9", "@topic"};
    // The fixed seed gives the same sequence in each run, so a failing source can be reproduced.
    // Changing the pieces or the number of draws changes the sources that are tried.
    std::mt19937 rng(11);
    int clean = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string source;
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) source += pieces[rng() % std::size(pieces)];
        std::vector<HelpSourceError> errors;
        const HelpDocument doc = compileHelpSource(source, errors);
        if (!errors.empty()) continue;
        ++clean;
        HelpDocument back;
        ASSERT_EQ(decodeHelpFile(encodeHelpFile(doc), back), status::Ok) << source;
        EXPECT_TRUE(sameDocument(doc, back)) << source;
    }
    // Guards against a test that checks nothing: if nearly all sources were refused, the round
    // trip above would hardly run.
    EXPECT_GT(clean, 100);
}

TEST(HelpFile, EncodedDocumentReadsBackTheSame) {
    const HelpDocument doc = compiled(sampleSource());
    const std::string bytes = encodeHelpFile(doc);
    EXPECT_EQ(bytes.substr(0, kHelpSignature.size()), kHelpSignature);
    HelpDocument back;
    ASSERT_EQ(decodeHelpFile(bytes, back), status::Ok);
    EXPECT_TRUE(sameDocument(doc, back));
}

TEST(HelpFile, DamagedBytesAreNotAHelpFile) {
    const std::string bytes = encodeHelpFile(compiled(sampleSource()));
    HelpDocument out;
    // Cuts the file at each length from 0 to one byte short of complete, so missing data has to be
    // noticed wherever the bytes end. The extra byte after the loop checks the opposite: nothing
    // may follow the document.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        ASSERT_EQ(decodeHelpFile(std::string_view(bytes).substr(0, n), out), status::NotAHelpFile) << n;
    EXPECT_EQ(decodeHelpFile(bytes + "x", out), status::NotAHelpFile);
    std::string wrongSignature = bytes;
    wrongSignature[0] = 'm';
    EXPECT_EQ(decodeHelpFile(wrongSignature, out), status::NotAHelpFile);
    // Any byte changed: either still a well-formed file or refused, never a crash.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        // Starts from the intact bytes in each round, so one position at a time is overwritten.
        // The new value may equal the old one, which is one way to get Ok.
        std::string garbled = bytes;
        garbled[rng() % garbled.size()] = static_cast<char>(rng() & 0xFF);
        const auto s = decodeHelpFile(garbled, out);
        EXPECT_TRUE(s == status::Ok || s == status::NotAHelpFile);
    }
}

// Declares tmp before dir because members are initialised in declaration order and dir takes its
// path from tmp.
class HelpFileOnDisk : public ::testing::Test {
protected:
    mrl::testing::TempFolder tmp{"mrl-help"};
    const fs::path dir = tmp.root();
    fs::path write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned. Binary mode keeps line ends from being
        // translated.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
};

TEST_F(HelpFileOnDisk, ReadStatuses) {
    HelpDocument doc;
    EXPECT_EQ(readHelpFile(dir / "MRLGRAPH.HLP", doc), status::FileNotFound);
    EXPECT_EQ(readHelpFile(dir, doc), status::AccessDenied);
    EXPECT_EQ(readHelpFile(write("README.TXT", "just some text\n"), doc), status::NotAHelpFile);
    EXPECT_EQ(readHelpFile(write("EMPTY.HLP", ""), doc), status::NotAHelpFile);
    const HelpDocument source = compiled(sampleSource());
    EXPECT_EQ(readHelpFile(write("MRLGRAPH.HLP", encodeHelpFile(source)), doc), status::Ok);
    EXPECT_TRUE(sameDocument(doc, source));
}

TEST_F(HelpFileOnDisk, HelpWindowConstructionStatus) {
    HeadlessDisplay display;
    Console console(display);
    const Palette palette = testing::distinctPalette();
    EXPECT_EQ(HelpWindow(console, Rect{7, 4, 73, 20}, palette, dir / "MISSING.HLP").status(), status::FileNotFound);
    EXPECT_EQ(HelpWindow(console, Rect{7, 4, 73, 20}, palette, write("X.HLP", "MZ\x90")).status(),
              status::NotAHelpFile);
    const fs::path good = write("MRLGRAPH.HLP", encodeHelpFile(compiled(sampleSource())));
    EXPECT_EQ(HelpWindow(console, Rect{7, 4, 73, 20}, palette, good).status(), status::Ok);
    // The frame lies one column outside the interior, so an interior starting at column 1 would
    // need column 0. The file itself is good, so the geometry alone causes the refusal.
    EXPECT_EQ(HelpWindow(console, Rect{1, 4, 73, 20}, palette, good).status(), status::BadGeometry);
}

TEST(MoreIndicator, ShowsOnlyTheDirectionsThatHaveMore) {
    // The numbers are places in the text counted from 1: the arrows replace the bars at 2 and 3,
    // while "PgUp", "/" and "PgDn" sit at 2, 6 and 7. A direction with nothing more is blanked,
    // which keeps the width, and the slash needs both directions. With neither, the text is empty.
    const MoreIndicator index{" || for more ", "\x18", 2, "\x19", 3, "", 0};
    const MoreIndicator topic{" PgUp/PgDn for more ", "PgUp", 2, "PgDn", 7, "/", 6};
    struct Case {
        const MoreIndicator* more;
        bool above, below;
        std::string text;
    };
    const Case cases[] = {
        {&index, true, true, " \x18\x19 for more "},   {&index, false, true, "  \x19 for more "},
        {&index, true, false, " \x18  for more "},     {&index, false, false, ""},
        {&topic, true, true, " PgUp/PgDn for more "}, {&topic, false, true, "      PgDn for more "},
        {&topic, true, false, " PgUp      for more "}, {&topic, false, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(moreIndicatorText(*c.more, c.above, c.below), c.text);
}

class HelpWindowTest : public testing::ToolkitTest {
protected:
    // Twenty topics exceed the window's 17 rows, so the index has to scroll.
    HelpDocument manyTopics() {
        std::string s;
        for (int i = 1; i <= 20; ++i) s += "@topic Topic " + std::to_string(i) + "\nText of topic " + std::to_string(i) + "\n";
        return compiled(s);
    }
    static void decorate(HelpWindow& help) {
        help.setIndexHeader(" HELP Topic Index ");
        help.setIndexMore(MoreIndicator{" || for more ", "\x18", 2, "\x19", 3, "", 0});
        help.setIndexScrollBar(ScrollBarRange{});
        help.setTopicHeaderLimit(65);
        help.setTopicMore(MoreIndicator{" PgUp/PgDn for more ", "PgUp", 2, "PgDn", 7, "/", 6});
        help.setTopicScrollBar(ScrollBarRange{});
    }
    // Interior 7..73 (67 columns), rows 4..20; frame rows 3 and 21, columns 6 and 74.
    static std::string bottomEdge(const TextScreen& s) { return span(s, 6, 21, 69); }
    // Builds the expected bottom frame row, with the text centred by a division that rounds down.
    // The 20-character topic indicator goes to offset 1 + 47 / 2 = 24, screen column 30. Empty
    // text leaves the plain frame. Text must not exceed 67 characters, because the subtraction is
    // unsigned.
    static std::string centred(const std::string& text, std::uint8_t edge) {
        std::string row(69, static_cast<char>(edge));
        row[0] = static_cast<char>(192);
        row[68] = static_cast<char>(217);
        row.replace(1 + (67 - text.size()) / 2, text.size(), text);
        return row;
    }
};

TEST_F(HelpWindowTest, IndexShowsHeaderMoreIndicatorAndScrollBar) {
    HelpWindow help(console, Rect{7, 4, 73, 20}, palette, manyTopics());
    decorate(help);
    // A screen is recorded before the key is read: waits[0] is the opening index, waits[1] follows
    // PgDn and waits[2] follows End. Up then moves from Topic 20 to Topic 19, index 18, and Enter
    // selects it.
    display.key(keys::PgDn).key(keys::End).key(keys::Up).key(keys::Enter);
    EXPECT_EQ(help.showIndex(), Command::Select);
    EXPECT_EQ(help.selectedTopic(), 18);
    const auto& waits = display.textWaits();
    const TextScreen& first = waits[0];
    EXPECT_EQ(span(first, 31, 3, 18), " HELP Topic Index ");  // (67 - 18) div 2 = 24 columns in
    EXPECT_EQ(first.at(31, 3).attr, attr(Role::Header));
    EXPECT_EQ(span(first, 7, 4, 12), " Topic 1    ");
    EXPECT_EQ(first.at(7, 4).attr, attr(Role::SelectedItem));
    EXPECT_EQ(span(first, 7, 20, 12), " Topic 17   ");
    EXPECT_EQ(bottomEdge(first), centred("  \x19 for more ", 196));
    // The scroll bar stands in the right frame column with its arrows on rows 4 and 20, so the
    // slider travels over rows 5 to 19.
    EXPECT_EQ(first.at(74, 4).ch, 30);
    EXPECT_EQ(first.at(74, 5).ch, 178);  // slider at the top
    EXPECT_EQ(first.at(74, 20).ch, 31);
    EXPECT_EQ(first.at(74, 5).attr, attr(Role::Slider));
    EXPECT_EQ(bottomEdge(waits[1]), centred(" \x18\x19 for more ", 196));
    const TextScreen& atEnd = waits[2];
    EXPECT_EQ(bottomEdge(atEnd), centred(" \x18  for more ", 196));
    EXPECT_EQ(span(atEnd, 7, 20, 12), " Topic 20   ");
    EXPECT_EQ(atEnd.at(74, 19).ch, 178);  // slider at the bottom
}

TEST_F(HelpWindowTest, IndexWithoutMoreShowsThePlainFrameAndLettersJump) {
    HelpWindow help(console, Rect{7, 4, 73, 20}, palette, compiled(sampleSource()));
    decorate(help);
    // The letter matches whatever its case: "p" finds "Prior period", the third topic, index 2.
    display.keys("p\r");
    EXPECT_EQ(help.showIndex(), Command::Select);
    EXPECT_EQ(help.selectedTopic(), 2);
    EXPECT_EQ(bottomEdge(display.textWaits()[0]), centred("", 196));
    display.key(keys::Escape);
    EXPECT_EQ(help.showIndex(), Command::Quit);
    EXPECT_EQ(span(display.lastText(), 7, 6, 14), " Prior period ");
    EXPECT_EQ(display.lastText().at(7, 6).attr, attr(Role::SelectedItem));  // the index remembers its place
}

TEST_F(HelpWindowTest, TopicPagesAndFollowsCrossReferences) {
    paintBackground();
    // Copied before the window is built, because close() must put back what the window covered.
    const TextScreen before = console.screen();
    HelpWindow help(console, Rect{7, 4, 73, 20}, palette, compiled(sampleSource()));
    decorate(help);
    display.key(keys::PgDn)     // lines 14..30 of "Current report"; the reference on line 25 comes into view
        .key(keys::Tab)         // it stays the selected one: there is no other
        .key(keys::Enter)       // to "Reports", whose first reference is selected
        .key(keys::Tab)         // its second reference
        .key(keys::Backspace)   // back to "Current report" where it was
        .key(keys::Escape);
    EXPECT_EQ(help.showTopic(1), Command::Quit);
    const auto& w = display.textWaits();
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(span(w[0], 32, 3, 16), " Current report ");
    EXPECT_EQ(span(w[0], 7, 4, 8), " Line 1 ");
    EXPECT_EQ(w[0].at(8, 4).attr, attr(Role::HelpText));
    EXPECT_EQ(bottomEdge(w[0]), centred("      PgDn for more ", 196));
    EXPECT_EQ(span(w[1], 7, 4, 9), " Line 14 ");
    EXPECT_EQ(bottomEdge(w[1]), centred(" PgUp      for more ", 196));
    EXPECT_EQ(span(w[2], 7, 15, 26), " Line 25 back to Reports  ");
    EXPECT_EQ(w[2].at(24, 15).attr, attr(Role::SelectedCrossRef));
    EXPECT_EQ(w[2].at(23, 15).attr, attr(Role::HelpText));
    EXPECT_EQ(span(w[3], 36, 3, 9), " Reports ");
    EXPECT_EQ(w[3].at(18, 4).attr, attr(Role::SelectedCrossRef));  // "two reports"
    EXPECT_EQ(w[3].at(34, 4).attr, attr(Role::CrossRef));          // "Prior period"
    EXPECT_EQ(w[4].at(18, 4).attr, attr(Role::CrossRef));
    EXPECT_EQ(w[4].at(34, 4).attr, attr(Role::SelectedCrossRef));
    EXPECT_EQ(span(w[5], 7, 4, 9), " Line 14 ");
    EXPECT_EQ(help.currentTopic(), 1);
    help.close();
    EXPECT_EQ(console.screen().save(), before.save());
}

TEST_F(HelpWindowTest, TopicHeaderIsCutToItsLimitAndBadTopicIsAnError) {
    const std::string longName(80, 'N');
    HelpWindow help(console, Rect{7, 4, 73, 20}, palette, compiled("@topic " + longName + "\ntext\n"));
    decorate(help);
    // The mouse is switched on both in the display and in the window's commands(). The right
    // button then ends showTopic() with Quit, as Escape does.
    display.setMouse(true);
    help.commands().setMouse(true);
    display.mouse(MouseEvent{1, 1, MouseButton::Right, true});
    EXPECT_EQ(help.showTopic(0), Command::Quit);
    // The limit of 65 includes a blank on both sides, which leaves 63 of the 80 letters. With (67
    // - 65) / 2 = 1 the header covers columns 8 to 72, and the frame line shows again at 73.
    EXPECT_EQ(span(display.lastText(), 8, 3, 65), " " + std::string(63, 'N') + " ");
    EXPECT_EQ(display.lastText().at(73, 3).ch, 196);
    EXPECT_EQ(help.showTopic(1), Command::Error);
    EXPECT_EQ(help.showTopic(-1), Command::Error);
}

}  // namespace
}  // namespace mrl::tk

namespace mrl::tk {
namespace {

// The help file the build writes: a help file whose every topic can be reached
// from the first one through cross-references, with lines that fit the window.
TEST(ShippedHelp, EveryTopicIsReachableFromTheFirst) {
    HelpDocument doc;
    // The build must have written this file before the test runs. The size check after it also
    // makes sure that topic 0, where the walk starts, exists.
    ASSERT_EQ(readHelpFile(std::filesystem::path(MRL_BIN_DIR) / "MRLGRAPH.HLP", doc), status::Ok);
    ASSERT_GE(doc.topics.size(), 10u);
    std::vector<bool> seen(doc.topics.size(), false);
    std::vector<int> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        const int t = todo.back();
        todo.pop_back();
        for (const HelpLine& line : doc.topics[static_cast<std::size_t>(t)].lines) {
            EXPECT_LE(static_cast<int>(line.text.size()), kHelpLineWidth);
            for (const HelpRef& ref : line.refs)
                if (!seen[static_cast<std::size_t>(ref.topic)]) {
                    // Marked when queued, not when read, so a topic enters the list once and
                    // circular references cannot keep the loop running.
                    seen[static_cast<std::size_t>(ref.topic)] = true;
                    todo.push_back(ref.topic);
                }
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << doc.topics[i].name;
}

}  // namespace
}  // namespace mrl::tk
