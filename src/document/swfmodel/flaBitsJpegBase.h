#pragma once

#include "document/swfmodel/flaBitsBase.h"

#include <cstdint>
#include <vector>

class flaDump;
class flaRead;

// A JPEG bitmap character. It keeps its tag body (after the id) as it is in the file, and hands the decoder the
// JPEG bytes (and alpha bytes) in one form whatever the tag: InitJpegData.
class flaBitsJpegBase : public flaBitsBase
{
public:
    // What the decoder gets. A bitmap whose body cannot hold its JPEG data gives none (size 0): the importer takes
    // it as undecodable.
    struct JPEGData
    {
        std::int32_t jpegSize = 0;
        // True when the JPEG bytes are a buffer made for the receiver (held in `buffer`) rather than the tag's own.
        bool owned = false;
        std::uint8_t const* jpeg = nullptr;
        std::uint8_t const* alpha = nullptr;
        std::int32_t alphaSize = 0;
        std::vector<std::uint8_t> buffer;
    };

    flaBitsJpegBase() = default;
    explicit flaBitsJpegBase(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    virtual ~flaBitsJpegBase();
    flaBitsJpegBase(flaBitsJpegBase const&) = delete;
    flaBitsJpegBase& operator=(flaBitsJpegBase const&) = delete;

    virtual void DumpInFile(flaDump& writer) const = 0;
    virtual void InitJpegData(JPEGData& data) const = 0;

    // The id, then the rest of the tag as the body. Answers true.
    bool ReadFromFile(flaRead& reader);
    // The tag (long form) of the tag word, the id and the body, charged to the bitmap's item.
    void DumpInFileBase(flaDump& writer, std::uint16_t tagWord) const;

    std::int32_t GetDataLength() const { return static_cast<std::int32_t>(m_data.size()); }
    std::vector<std::uint8_t> const& GetData() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};
