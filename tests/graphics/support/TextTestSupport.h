#pragma once

#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/text/GR_TextRecords.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Builders of text-layer record streams and readers of what a layer holds, for the text tests.
namespace TextTestSupport {

using Stream = GR_TextRecords::Stream;

// One record of a stream written by hand.
struct Rec
{
    static Rec Data(std::u16string text)
    {
        Rec record;
        record.bytes = {GR_TextRecords::ctData};
        const auto count = static_cast<uint32_t>(text.size());
        for (int i = 0; i < 4; ++i)
            record.bytes.push_back(static_cast<unsigned char>(count >> (8 * i)));
        for (char16_t unit : text) {
            record.bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            record.bytes.push_back(static_cast<unsigned char>(unit >> 8));
        }
        return record;
    }
    static Rec Tag(GR_TextRecords::CharFormatToken_ tag)
    {
        Rec record;
        record.bytes = {tag};
        return record;
    }
    static Rec Value(GR_TextRecords::CharFormatToken_ tag, long long value)
    {
        Rec record;
        record.bytes = {tag};
        const int width = tag == GR_TextRecords::ctFillColor ? 8 : 4;
        for (int i = 0; i < width; ++i)
            record.bytes.push_back(static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i)));
        return record;
    }
    Stream bytes;
};

inline Stream Records(std::initializer_list<Rec> records)
{
    Stream stream;
    for (const Rec& record : records)
        stream.insert(stream.end(), record.bytes.begin(), record.bytes.end());
    return stream;
}

// Every character of the stream with the format it is drawn in.
struct FormattedChar
{
    char16_t character = 0;
    GR_TextCursorState state;
    bool operator==(const FormattedChar& other) const { return character == other.character && state == other.state; }
};

inline std::vector<FormattedChar> Formatted(const Stream& stream)
{
    std::vector<FormattedChar> characters;
    GR_TextCursorState state;
    for (std::size_t offset = 0; offset < stream.size();) {
        const std::size_t length = GR_TextRecords::RecordLength(stream, offset);
        if (length == 0)
            break;
        if (stream[offset] == GR_TextRecords::ctData) {
            for (std::size_t at = offset + 5; at < offset + length; at += 2)
                characters.push_back({static_cast<char16_t>(stream[at] | (stream[at + 1] << 8)), state});
        } else {
            state.Apply(stream[offset], GR_TextRecords::MarkerValue(stream, offset));
        }
        offset += length;
    }
    return characters;
}

inline std::u16string Text(const Stream& stream)
{
    std::u16string text;
    for (const FormattedChar& c : Formatted(stream))
        text += c.character;
    return text;
}

// The font id of a family of the pinned fonts.
inline unsigned FontId(const char* family)
{
    unsigned id = 0;
    FontManager::getDicoIndex(UT_String(family), id);
    return id;
}

// A layer holding the text in one font and size, the caret at its end.
inline void Type(GR_TextLayer& layer, const std::u16string& text)
{
    for (char16_t unit : text)
        layer.insertCharacter(static_cast<unsigned short>(unit));
}

inline void MakeText(GR_TextLayer& layer, const std::u16string& text, unsigned font, unsigned size)
{
    layer.setFont(font);
    layer.setSize(size);
    Type(layer, text);
}

} // namespace TextTestSupport
