/*
 * Writes the stream's header and its sound blocks as tags, the header only while the stream is
 * active. The fields after the header's tag word must add up to the four bytes its code declares:
 * 1 + 1 + 2.
 */
#include "document/swfmodel/flaStreamedSound.h"

#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaSoundStreamTags.h"

namespace {

constexpr std::uint16_t kSoundStreamBlockLongTag = 19 << 6 | 0x3F;
constexpr int kADPCM = 1;
constexpr int kRate22050 = 2;

} // namespace

void flaStreamedSound::DumpHeader(flaDump& writer) const
{
    if (!IsActive())
        return;
    writer.DataU16(kSoundStreamHead2Tag);
    writer.DataU8(std::uint8_t{0});
    writer.Bits(kADPCM, 4);
    writer.Bits(kRate22050, 2);
    writer.Bit(true); // 16-bit
    writer.Bit(true); // stereo
    writer.DataU16(m_samplesPerBlock);
}

void flaStreamedSound::DumpBlock(flaDump& writer, flaBuffer const& block) const
{
    if (block.GetSize() == 0)
        return;
    // The long form serves blocks of every size, so even a 10-byte block gets a 32-bit length.
    writer.DataU16(kSoundStreamBlockLongTag);
    writer.DataU32(block.GetSize());
    writer.ChunkDump(block.GetData(), block.GetSize());
}
