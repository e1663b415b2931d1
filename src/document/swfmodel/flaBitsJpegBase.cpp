#include "document/swfmodel/flaBitsJpegBase.h"

#include "document/swfmodel/flaBitsJpeg.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaRead.h"

namespace {

constexpr std::size_t kMarkerBytes = 2;
constexpr std::size_t kJpegLengthBytes = 4;

// Tables that are empty, or no more than their start marker once the end marker is cut, share nothing.
constexpr std::int32_t kEmptyTables = -static_cast<std::int32_t>(kMarkerBytes);
constexpr std::int32_t kOnlyMarkerTables = static_cast<std::int32_t>(kMarkerBytes);

// The whole JPEG stream of a body that carries its own tables, past the stray end-and-start markers some writers put
// in front of it.
void WholeStreamOf(std::vector<std::uint8_t> const& body, flaBitsJpegBase::JPEGData& data)
{
    std::size_t const skipped =
        body.size() >= 4 && body[0] == 0xFF && body[1] == 0xD9 && body[2] == 0xFF && body[3] == 0xD8 ? 4 : 0;
    if (body.size() <= skipped)
        return;
    data.jpeg = body.data() + skipped;
    data.jpegSize = static_cast<std::int32_t>(body.size() - skipped);
}

} // namespace

flaBitsJpegBase::~flaBitsJpegBase() = default;

bool flaBitsJpegBase::ReadFromFile(flaRead& reader)
{
    SetId(reader.GetWord());
    m_data.assign(reader.GetBytesLeftInTag(), 0);
    reader.ReadRestOfTagData(m_data.data());
    return true;
}

void flaBitsJpegBase::DumpInFileBase(flaDump& writer, std::uint16_t tagWord) const
{
    writer.SetCurrentItem(GetSizeReportItem());
    writer.DataU16(tagWord);
    writer.DataU32(static_cast<std::uint32_t>(m_data.size() + 2));
    writer.DataU16(static_cast<std::uint16_t>(GetId()));
    writer.ChunkDump(m_data.data(), m_data.size());
    writer.SetCurrentItem(0);
}

void flaBitsJpeg::InitJpegData(JPEGData& data) const
{
    std::vector<std::uint8_t> const& body = GetData();
    std::int32_t const tableSize = m_movie ? m_movie->JPEGCopyTableSize() : -1;
    // A DefineBits needs a JPEGTables tag, if only an empty one.
    if (body.size() < kMarkerBytes || !m_movie || !m_movie->HasJPEGTables())
        return;
    // Newer writers leave the shared tables empty and put a whole stream in each bitmap.
    if (tableSize == kEmptyTables || tableSize == kOnlyMarkerTables) {
        WholeStreamOf(body, data);
        return;
    }
    // Tables shorter than their markers hold no JPEG data.
    if (tableSize < 0)
        return;
    data.buffer.resize(static_cast<std::size_t>(tableSize));
    m_movie->JPEGCopyTable(data.buffer.data());
    data.buffer.insert(data.buffer.end(), body.begin() + kMarkerBytes, body.end());
    data.owned = true;
    data.jpeg = data.buffer.data();
    data.jpegSize = static_cast<std::int32_t>(data.buffer.size());
}

void flaBitsJpeg2::InitJpegData(JPEGData& data) const
{
    WholeStreamOf(GetData(), data);
}

void flaBitsJpeg3::InitJpegData(JPEGData& data) const
{
    std::vector<std::uint8_t> const& body = GetData();
    if (body.size() < kJpegLengthBytes)
        return;
    std::uint32_t const length = std::uint32_t{body[0]} | std::uint32_t{body[1]} << 8 | std::uint32_t{body[2]} << 16 |
                                 std::uint32_t{body[3]} << 24;
    // A length past the body would make the alpha part negative.
    if (length > body.size() - kJpegLengthBytes)
        return;
    data.jpeg = body.data() + kJpegLengthBytes;
    data.jpegSize = static_cast<std::int32_t>(length);
    std::size_t const alphaSize = body.size() - kJpegLengthBytes - length;
    data.alpha = alphaSize > 0 ? data.jpeg + length : nullptr;
    data.alphaSize = static_cast<std::int32_t>(alphaSize);
}
