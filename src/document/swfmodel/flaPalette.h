#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class flaDump;
class flaRead;

// The application's palette colours carried in a movie's private tag: a table from the colour keys the shapes use
// to colour records with the colour's name, its palette's name and its 64-bit colour id, so that an imported movie
// gives its shapes back their palette colours.
//
// Blocks are written as "PAL1"; blocks tagged "PALT" (keys in another layout, 8-bit texts, ids from a text) are read
// too. Counts and offsets come from the file: they are checked against the bytes left before anything is made, and
// keys whose colour index names no colour map nothing.
class flaPalette
{
public:
    // A palette's name.
    using Palette = UT_String;

    struct ColourInfo
    {
        UT_String colourName;
        Palette const* palette = nullptr;
        std::int64_t colourId = 0;
        std::uint32_t index = 0; // the colour's position in the colour vector

        UT_String GetPaletteName() const { return palette ? *palette : UT_String(); }
    };

    // One "PAL1" colour record.
    struct Colour : ColourInfo
    {
        // The id in 8 bytes, least significant first; the colour and palette names as 0-ended 16-bit texts.
        void Dump(flaDump& writer) const;
    };

    // The block tags as big-endian 32-bit values.
    static constexpr std::uint32_t kBlockPAL1 = 0x50414C31;
    static constexpr std::uint32_t kBlockPALT = 0x50414C54;

    flaPalette() = default;
    // A "PALT" block tag makes a palette of the text format.
    explicit flaPalette(std::uint32_t blockTag) : m_isTextFormat(blockTag == kBlockPALT) {}
    flaPalette(flaPalette const&) = delete;
    flaPalette& operator=(flaPalette const&) = delete;

    // One block body, after its block tag; what is left unread or refused leaves the palette as far as it got.
    int Read(flaRead& reader);
    // One "PAL1" block.
    void Dump(flaDump& writer) const;

    // Export: maps the key to the colour of that id, adding the colour (and its palette name) when it is new. A key
    // already mapped stays as it is.
    void AddColourIndex(std::uint32_t key, std::int64_t id, UT_String const& colourName, UT_String const& paletteName);
    bool IsColourPresent(std::uint32_t key) const { return m_keys.contains(key); }
    // The colour of a key, or null.
    Colour const* GetColourInformation(std::uint32_t key) const;
    // The palette name, added at the end when missing.
    Palette const* GetPalette(UT_String const& name);

    bool IsTextFormat() const { return m_isTextFormat; }
    std::size_t GetKeyCount() const { return m_keys.size(); }
    // Slots stay null where a read record matched no offset.
    std::size_t GetColourCount() const { return m_colours.size(); }
    Colour const* GetColour(std::size_t index) const { return m_colours[index].get(); }
    std::size_t GetPaletteCount() const { return m_palettes.size(); }

    // Low 16 bits from a, bit 16 for a line colour, bits 17 to 31 from b.
    static std::uint32_t CreateFlashKey(int a, int b, bool line);

private:
    // Reads one record in the block's format; false when the reader ran out.
    bool ReadColour(flaRead& reader, Colour& colour);

    std::map<std::uint32_t, Colour const*> m_keys;
    std::vector<std::unique_ptr<Colour>> m_colours;
    std::vector<std::unique_ptr<Palette>> m_palettes;
    bool m_isTextFormat = false;
};

// The colour id of a "PALT" id text: byte i of the text is combined by exclusive-or into byte i mod 8 of eight zero
// bytes, which then form the id, the first most significant.
std::int64_t SecretNameToId(std::string const& text);
