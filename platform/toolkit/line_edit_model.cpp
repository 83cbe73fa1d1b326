/*
 * Applies editing keys to a text kept in memory. press sends typed characters through typeChar and
 * handles the other keys itself; cursor moves go through moveTo, which clamps to highestPlace, so
 * pos_ can index or end the text without further checks. accept and giveUp settle the final text.
 */
#include "platform/toolkit/line_edit_model.h"

#include <algorithm>

#include "base/text.h"

namespace mrl::tk {

namespace {

// Only the blank separates words, so punctuation and digits count as part of a word.
bool isWordChar(char c) { return c != ' '; }

}  // namespace

LineEditModel::LineEditModel(std::string_view original, LineEditRules rules) : rules_(rules) {
    // At least 1, so that the last place, maxLength - 1, is never negative.
    rules_.maxLength = std::clamp(rules_.maxLength, 1, 255);
    original_ = std::string(original.substr(0, static_cast<std::size_t>(rules_.maxLength)));
    insert_ = rules_.insertAtStart;
    restart();
}

int LineEditModel::highestPlace() const {
    // With maxLength 5, "abcde" lets the cursor reach place 5 if cursorPastEnd is on, otherwise 4,
    // on the "e"; "abc" gives 3 either way.
    const int lastPlace = rules_.cursorPastEnd ? rules_.maxLength : rules_.maxLength - 1;
    return std::min(static_cast<int>(text_.size()), lastPlace);
}

void LineEditModel::moveTo(int pos) { pos_ = std::clamp(pos, 0, highestPlace()); }

// Insert mode and the first-key state survive a restore.
void LineEditModel::restart() {
    text_ = original_;
    pos_ = 0;
    if (rules_.cursorAtEnd) moveTo(static_cast<int>(text_.size()));
}

bool LineEditModel::press(Command command, std::uint8_t ch) {
    // Cleared before the switch, so an arrow or a rejected key also uses up the chance to empty
    // the field by typing.
    const bool first = firstKey_;
    firstKey_ = false;
    const int size = static_cast<int>(text_.size());
    switch (command) {
        case Command::Left: moveTo(pos_ - 1); return true;
        case Command::Right: moveTo(pos_ + 1); return true;
        case Command::Home: moveTo(0); return true;
        case Command::End: moveTo(size); return true;
        case Command::WordLeft: {
            // Back over the blanks before the cursor, then to the start of the word.
            int p = std::min(pos_, size);
            while (p > 0 && !isWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
            while (p > 0 && isWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
            // In "ab  cd" with the cursor on the "c" (4), the first loop stops at 2 and the second
            // at 0.
            moveTo(p);
            return true;
        }
        case Command::WordRight: {
            // Over the rest of the word, then over the blanks to the next word.
            int p = pos_;
            while (p < size && isWordChar(text_[static_cast<std::size_t>(p)])) ++p;
            while (p < size && !isWordChar(text_[static_cast<std::size_t>(p)])) ++p;
            moveTo(p);
            return true;
        }
        case Command::Backspace:
            if (pos_ > 0 && pos_ <= size) {
                text_.erase(static_cast<std::size_t>(pos_ - 1), 1);
                moveTo(pos_ - 1);
            }
            return true;
        case Command::DeleteChar:
            if (pos_ < size) text_.erase(static_cast<std::size_t>(pos_), 1);
            moveTo(pos_);
            return true;
        case Command::ClearField:
            text_.clear();
            moveTo(0);
            return true;
        case Command::Restore: restart(); return true;
        case Command::ToggleInsert: insert_ = !insert_; return true;
        case Command::None:
            if (ch < 32 || ch == 127) return false;
            if (first && rules_.clearOnFirstChar) {
                text_.clear();
                pos_ = 0;
            }
            typeChar(rules_.upperCase ? upperCase(static_cast<char>(ch)) : static_cast<char>(ch));
            return true;
        default: return false;
    }
}

void LineEditModel::accept() {
    if (rules_.trimOnAccept) text_ = trim(text_);
    // Trimming can leave the text shorter than the cursor's place.
    moveTo(pos_);
}

void LineEditModel::giveUp() {
    text_ = original_;
    moveTo(pos_);
}

void LineEditModel::typeChar(char c) {
    const auto at = static_cast<std::size_t>(pos_);
    const int size = static_cast<int>(text_.size());
    if (insert_ && size < rules_.maxLength) {
        text_.insert(at, 1, c);
    } else if (pos_ < size) {
        // Overwrite mode, or a full field in insert mode with the cursor
        // held on its last place: the character is replaced.
        if (insert_ && pos_ != highestPlace()) return;
        // In insert mode, "abcde" at maxLength 5 with the cursor on the "e" takes "x" as "abcdx";
        // at an earlier place the key is dropped.
        text_[at] = c;
    } else if (size < rules_.maxLength) {
        text_.push_back(c);
    } else {
        return;
    }
    moveTo(pos_ + 1);
}

}  // namespace mrl::tk
