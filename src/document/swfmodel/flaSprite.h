#pragma once

#include "document/swfmodel/flaCharacter.h"
#include "document/swfmodel/flaMovie.h"

class flaRead;

// A DefineSprite character: a movie inside the movie, with frames and a display list of its own, placed and
// animated like any character. The characters and sounds its frames name belong to the enclosing movie, which also
// gets its reports.
class flaSprite : public flaCharacter, public flaMovie
{
public:
    // An empty sprite for export; the caller makes and fills its frames and adds it to the parent.
    flaSprite(std::int32_t id, flaMovie* parent);
    // Reads the rest of a DefineSprite tag (after the id) within the tag's bounds; a body without End stops at the
    // tag's end, keeping what was read.
    flaSprite(std::int32_t id, flaMovie* parent, flaRead& reader);
    ~flaSprite() override;

    bool IsSprite() const override { return true; }
    // Every placement of every frame takes the matrix after its own.
    void SetTransformation(flaMatrix const& matrix) override;
    void DumpCharacterInFile(flaDump& writer) const override;

    int GetSpriteFrameCount() const override { return GetFrameCount(); }
    flaFrame const* GetSpriteFrame(int index) const override { return GetFrame(index); }
    void AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level) override
    {
        flaMovie::AssociateCharacterMatrices(matrices, level);
    }

    flaCharacter* GetCharacter(int id) const override { return m_parent->GetCharacter(id); }
    flaSound* GetSound(int id) const override { return m_parent->GetSound(id); }
    flaUnsupported& GetUnsupported() override { return m_parent->GetUnsupported(); }
    bool IsUnconvertedCharacter(int id) const override { return m_parent->IsUnconvertedCharacter(id); }
    int PreProsessStaticCharacters() override { return 0; }
    flaMovie& GetRootMovie() override { return m_parent->GetRootMovie(); }

    // The frame count the tag gave.
    int GetDeclaredFrameCount() const { return m_frameCount; }

private:
    void ParseTags(flaRead& reader);
    void DumpSpriteInFile(flaDump& writer) const;

    int m_frameCount = 0;
    flaMovie* m_parent;
};
