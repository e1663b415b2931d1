/*
 * Reads and writes zero-ended texts of 8-bit or 16-bit units. The readers consume the ending zero
 * without storing it.
 */
#include "document/swfmodel/flaStrings.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"
#include "foundation/strings/UT_String.h"

void ReadStringASCII(flaRead& reader, std::string& text)
{
    // A failed reader gives zeros, which end the text.
    for (std::uint8_t byte = reader.GetByte(); byte != 0; byte = reader.GetByte())
        text.push_back(static_cast<char>(byte));
}

void ReadStringASCII(flaRead& reader, UT_String& text)
{
    // The bytes are gathered up to the NUL first, so the conversion sees the whole text at once.
    std::string bytes;
    ReadStringASCII(reader, bytes);
    UT_A2W(bytes.c_str(), text);
}

void ReadStringUnicode(flaRead& reader, UT_String& text)
{
    for (std::uint16_t unit = reader.GetWord(); unit != 0; unit = reader.GetWord())
        text.push_back(static_cast<char16_t>(unit));
}

void DumpStringUnicode(flaDump& writer, UT_String const& text)
{
    for (char16_t const unit : text) {
        // A reader would end the text here, and units written after it would be taken for the next
        // field. An empty text still gives its ending 0 unit.
        if (unit == 0)
            break;
        writer.DataU16(static_cast<std::uint16_t>(unit));
    }
    writer.DataU16(std::uint16_t{0});
}
