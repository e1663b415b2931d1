#pragma once

#include "document/scene/AS_LevelIds.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class FL_DrawingCharacterType;
class flaFrame;
class flaMovie;

// The objects of a frame that the import places on levels.
class FL_FrameDepthObjects
{
public:
    // One object: the id of its character and its place, the number of steps the frame's display walk took before
    // reaching it.
    struct ObjectDepthTag
    {
        std::uint32_t characterId = 0;
        std::int32_t place = 0;
    };

    virtual ~FL_FrameDepthObjects();
    virtual void ListObjects(std::vector<ObjectDepthTag>& tags, flaFrame const& frame) const = 0;
    virtual unsigned int ObjectCount(flaFrame const& frame) const = 0;
};

// The objects whose characters become drawings.
class FL_FrameDepthDrawing : public FL_FrameDepthObjects
{
public:
    explicit FL_FrameDepthDrawing(FL_DrawingCharacterType const* characters) : m_characters(characters) {}

    void ListObjects(std::vector<ObjectDepthTag>& tags, flaFrame const& frame) const override;
    unsigned int ObjectCount(flaFrame const& frame) const override;

private:
    FL_DrawingCharacterType const* m_characters;
};

// Sorts the tags by place and gives the characters in that order, bottom to top.
void BuildFrameDepth(std::vector<unsigned int>& order, flaFrame const& frame,
                     std::vector<FL_FrameDepthObjects::ObjectDepthTag>& tags);
// The orders of the frames that show exactly `count` objects, in movie order.
void ListFrames(std::vector<std::vector<unsigned int>>& frames, flaMovie const& movie, unsigned int count,
                FL_FrameDepthObjects const* objects);
// The most typical order: a candidate scores, for each of its positions, how many candidates hold its character
// there (itself included); the first with the highest score wins. Unchanged when there is no candidate.
void FindMasterFrame(std::vector<unsigned int>& master, std::vector<std::vector<unsigned int>> const& frames);

// Which level each object of the current frame goes to. Objects stack bottom to top on the levels; when a frame
// shows fewer objects than there are levels, an object moves up towards the position its character has in the
// master order, as far as the spare levels allow.
class FL_FrameDepth
{
public:
    explicit FL_FrameDepth(std::vector<DopeSheetLevelId> const& levels) : m_levels(&levels) {}

    void BuildMasterDepth(flaMovie const& movie, FL_FrameDepthObjects const* objects);
    void PrepareFrameDepth(flaFrame const& frame, FL_FrameDepthObjects const* objects);

    // The level of the object at the place in the current frame; kNoLevelId when the frame has no object there or
    // the object found no level (a frame with more objects than levels).
    DopeSheetLevelId const& FindDepthLevel(unsigned int place) const;
    // Its index in the level list; −1 when it has none.
    int FindLevelIndex(unsigned int place) const;
    // kNoLevelId past the list.
    DopeSheetLevelId const& GetLevel(unsigned int index) const;

    std::vector<unsigned int> const& GetMasterOrder() const { return m_master; }

private:
    std::vector<unsigned int> m_master;
    std::map<std::uint32_t, unsigned int> m_currentMap; // place → level index
    std::vector<DopeSheetLevelId> const* m_levels;
    // Each character's first position in the master order.
    std::unordered_map<unsigned int, unsigned int> m_masterPosition;
};
