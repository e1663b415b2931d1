/*
 * Keeps the movie's one palette and moves it between the private tag and memory. Read fills it
 * from the first palette block, GetPaletteInformation makes an empty one on demand, and Dump
 * writes nothing until one of them has made a palette.
 */
#include "document/swfmodel/flaQDData.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

#include <cstring>

char const kIdentification[12] = {'Q', 'U', 'E', 'N', 'D', 'A', 'L', 'A', 'I', 'N', 'C', '\0'};

flaPalette* flaQDData::GetPaletteInformation()
{
    if (!m_palette)
        m_palette = std::make_unique<flaPalette>();
    return m_palette.get();
}

int flaQDData::Read(flaRead& reader)
{
    if (reader.GetBytesLeftInTag() <= sizeof kIdentification - 1)
        return 0;
    char identification[sizeof kIdentification];
    reader.GetNBytes(sizeof identification, identification);
    if (std::memcmp(identification, kIdentification, sizeof identification) != 0)
        return 0;
    // Four bytes or fewer cannot hold a block tag and some palette data.
    if (reader.GetBytesLeftInTag() <= 4)
        return reader.GetBytesLeftInTag() == 0 ? 1 : 0;
    std::uint32_t blockTag = 0;
    // The block tag is big-endian, unlike the words GetDWord reads, hence byte by byte.
    for (int byte = 0; byte < 4; ++byte)
        blockTag = blockTag << 8 | reader.GetByte();
    if ((blockTag != flaPalette::kBlockPAL1 && blockTag != flaPalette::kBlockPALT) || m_palette)
        return 0;
    m_palette = std::make_unique<flaPalette>(blockTag);
    m_palette->Read(reader);
    return 0;
}

void flaQDData::Dump(flaDump& writer) const
{
    if (!m_palette)
        return;
    std::int32_t const lengthPosition = writer.BeginLongTag(kTagCode);
    writer.ChunkDump(kIdentification, sizeof kIdentification);
    m_palette->Dump(writer);
    writer.FixLength32(lengthPosition);
}
