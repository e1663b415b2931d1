#pragma once

#include "document/swfmodel/flaCharacter.h"
#include "document/swfmodel/flaCharacterMatrices.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"

#include <memory>
#include <vector>

// Characters for the tests of placements and frames: one that counts how often its definition is written, and a
// sprite with frames of its own (what a sprite read from a movie provides).
namespace SwfTest {

class CountingCharacter : public flaCharacter
{
public:
    explicit CountingCharacter(std::int32_t id) : flaCharacter(id) {}
    void SetTransformation(flaMatrix const& matrix) override { transformation = matrix; }
    // A DefineShape tag holding only the id.
    void DumpCharacterInFile(flaDump& writer) const override
    {
        ++definitions;
        writer.DataU16(static_cast<std::uint16_t>(2 << 6 | 2));
        writer.DataU16(static_cast<std::uint16_t>(GetId()));
    }
    mutable int definitions = 0;
    flaMatrix transformation;
};

class FramesSprite : public flaCharacter
{
public:
    FramesSprite(std::int32_t id, int frames) : flaCharacter(id)
    {
        for (int frame = 0; frame < frames; ++frame)
            m_frames.push_back(std::make_unique<flaFrame>());
    }
    bool IsSprite() const override { return true; }
    void SetTransformation(flaMatrix const& matrix) override
    {
        for (auto& frame : m_frames)
            frame->TransformAllPlaceObjects(matrix);
    }
    // A DefineSprite of one empty frame.
    void DumpCharacterInFile(flaDump& writer) const override
    {
        std::int32_t const length = writer.BeginLongTag(39);
        writer.DataU16(static_cast<std::uint16_t>(GetId()));
        writer.DataU16(1);
        writer.DataU16(1 << 6);
        writer.DataU16(0);
        writer.FixLength32(length);
    }
    int GetSpriteFrameCount() const override { return static_cast<int>(m_frames.size()); }
    flaFrame const* GetSpriteFrame(int index) const override
    {
        return m_frames.at(static_cast<std::size_t>(index)).get();
    }
    void AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level) override
    {
        for (auto& frame : m_frames)
            frame->AssociateCharacterMatrices(matrices, level);
    }
    flaFrame& Frame(int index) { return *m_frames.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<flaFrame>> m_frames;
};

} // namespace SwfTest
