#pragma once

#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaRGBA.h"
#include "document/swfmodel/flaSoundInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class flaAction;
class flaCharacterMatrices;
class flaDump;

// One frame of a movie or sprite as a whole picture: the placements on stage by depth, the background colour, the
// event sounds that start on it and the streamed-sound block that plays during it. Frames are stored whole; the
// writer derives the display-list changes from the previous frame.
class flaFrame
{
public:
    using Placements = std::map<std::int32_t, flaCharacterInfo>;

    // The placements of a frame in depth order, for flaCharacterInfoIterator.
    struct IterPair
    {
        Placements::const_iterator begin;
        Placements::const_iterator end;
    };

    // A walk of the sounds of a frame and of the sprites placed on it stops after this many sounds.
    static constexpr std::size_t kMaxSoundEvents = 1000000;

    // The arguments (a frame width and an aspect ratio) are not used.
    explicit flaFrame(int = 0, double = 0) {}
    flaFrame(flaFrame const&) = delete;
    flaFrame& operator=(flaFrame const&) = delete;

    void SetBackGroundColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    {
        m_background = flaRGBA(red, green, blue, alpha);
    }
    flaRGBA const& GetBackGroundColor() const { return m_background; }

    // Stores a copy under its depth; a depth already taken keeps its placement.
    void PlaceNewCharacterInFrame(flaCharacterInfo const& placement);
    flaCharacterInfo* GetCharacterByDepth(std::int32_t depth);
    flaCharacterInfo const* GetCharacterByDepth(std::int32_t depth) const;
    // The depth must be taken.
    flaMatrix const& GetMatrixByDepth(std::int32_t depth) const { return m_placements.at(depth).GetMatrix(); }
    flaColorXForm const& GetColorXFormByDepth(std::int32_t depth) const
    {
        return m_placements.at(depth).GetColorTransform();
    }
    // False when the depth is free.
    bool ReplaceMatrixInFrame(flaMatrix const& matrix, std::int32_t depth);
    bool PlaceColorXFormAtDepth(flaColorXForm const& transform, std::int32_t depth);
    // The first placement in depth order whose character has the id, or null.
    flaCharacterInfo const* GetCharacterById(std::int32_t id) const;
    // 0 for an empty frame.
    std::int32_t GetMinDepth() const;
    // 1 for an empty frame.
    std::int32_t GetMaxDepth() const;
    std::size_t GetCharacterCount() const { return m_placements.size(); }
    IterPair CharacterBeginIter() const { return {m_placements.begin(), m_placements.end()}; }
    Placements& GetPlacements() { return m_placements; }
    Placements const& GetPlacements() const { return m_placements; }

    void PlaceSoundInFrame(flaSoundInfo const& sound) { m_sounds.push_back(sound); }
    std::size_t GetSoundCount() const { return m_sounds.size(); }
    flaSoundInfo const& GetSound(std::size_t index) const { return m_sounds[index]; }
    void PlaceStreamedSoundInFrame(std::unique_ptr<flaBuffer> block) { m_streamedSound = std::move(block); }
    flaBuffer const* GetStreamedSound() const { return m_streamedSound.get(); }
    // This frame's sounds, then those of the current frame of every sprite placed on it (frames shown modulo the
    // sprite's frame count), nesting included down to flaCharacterMatrices::kMaxLevel; at most kMaxSoundEvents.
    void GetAllSoundEvent(std::vector<flaSoundInfo const*>& sounds) const;

    // Every placement's character with a pointer to the placement's matrix, at the level.
    void AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level);
    // Every placement's matrix becomes (its matrix) × (the given one), the given one applied second.
    void TransformAllPlaceObjects(flaMatrix const& matrix);
    // Whether some leaf of the frame, or a placement enclosing it, has a colour transform.
    bool FrameContainsColorXForm() const;

    std::int32_t GetSizeReportItem() const { return m_sizeReportItem; }
    void SetSizeReportItem(std::int32_t item) { m_sizeReportItem = item; }

    // The definitions of the placed characters not written yet, in depth order.
    void DumpAllCharactersInFile(flaDump& writer) const;
    // The display-list changes against the previous frame (none for the first), the background when asked and
    // changed, the sprites' actions, and ShowFrame.
    void DumpFrameInFile(flaDump& writer, flaFrame const* previous, bool writeBackground) const;

    // The pieces of the writer.
    void DumpMatrixCharacterInFrame(flaDump& writer, flaCharacterInfo const& placement, bool move,
                                    bool forceColorTransform) const;
    void RemoveOneCharacter(flaDump& writer, std::int32_t depth) const;
    void DumpBGColourInFile(flaDump& writer) const;
    void SetSpriteFrame(flaCharacterInfo const& placement, flaCharacterInfo const* previous, flaAction& actions) const;
    void BuiltAndDumpDoAction(flaAction& actions, std::int32_t frameIndex, std::string const& name) const;

private:
    Placements m_placements;
    std::unique_ptr<flaBuffer> m_streamedSound;
    std::vector<flaSoundInfo> m_sounds;
    flaRGBA m_background{255, 255, 255, 255};
    std::int32_t m_sizeReportItem = 0;
};
