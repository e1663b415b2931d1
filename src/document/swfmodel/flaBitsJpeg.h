#pragma once

#include "document/swfmodel/flaBitsJpegBase.h"

class flaMovie;

// DefineBits: JPEG data that needs the movie's shared JPEG tables.
class flaBitsJpeg : public flaBitsJpegBase
{
public:
    static constexpr std::uint16_t kTagWord = 0x01BF;

    explicit flaBitsJpeg(flaMovie const* movie) : m_movie(movie) {}
    flaBitsJpeg(flaMovie const* movie, std::vector<std::uint8_t> data)
        : flaBitsJpegBase(std::move(data)), m_movie(movie)
    {
    }

    void DumpInFile(flaDump& writer) const override { DumpInFileBase(writer, kTagWord); }
    // The movie's tables (without their end marker) and the data without its start marker, in a new buffer.
    void InitJpegData(JPEGData& data) const override;

private:
    flaMovie const* m_movie;
};
