/*
 * Carries the colour transforms of imported objects over to effect levels in the scene.
 * ImportFrame sorts the tags of one frame into per-level rows of values, using the levels that the
 * frame depth assigned. Once the frames are in, UpdateTransform creates one effect level for each
 * level that has values, places it above that level in the hierarchy and writes the rows into its
 * functions.
 */
#include "document/flash/FL_ImportColourTrans.h"

#include "document/flash/FL_FrameDepth.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/FX_Factory.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <memory>

bool FL_ImportColourTrans::ObjectTag::IsIdentity() const
{
    // The comparison is exact: a multiplier of 0.999 still counts as a transform.
    return std::all_of(multipliers.begin(), multipliers.end(), [](double m) { return m == 1.0; }) &&
           std::all_of(offsets.begin(), offsets.end(), [](double o) { return o == 0.0; });
}

void FL_ImportColourTrans::ObjectTransform::InitValues(int frameCount)
{
    auto const frames = static_cast<std::size_t>(std::max(frameCount, 0));
    // Rows 0 to 3 are multipliers and the rest offsets, so a frame that gets no tag keeps its
    // colours unchanged.
    for (std::size_t row = 0; row < kRows; ++row)
        values[row].assign(frames, row < 4 ? 1.0 : 0.0);
}

void FL_ImportColourTrans::ObjectTransform::SetValues(ObjectTag const& tag, int frame, int frameCount)
{
    // The rows are filled only when a level gets its first tag; UpdateTransform makes no effect
    // for levels without values.
    if (!HasColourTransform())
        InitValues(frameCount);
    if (frame < 0 || static_cast<std::size_t>(frame) >= values[0].size())
        return;
    auto const at = static_cast<std::size_t>(frame);
    for (std::size_t channel = 0; channel < 4; ++channel) {
        values[channel][at] = tag.multipliers[channel];
        values[channel + 4][at] = tag.offsets[channel];
    }
}

FL_ImportColourTrans::FL_ImportColourTrans(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie,
                                           unsigned int levelCount, std::vector<DopeSheetLevelId> const& levels,
                                           FL_FrameDepth const& depth)
    : m_scene(scene), m_namer(scene), m_depth(depth), m_baseName(baseName), m_levelCount(levelCount),
      m_frameCount(std::max(movie.GetFrameCount(), 0))
{
    m_transforms.reserve(std::max<std::size_t>(levelCount, levels.size()));
    // One entry per level in the order of the list, so that the index from FindLevelIndex also
    // fits m_transforms.
    for (DopeSheetLevelId id : levels)
        m_transforms.emplace_back(id);
}

FL_ImportColourTrans::~FL_ImportColourTrans() = default;

void FL_ImportColourTrans::ImportFrame(std::vector<ObjectTag> const& tags, unsigned int frame)
{
    for (ObjectTag const& tag : tags)
        ApplyTransform(tag, static_cast<int>(frame));
}

void FL_ImportColourTrans::ApplyTransform(ObjectTag const& tag, int frame)
{
    if (tag.IsIdentity())
        return;
    // The answer is for the frame last given to PrepareFrameDepth, so that must be the frame being
    // imported. An object without a level gives -1 and its transform is dropped.
    int const level = m_depth.FindLevelIndex(static_cast<unsigned int>(tag.depth));
    if (level < 0 || static_cast<std::size_t>(level) >= m_transforms.size())
        return;
    m_transforms[static_cast<std::size_t>(level)].SetValues(tag, frame, m_frameCount);
}

void FL_ImportColourTrans::UpdateTransform()
{
    for (ObjectTransform const& transform : m_transforms) {
        if (!transform.HasColourTransform())
            continue;
        auto* const effect = dynamic_cast<FX_ColorTransform*>(CreateLevel(transform));
        if (!effect)
            continue;
        // The row number is cast straight to the enum, so the order used in SetValues, with the
        // offset of channel c in row c + 4, has to agree with FX_ColorTransform::Row.
        for (std::size_t row = 0; row < ObjectTransform::kRows; ++row)
            BuildFunction(effect->GetFunction(static_cast<FX_ColorTransform::Row>(row)), transform.values[row]);
    }
}

FX_Base* FL_ImportColourTrans::CreateLevel(ObjectTransform const& transform)
{
    std::unique_ptr<FX_Base> effect(FX_Factory::BuildEffect(FX_Factory::kColorTransform));
    if (!effect)
        return nullptr;
    effect->SetAllFunctionDuration(m_frameCount);
    // Every effect level gets a name of its own: two levels of one name would be told apart by nothing.
    UT_String const name = m_namer.Unique(UT_LoadString(UT_String("IDS_FL_LEVEL_PREFIX"), "FL_Strings"));
    DopeSheetLevelId const id = m_scene.GetNextLevelId();
    // The level receives the effect through release below, so this pointer is kept only for
    // filling in the functions and does not own it.
    FX_Base* const made = effect.get();
    AS_EffectLevel* const level = AS_EffectLevel::BuildLevel(name, id, effect.release());
    level->SetFunctionDuration(m_frameCount);
    level->SetRange(m_frameCount);
    m_scene.AddLevel(level);
    // Recorded before the early returns below, so the level is reported even when it could not be
    // placed in the hierarchy.
    m_createdLevels.push_back(id);

    AS_SPCompositionOrder* const order = m_scene.GetSPCompositionOrder();
    if (!order)
        return made;
    int const effectIndex = order->GetIdxFromLevelId(id);
    if (effectIndex < 0)
        return made;
    order->SetSceneVisible(effectIndex, true);
    order->SetCollapsed(effectIndex, false);
    // The old parent must be read before the first ChangeParent, which puts the level under the
    // effect. With parent P and level L, the result is P, then the effect, then L.
    int const parentIndex = order->GetParentIdxOfLevel(transform.level);
    DopeSheetLevelId const parent = parentIndex >= 0 ? order->GetLevelId(parentIndex) : kNoLevelId;
    // Ids are held and the indices looked up again for each call, so a move that renumbers the
    // order does no harm.
    order->ChangeParent(order->GetIdxFromLevelId(transform.level), order->GetIdxFromLevelId(id));
    if (parent != kNoLevelId)
        order->ChangeParent(order->GetIdxFromLevelId(id), order->GetIdxFromLevelId(parent));
    return made;
}

void FL_ImportColourTrans::GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const
{
    levels.insert(levels.end(), m_createdLevels.begin(), m_createdLevels.end());
}

void BuildFunction(CFunctionBase* function, std::vector<double> const& values)
{
    if (!function || values.empty())
        return;
    // One value has no second key to run to, so it becomes a flat line from 0 to 1 at that value.
    if (values.size() == 1) {
        CInterpolation constant(0, values.front(), 1, values.front());
        function->MakeCopy(&constant, true);
        return;
    }
    std::vector<double> keys(values);
    function->MakeCopyFromValues(keys, 0, static_cast<int>(keys.size()), true);
}
