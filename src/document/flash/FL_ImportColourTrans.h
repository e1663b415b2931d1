#pragma once

#include "document/flash/FL_LevelNamer.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <array>
#include <vector>

class CDopeSheetObj;
class CFunctionBase;
class FL_FrameDepth;
class FX_Base;
class flaMovie;

// The colour transforms of an imported movie's objects: recorded per level and frame, then replayed by one
// colour-transform effect level per level that was ever transformed, placed between the level and its parent.
class FL_ImportColourTrans
{
public:
    // The transform of one placed object in one frame: multipliers as factors, offsets as they are.
    struct ObjectTag
    {
        explicit ObjectTag(int objectDepth) : depth(objectDepth) {}
        bool IsIdentity() const;

        std::array<double, 4> multipliers{1.0, 1.0, 1.0, 1.0};
        std::array<double, 4> offsets{0.0, 0.0, 0.0, 0.0};
        // The object's place in the frame's display walk.
        int depth;
    };

    // One per imported level: the four multipliers then the four offsets, one value per frame once the level has
    // been transformed, empty before.
    struct ObjectTransform
    {
        static constexpr std::size_t kRows = 8;

        ObjectTransform() = default;
        explicit ObjectTransform(DopeSheetLevelId id) : level(id) {}
        ObjectTransform(ObjectTransform const&) = default;

        void InitValues(int frameCount);
        bool HasColourTransform() const { return !values[0].empty(); }
        void SetValues(ObjectTag const& tag, int frame, int frameCount);

        DopeSheetLevelId level = kNoLevelId;
        std::array<std::vector<double>, kRows> values;
    };

    FL_ImportColourTrans(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie,
                         unsigned int levelCount, std::vector<DopeSheetLevelId> const& levels,
                         FL_FrameDepth const& depth);
    virtual ~FL_ImportColourTrans();
    FL_ImportColourTrans(FL_ImportColourTrans const&) = delete;
    FL_ImportColourTrans& operator=(FL_ImportColourTrans const&) = delete;

    // The frame's tags that are not the identity.
    void ImportFrame(std::vector<ObjectTag> const& tags, unsigned int frame);
    void ApplyTransform(ObjectTag const& tag, int frame);
    // After the pegs are made, so that an effect level goes between a level and its peg.
    void UpdateTransform();
    void GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const;
    // The new effect level's effect, or null when none could be made.
    FX_Base* CreateLevel(ObjectTransform const& transform);

    std::vector<ObjectTransform> const& GetTransforms() const { return m_transforms; }

private:
    std::vector<DopeSheetLevelId> m_createdLevels;
    std::vector<ObjectTransform> m_transforms;
    CDopeSheetObj& m_scene;
    // Naming stays linear in the levels made.
    FL_LevelNamer m_namer;
    FL_FrameDepth const& m_depth;
    UT_String m_baseName;
    unsigned int m_levelCount;
    int m_frameCount;
};

// One key per value; a single value (a one-frame movie) becomes a constant over two keys; no value changes nothing.
void BuildFunction(CFunctionBase* function, std::vector<double> const& values);
