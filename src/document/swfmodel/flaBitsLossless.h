#pragma once

#include "document/swfmodel/flaBitsBase.h"

#include <cstdint>
#include <vector>

class flaDump;
class flaRead;

// DefineBitsLossless: a bitmap kept as stored (the zlib-compressed colour table and pixels), never decoded here.
// Format 3 is colour-mapped and has a colour table of `colour count` entries.
class flaBitsLossless : public flaBitsBase
{
public:
    static constexpr std::uint16_t kTagWord = 0x053F;
    static constexpr std::uint8_t kColourMapped = 3;

    flaBitsLossless() = default;
    virtual ~flaBitsLossless();
    flaBitsLossless(flaBitsLossless const&) = delete;
    flaBitsLossless& operator=(flaBitsLossless const&) = delete;

    // The id, format, width and height; for format 3 the colour count (its byte + 1); the rest as the data.
    bool ReadFromFile(flaRead& reader);
    void DumpInFile(flaDump& writer) const;

    std::uint8_t GetFormat() const { return m_format; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    std::int32_t GetColourCount() const { return m_colourCount; }
    std::vector<std::uint8_t> const& GetData() const { return m_data; }
    void Set(std::uint8_t format, std::int32_t width, std::int32_t height, std::int32_t colourCount,
             std::vector<std::uint8_t> data);

protected:
    virtual std::uint16_t TagWord() const { return kTagWord; }

private:
    std::uint8_t m_format = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_colourCount = 0;
    std::vector<std::uint8_t> m_data;
};
