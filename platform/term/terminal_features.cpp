// Kept apart: <term.h> defines macros (lines, columns, bell, ...) that would
// clash with ordinary names elsewhere.
#include "platform/term/terminal_features.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace mrl {
namespace {

std::string lowerAlnum(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

const char* stringCap(const char* name) {
    const char* v = tigetstr(const_cast<char*>(name));
    if (v == nullptr || v == reinterpret_cast<const char*>(-1)) return nullptr;
    return v;
}

// A capability's bytes without its padding ("$<5>"), which is for the
// delays of real serial lines and never meant to be sent.
std::string withoutPadding(const char* cap) {
    std::string out;
    for (std::string_view s(cap); !s.empty();) {
        if (s.starts_with("$<")) {
            const std::size_t end = s.find('>');
            if (end != std::string_view::npos) {
                s.remove_prefix(end + 1);
                continue;
            }
        }
        out += s.front();
        s.remove_prefix(1);
    }
    return out;
}

// Makes `term`'s terminfo entry the current one, or for an unknown name of
// the xterm family the entry of xterm itself (ncurses-base, always there).
bool loadEntry(const char* term) {
    int status = 0;
    if (setupterm(term, -1, &status) == OK) return true;
    if (!std::string_view(term).starts_with("xterm")) return false;
    for (const char* standIn : {"xterm-256color", "xterm"})
        if (setupterm(standIn, -1, &status) == OK) return true;
    return false;
}

}  // namespace

bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* name = nullptr;
    for (const char* v : {lcAll, lcCtype, lang}) {
        if (v != nullptr && *v != '\0') {
            name = v;
            break;
        }
    }
    if (name == nullptr) return false;
    const std::string_view n(name);
    const std::size_t dot = n.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view codeset = n.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    return lowerAlnum(codeset) == "utf8";
}

TerminalFeatures terminalFeaturesOf(const char* term) {
    TerminalFeatures f;
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        f = TerminalFeatures{};
        f.cursorAddressing = false;
        f.colors = 0;
        f.alternateScreen = f.hideableCursor = f.cursorShapes = f.mouseReports = f.keyboardExtensions = false;
        return f;
    }
    TERMINAL* previous = cur_term;
    if (!loadEntry(term)) {
        // Unknown to terminfo: the ANSI basics, nothing asked for beyond them.
        set_curterm(previous);
        f.cursorShapes = f.mouseReports = f.keyboardExtensions = false;
        return f;
    }
    f.cursorAddressing = stringCap("cup") != nullptr;
    f.colors = std::max(tigetnum(const_cast<char*>("colors")), 0);
    f.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
    f.alternateScreen = stringCap("smcup") != nullptr;
    f.hideableCursor = stringCap("civis") != nullptr;
    f.cursorShapes = stringCap("Ss") != nullptr;
    const char* mouse = stringCap("kmous");
    const char* f1 = stringCap("kf1");
    // The xterm family: F1 as ESC O P and mouse reports. The Linux console
    // (F1 as ESC [ [ A) reports the mouse only through gpm, never in the SGR form.
    f.keyboardExtensions = mouse != nullptr && f1 != nullptr && std::string_view(f1) == "\x1bOP";
    f.mouseReports = f.keyboardExtensions;
    if (const char* acsc = stringCap("acsc")) f.lineDrawingPairs = acsc;
    if (const char* enacs = stringCap("enacs")) f.enableLineDrawing = withoutPadding(enacs);
    if (const char* smacs = stringCap("smacs")) f.enterLineDrawing = withoutPadding(smacs);
    if (const char* rmacs = stringCap("rmacs")) f.leaveLineDrawing = withoutPadding(rmacs);
    del_curterm(set_curterm(previous));
    return f;
}

TerminalFeatures terminalFeaturesFromEnvironment() {
    TerminalFeatures f = terminalFeaturesOf(std::getenv("TERM"));
    f.utf8 = localeIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return f;
}

}  // namespace mrl
