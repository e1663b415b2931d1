/*
 * Moves a bitmap between its tag and memory without looking into the compressed data. ReadFromFile
 * and DumpInFile keep the same field order, with a colour count byte only in the colour-mapped
 * format. TagWord is virtual, so a derived class shares this writer and changes just the tag word.
 */
#include "document/swfmodel/flaBitsLossless.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

flaBitsLossless::~flaBitsLossless() = default;

void flaBitsLossless::Set(std::uint8_t format, std::int32_t width, std::int32_t height, std::int32_t colourCount,
                          std::vector<std::uint8_t> data)
{
    m_format = format;
    m_width = width;
    m_height = height;
    m_colourCount = colourCount;
    m_data = std::move(data);
}

bool flaBitsLossless::ReadFromFile(flaRead& reader)
{
    SetId(reader.GetWord());
    m_format = reader.GetByte();
    m_width = reader.GetWord();
    m_height = reader.GetWord();
    m_colourCount = m_format == kColourMapped ? reader.GetByte() + 1 : 0;
    m_data.assign(reader.GetBytesLeftInTag(), 0);
    reader.ReadRestOfTagData(m_data.data());
    return true;
}

void flaBitsLossless::DumpInFile(flaDump& writer) const
{
    bool const mapped = m_format == kColourMapped;
    writer.SetCurrentItem(GetSizeReportItem());
    writer.DataU16(TagWord());
    // The 7 bytes are id 2, format 1, width 2 and height 2, so 100 data bytes give 107, or 108
    // with the colour count byte.
    writer.DataU32(static_cast<std::uint32_t>(m_data.size() + 7 + (mapped ? 1 : 0)));
    writer.DataU16(static_cast<std::uint16_t>(GetId()));
    writer.DataU8(m_format);
    writer.DataU16(static_cast<std::uint16_t>(m_width));
    writer.DataU16(static_cast<std::uint16_t>(m_height));
    if (mapped)
        writer.DataU8(static_cast<std::uint8_t>(m_colourCount - 1));
    writer.ChunkDump(m_data.data(), m_data.size());
    writer.SetCurrentItem(0);
}
