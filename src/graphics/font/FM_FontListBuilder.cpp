#include "graphics/font/FM_FontListBuilder.h"

#include <array>

namespace {

bool IsWhiteSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r';
}

// Words that name the regular face. Linux fonts call it "Book" (DejaVu) or "Roman" besides the usual three.
constexpr std::array<const char16_t*, 5> kRegularWords{u"regular", u"normal", u"plain", u"book", u"roman"};

// Takes the word that names the slanted face out of the words: Linux fonts call it "Oblique" (DejaVu Sans, FreeSans)
// as often as "Italic", and fontconfig lists those faces under their family.
bool TakeSlantWord(std::set<UT_String>& words)
{
    const bool italic = words.erase(UT_String(u"italic")) > 0;
    const bool oblique = words.erase(UT_String(u"oblique")) > 0;
    return italic || oblique;
}

} // namespace

std::set<UT_String> FM_FontListBuilder::ParseStyle(const UT_String& style)
{
    std::set<UT_String> words;
    UT_String piece;
    auto takePiece = [&] {
        piece.TrimLeft();
        piece.TrimRight();
        if (!piece.empty())
            words.insert(piece);
        piece.clear();
    };
    for (char16_t unit : style) {
        if (IsWhiteSpace(unit))
            takePiece();
        else
            piece += unit;
    }
    takePiece();
    return words;
}

bool FM_FontListBuilder::AddFace(const UT_String& family, const UT_String& style, unsigned faceId)
{
    if (family.empty() || family.front() == u'.')
        return false;

    std::set<UT_String> words = ParseStyle(style.lower());
    UT_String familyKey = family.lower();
    UT_String displayName = family;
    unsigned faceStyle = FontManager::fsRegular;

    for (const char16_t* regular : kRegularWords)
        words.erase(UT_String(std::u16string(regular)));
    if (!words.empty()) {
        if (words.erase(UT_String(u"bold")) > 0)
            faceStyle = TakeSlantWord(words) ? FontManager::fsBoldItalic : FontManager::fsBold;
        else if (TakeSlantWord(words))
            faceStyle = FontManager::fsItalic;
        for (const UT_String& word : words) {
            familyKey += u' ';
            familyKey += word;
            displayName += u' ';
            displayName += word;
        }
    }

    m_dictionary[{familyKey, faceStyle}] = faceId;
    m_families[displayName] |= faceStyle;
    return true;
}
