#pragma once

#include <cstdint>

class flaCharacterMatrices;
class flaDump;
class flaFrame;
class flaMatrix;

// Every definition of a movie (shape, text, font, sprite): an id, the size-report item its bytes are charged to, and
// whether its definition has been written. A character is written once, where it is first placed.
class flaCharacter
{
public:
    flaCharacter() = default;
    explicit flaCharacter(std::int32_t id) : m_id(id) {}
    virtual ~flaCharacter();
    flaCharacter(flaCharacter const&) = delete;
    flaCharacter& operator=(flaCharacter const&) = delete;

    virtual bool IsSprite() const { return false; }
    // The transformation a character's content takes once (shapes bake it into their geometry).
    virtual void SetTransformation(flaMatrix const& matrix) = 0;
    // The definition tag.
    virtual void DumpCharacterInFile(flaDump& writer) const = 0;

    // A sprite's own frames, which the iterator, the sound walk and the matrix gathering descend into; a character
    // that is no sprite has none.
    virtual int GetSpriteFrameCount() const { return 0; }
    virtual flaFrame const* GetSpriteFrame(int) const { return nullptr; }
    // A sprite adds the placements of its own frames, one level deeper.
    virtual void AssociateCharacterMatrices(flaCharacterMatrices&, int) {}

    // Writes the definition unless it has been written, charging its bytes to the character's item.
    void DumpInFile(flaDump& writer);
    bool IsWritten() const { return m_written; }

    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::int32_t GetSizeReportItem() const { return m_sizeReportItem; }
    void SetSizeReportItem(std::int32_t item) { m_sizeReportItem = item; }

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeReportItem = 0;
    bool m_written = false;
};
