/*
 * Keeps colour keys mapped to shared colour records and carries them to and from a movie block. On
 * export AddColourIndex fills the table and Dump writes key pairs, record offsets and then
 * records; Read takes the same sequence back, with ReadColour choosing the record layout by
 * m_isTextFormat. Both directions obtain palette names through GetPalette, so equal names share
 * one object. Keys and colours hold plain pointers to objects owned by m_colours and m_palettes.
 */
#include "document/swfmodel/flaPalette.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaStrings.h"

#include <utility>

namespace {

constexpr std::size_t kKeyPairBytes = 8;
constexpr std::size_t kOffsetBytes = 4;

// A "PALT" key holds b + 1 in its high half and a in its low half.
std::uint32_t KeyOfTextFormat(std::uint32_t key)
{
    // Stored 0x00030005 gives a = 5 and b = 2, hence key 0x00040005. This layout has no line flag,
    // so bit 16 of the result stays clear.
    return flaPalette::CreateFlashKey(static_cast<int>(key & 0xFFFF), static_cast<int>(key >> 16) - 1, false);
}

} // namespace

std::uint32_t flaPalette::CreateFlashKey(int a, int b, bool line)
{
    // The masks keep a negative or oversized part out of its neighbours' bits: b = -1 becomes
    // 0x7FFF. For a = 3, b = 2 and a line, the key is 0x00050003.
    return (static_cast<std::uint32_t>(a) & 0xFFFFu) | (line ? 1u << 16 : 0u) |
           ((static_cast<std::uint32_t>(b) & 0x7FFFu) << 17);
}

std::int64_t SecretNameToId(std::string const& text)
{
    // Texts beyond eight bytes fold back: in "ABCDEFGHI" the ninth byte, 0x49, meets 0x41 and
    // leaves 0x08 as the top byte of the id. Different texts can therefore share an id.
    std::uint8_t bytes[8] = {};
    for (std::size_t index = 0; index < text.size(); ++index)
        bytes[index % 8] ^= static_cast<std::uint8_t>(text[index]);
    std::uint64_t id = 0;
    for (std::uint8_t const byte : bytes)
        id = id << 8 | byte;
    return static_cast<std::int64_t>(id);
}

void flaPalette::Colour::Dump(flaDump& writer) const
{
    auto const id = static_cast<std::uint64_t>(colourId);
    writer.DataU32(static_cast<std::uint32_t>(id));
    writer.DataU32(static_cast<std::uint32_t>(id >> 32));
    DumpStringUnicode(writer, colourName);
    DumpStringUnicode(writer, GetPaletteName());
}

flaPalette::Palette const* flaPalette::GetPalette(UT_String const& name)
{
    // Each name has its own allocation, so pointers already given to colours survive growth of the
    // vector.
    for (auto const& palette : m_palettes)
        if (*palette == name)
            return palette.get();
    m_palettes.push_back(std::make_unique<Palette>(name));
    return m_palettes.back().get();
}

flaPalette::Colour const* flaPalette::GetColourInformation(std::uint32_t key) const
{
    auto const found = m_keys.find(key);
    return found == m_keys.end() ? nullptr : found->second;
}

void flaPalette::AddColourIndex(std::uint32_t key, std::int64_t id, UT_String const& colourName,
                                UT_String const& paletteName)
{
    if (IsColourPresent(key))
        return;
    Palette const* const palette = GetPalette(paletteName);
    // An id already present gains another key and keeps its first names. Slots can be null after a
    // read, hence the test.
    for (auto const& colour : m_colours) {
        if (colour && colour->colourId == id) {
            m_keys.emplace(key, colour.get());
            return;
        }
    }
    auto colour = std::make_unique<Colour>();
    colour->colourName = colourName;
    colour->palette = palette;
    colour->colourId = id;
    // Taken before the push, so it equals the slot the colour is about to occupy.
    colour->index = static_cast<std::uint32_t>(m_colours.size());
    m_keys.emplace(key, colour.get());
    m_colours.push_back(std::move(colour));
}

void flaPalette::Dump(flaDump& writer) const
{
    for (char const letter : {'P', 'A', 'L', '1'})
        writer.DataU8(static_cast<std::uint8_t>(letter));
    std::int32_t const blockLengthPosition = writer.GetCurrentPosition();
    writer.DataU32(std::uint32_t{0});
    writer.DataU32(static_cast<std::uint32_t>(m_keys.size()));
    writer.DataU32(static_cast<std::uint32_t>(m_colours.size()));
    for (auto const& [key, colour] : m_keys) {
        writer.DataU32(key);
        writer.DataU32(colour->index);
    }
    std::int32_t const offsetsPosition = writer.GetCurrentPosition();
    // Reserves one offset per colour, since record lengths vary with their names. The loop below
    // fills each in, counted from the first record: two three-letter names make a 24-byte record,
    // so the next offset is 24.
    for (std::size_t index = 0; index < m_colours.size(); ++index)
        writer.DataU32(std::uint32_t{0});
    std::int32_t const firstRecord = writer.GetCurrentPosition();
    for (std::size_t index = 0; index < m_colours.size(); ++index) {
        auto const offset = static_cast<std::uint32_t>(writer.GetCurrentPosition() - firstRecord);
        writer.FixData(offsetsPosition + static_cast<std::int32_t>(kOffsetBytes * index), &offset, 32, 32, false);
        m_colours[index]->Dump(writer);
    }
    writer.FixLength32(blockLengthPosition);
}

bool flaPalette::ReadColour(flaRead& reader, Colour& colour)
{
    UT_String paletteName;
    if (m_isTextFormat) {
        ReadStringASCII(reader, paletteName);
        ReadStringASCII(reader, colour.colourName);
        std::string idText;
        ReadStringASCII(reader, idText);
        colour.colourId = SecretNameToId(idText);
    } else {
        std::uint64_t const low = reader.GetDWord();
        std::uint64_t const high = reader.GetDWord();
        colour.colourId = static_cast<std::int64_t>(high << 32 | low);
        ReadStringUnicode(reader, colour.colourName);
        ReadStringUnicode(reader, paletteName);
    }
    // Checked before GetPalette, so a record cut short adds no palette name.
    if (reader.Failed())
        return false;
    colour.palette = GetPalette(paletteName);
    return true;
}

int flaPalette::Read(flaRead& reader)
{
    if (reader.GetBytesLeftInTag() <= 3)
        return 0;
    std::uint32_t const blockLength = reader.GetDWord();
    if (blockLength > reader.GetBytesLeftInTag())
        return 0;
    std::uint32_t const keyCount = reader.GetDWord();
    std::uint32_t const colourCount = reader.GetDWord();
    // Both counts come from the file: nothing is made for more entries than the bytes left can hold.
    if (std::uint64_t{keyCount} * kKeyPairBytes + std::uint64_t{colourCount} * kOffsetBytes >
        reader.GetBytesLeftInTag())
        return 0;
    // Pairs wait here because the map needs pointers to colours not yet read. When a key repeats,
    // the first usable pair wins.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(keyCount);
    for (auto& [key, index] : pairs) {
        std::uint32_t const stored = reader.GetDWord();
        key = m_isTextFormat ? KeyOfTextFormat(stored) : stored;
        index = reader.GetDWord();
    }
    std::vector<std::uint32_t> offsets(colourCount);
    for (std::uint32_t& offset : offsets)
        offset = reader.GetDWord();

    m_colours.resize(colourCount);
    std::size_t const firstRecord = reader.GetPosition();
    for (std::uint32_t record = 0; record < colourCount; ++record) {
        auto const offset = static_cast<std::uint64_t>(reader.GetPosition() - firstRecord);
        auto colour = std::make_unique<Colour>();
        if (!ReadColour(reader, *colour))
            break;
        // Records are read consecutively and offsets only choose their slots; colourCount means no
        // match. With offsets 24 and 0, the record at 0 goes to slot 1 and the one at 24 to slot
        // 0.
        std::size_t slot = offsets[record] == offset ? record : colourCount;
        for (std::size_t other = 0; slot == colourCount && other < colourCount; ++other)
            if (offsets[other] == offset)
                slot = other;
        if (slot == colourCount)
            continue;
        colour->index = static_cast<std::uint32_t>(slot);
        m_colours[slot] = std::move(colour);
    }
    // A key whose index names no colour, or a slot no record filled, maps nothing.
    for (auto const& [key, index] : pairs)
        if (index < colourCount && m_colours[index])
            m_keys.emplace(key, m_colours[index].get());
    return 0;
}
