#include "mrlimport/code_page_437.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>

#include "base/text.h"

namespace mrl::import {
namespace {

// The nearest plain form of a character code page 437 lacks: its accents
// taken off (what a decomposition leaves of "ễ" is "e"), then ICU's
// Latin-to-ASCII rules (Ł to L, a curly quote to a straight one, a dash to
// "-"). A fixed rule chain, so the result never depends on the locale.
constexpr const char* kPlainFormRules = "NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII";

std::unique_ptr<icu::Transliterator> plainFormTransliterator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString(kPlainFormRules), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) return nullptr;
    return t;
}

}  // namespace

std::optional<unsigned char> cp437ByteOf(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<unsigned char>(u);
    if (u < 0x20 || u == 0x7F) return std::nullopt;
    if (auto high = unicodeToCp437(u)) return *high;
    // The glyphs of the control range stand for themselves too, so a name
    // exported with one comes back as the same byte.
    for (int b = 1; b < 0x20; ++b)
        if (cp437ToUnicode(static_cast<std::uint8_t>(b)) == u) return static_cast<unsigned char>(b);
    if (cp437ToUnicode(0x7F) == u) return 0x7F;
    return std::nullopt;
}

Cp437Text utf8ToCp437(std::string_view utf8, bool transliterate) {
    Cp437Text result;
    // Composed first: a letter written as a base and an accent (as files
    // saved on a Mac have it) is the code page's letter when it has one.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (U_SUCCESS(status)) {
        icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) text = composed;
    }
    std::unique_ptr<icu::Transliterator> plain;  // made when first needed
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const auto u = static_cast<char32_t>(text.char32At(i));
        if (auto b = cp437ByteOf(u)) {
            result.text.push_back(static_cast<char>(*b));
            continue;
        }
        if (transliterate && !plain) plain = plainFormTransliterator();
        std::string form;
        bool fits = transliterate && plain;
        if (fits) {
            icu::UnicodeString one(static_cast<UChar32>(u));
            plain->transliterate(one);
            for (int32_t k = 0; k < one.length() && fits; k = one.moveIndex32(k, 1)) {
                auto b = cp437ByteOf(static_cast<char32_t>(one.char32At(k)));
                if (b) form.push_back(static_cast<char>(*b));
                fits = b.has_value();
            }
        }
        if (!fits) {
            if (!result.missing) result.missing = u;
            continue;
        }
        result.text += form;
        result.transliterated = true;
    }
    return result;
}

std::string describeCharacter(char32_t u) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
    std::string text = code;
    if (u >= 0x20 && u != 0x7F) {
        text += " (";
        appendUtf8(text, u);
        text += ")";
    }
    return text;
}

}  // namespace mrl::import
