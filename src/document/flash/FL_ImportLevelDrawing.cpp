/*
 * Spreads the objects of a movie's frames over a stack of drawing levels in the scene and passes
 * their movement and colour to two helper importers. The constructor looks through the whole movie
 * first, since the fullest frame fixes how many levels are made. ImportFrame then handles one
 * frame at a time. Its steps meet through m_depth, which turns an object's place in the display
 * walk into a level, and through the cells, which tell the later steps whether a drawing was set.
 * UpdatePegs comes before UpdateColourTransforms, because effect levels go between a level and its
 * peg.
 */
#include "document/flash/FL_ImportLevelDrawing.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/flash/FL_ImportColourTrans.h"
#include "document/flash/FL_ImportPeg.h"
#include "document/flash/FL_ValueCompactor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <algorithm>

// The key is the character's address, so two characters with equal outlines count as different
// ones.
DopeSheetDrawingId FL_GeometryToDrawing::Find(flaCharacterBase const* character) const
{
    auto const found = m_drawings.find(character);
    return found == m_drawings.end() ? DopeSheetDrawingId(-1) : found->second;
}

// A movie with no object to import, or a scene that refuses the main level, leaves m_peg and
// m_colour null, and the methods that use them test for that.
FL_ImportLevelDrawing::FL_ImportLevelDrawing(CDopeSheetObj& scene, UT_String const& name, flaMovie const& movie,
                                             FL_FlashImportPalette& palette, VS_Matrix const& matrix)
    : m_scene(scene), m_characters(movie, palette, matrix), m_depth(m_levels), m_movie(&movie)
{
    m_needed = GetMaxDrawings(movie);
    if (m_needed == 0)
        return;
    CreateMainLevel(name, static_cast<unsigned int>(movie.GetFrameCount()));
    if (m_levels.empty())
        return;
    // m_needed is at least 1 here, so the unsigned subtraction cannot wrap. A fullest frame of
    // five objects asks for the main level plus four clones.
    CreateClonedLevels(m_needed - 1);
    FL_FrameDepthDrawing const objects(&m_characters);
    // Comes after the cloning, when m_levels has its final contents; the two importers below are
    // given the same list and the same depths.
    m_depth.BuildMasterDepth(movie, &objects);
    m_peg = std::make_unique<FL_ImportPeg>(scene, name, movie, m_levels, m_depth);
    m_colour = std::make_unique<FL_ImportColourTrans>(scene, name, movie, m_needed, m_levels, m_depth);
}

FL_ImportLevelDrawing::~FL_ImportLevelDrawing() = default;

void FL_ImportLevelDrawing::CreateMainLevel(UT_String const& name, unsigned int frames)
{
    std::vector<DopeSheetLevelId> ids;
    std::vector<AS_CommonLevelId> commonIds;
    DC_CreateLevel(&m_scene, 1, m_scene.UniqLevelName(name), kVectorLevelType, static_cast<int>(frames), ids,
                   commonIds);
    if (ids.size() == 1)
        m_levels.push_back(ids.front());
}

void FL_ImportLevelDrawing::CreateClonedLevels(unsigned int count)
{
    if (m_levels.empty())
        return;
    DopeSheetLevelId const first = m_levels.front();
    for (unsigned int n = 0; n < count; ++n) {
        DopeSheetLevelId clone = kNoLevelId;
        if (DC_CloneLevel(&m_scene, first, clone, true))
            m_levels.push_back(clone);
    }
}

unsigned int FL_ImportLevelDrawing::GetFrameDrawingCount(flaFrame const& frame) const
{
    unsigned int count = 0;
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next())
        count += m_characters.Takes(walk) ? 1 : 0;
    return count;
}

unsigned int FL_ImportLevelDrawing::GetMaxDrawings(flaMovie const& movie) const
{
    unsigned int most = 0;
    for (int index = 0; index < movie.GetFrameCount(); ++index)
        most = std::max(most, GetFrameDrawingCount(*movie.GetFrame(index)));
    return most;
}

void FL_ImportLevelDrawing::ImportFrame(flaFrame const& frame, unsigned int index, unsigned int count,
                                        FL_ValueCompactor& compactor, VS_Matrix const& matrix,
                                        FL_GeometryToDrawing& shapes)
{
    if (m_levels.empty())
        return;
    FL_FrameDepthDrawing const objects(&m_characters);
    // Has to come first: the steps below look up levels by place, and a place has a meaning only
    // within one frame.
    m_depth.PrepareFrameDepth(frame, &objects);
    // Runs before the peg and colour steps because both skip an object whose cell shows no
    // drawing.
    ImportDrawing(frame, index, shapes);
    ImportPeg(frame, index, compactor, matrix);
    ImportColourTransform(frame, index, count, compactor);
}

// A character already in shapes just has its known drawing exposed again. Otherwise its geometry
// is converted, added to the object's level and remembered for later objects and frames.
void FL_ImportLevelDrawing::ImportDrawing(flaFrame const& frame, unsigned int index, FL_GeometryToDrawing& shapes)
{
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next()) {
        flaCharacter* const character = walk->GetCharacter();
        if (!m_characters.Takes(walk))
            continue;
        // A position in the walk, which also passes objects that are not taken, so it must go
        // through m_depth and cannot index m_levels.
        auto const place = static_cast<unsigned int>(walk.GetStepCount());
        // An object beyond the levels the scene gave has nowhere to go.
        if (m_depth.FindDepthLevel(place) == kNoLevelId)
            continue;
        auto* const shape = dynamic_cast<flaGeometry*>(character);
        auto* const text = dynamic_cast<flaTextGeometry*>(character);
        // Both kinds are brought to their common base, whose address is the key in shapes; a
        // character of neither kind gives null and is skipped.
        auto const* const base = static_cast<flaCharacterBase const*>(shape ? static_cast<flaCharacterBase*>(shape)
                                                                            : static_cast<flaCharacterBase*>(text));
        if (!base)
            continue;
        DopeSheetDrawingId const known = shapes.Find(base);
        if (known != -1) {
            RepeatDrawing(place, known, index);
            continue;
        }
        GR_VectorDrawingObj* drawing = nullptr;
        if (shape) {
            // The bloated form is needed just for the conversion and is torn down straight after
            // it, whether or not a drawing came out.
            shape->BuildBloated();
            drawing = m_characters.CreateDrawing(*shape, character);
            shape->DestroyBloated();
        } else {
            text->BuildBloated(*m_movie);
            drawing = m_characters.CreateDrawing(*text->getDrawing(), character);
            text->DestroyBloated();
        }
        if (!drawing)
            continue;
        // A failed add returns -1 and is not remembered, so the next object with this character
        // tries again.
        DopeSheetDrawingId const id = AddDrawing(place, drawing, index);
        if (id != -1)
            shapes.Add(base, id);
    }
}

// Takes ownership of the drawing at once, so both early returns delete it. The new entry receives
// it through release() after the last check that can fail.
DopeSheetDrawingId FL_ImportLevelDrawing::AddDrawing(unsigned int place, GR_DrawingObj* drawing, unsigned int index)
{
    std::unique_ptr<GR_DrawingObj> owned(drawing);
    auto* const level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(m_depth.FindDepthLevel(place)));
    if (!level)
        return -1;
    AS_DopeSheetDrawingObj* const entry = level->CreateDopeSheetDrawingObj(level->GetNextDrawingName());
    if (!entry)
        return -1;
    level->CreateCells(static_cast<int>(index), true, 1);
    level->SetCellDrawingId(entry->GetDrawingId(), index, 1);
    entry->SetDrawingObj(owned.release());
    return entry->GetDrawingId();
}

// The level may differ from the one the drawing was first added to; the id still fits because the
// clones share the main level's drawings.
void FL_ImportLevelDrawing::RepeatDrawing(unsigned int place, DopeSheetDrawingId const& drawing, unsigned int index)
{
    if (auto* const level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(m_depth.FindDepthLevel(place))))
        level->SetCellDrawingId(drawing, index);
}

bool FL_ImportLevelDrawing::ShowsDrawing(unsigned int place, unsigned int index) const
{
    auto const* const level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(m_depth.FindDepthLevel(place)));
    return level && level->GetDrawing(index) != nullptr;
}

// Collects one matrix per visible object, combined along the walk and then adapted to the
// character by PlaceOnPaper. The list is passed on even when it is empty.
void FL_ImportLevelDrawing::ImportPeg(flaFrame const& frame, unsigned int index, FL_ValueCompactor& compactor,
                                      VS_Matrix const& matrix)
{
    if (!m_peg)
        return;
    std::vector<FL_ImportPeg::ObjectTag> tags;
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next()) {
        auto const place = static_cast<unsigned int>(walk.GetStepCount());
        if (!m_characters.Takes(walk) || !ShowsDrawing(place, index))
            continue;
        flaCharacterInfoIterator::Holder<flaMatrix> combined;
        walk.GetMatrix(combined);
        tags.push_back({m_characters.PlaceOnPaper(walk->GetCharacter(), combined.Get()), static_cast<int>(place)});
    }
    m_peg->ImportFrame(tags, index, compactor, matrix);
}

void FL_ImportLevelDrawing::ImportColourTransform(flaFrame const& frame, unsigned int index, unsigned int,
                                                  FL_ValueCompactor&)
{
    if (!m_colour)
        return;
    std::vector<FL_ImportColourTrans::ObjectTag> tags;
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next()) {
        auto const place = static_cast<unsigned int>(walk.GetStepCount());
        if (!m_characters.Takes(walk) || !ShowsDrawing(place, index))
            continue;
        flaCharacterInfoIterator::Holder<flaColorXForm> combined;
        walk.GetColorTransform(combined);
        flaColorXForm const& transform = combined.Get();
        if (!transform.HasMultiply() && !transform.HasAdd())
            continue;
        FL_ImportColourTrans::ObjectTag tag(static_cast<int>(place));
        for (std::size_t channel = 0; channel < 4; ++channel) {
            // 256 stands for a factor of one, so a stored 128 becomes 0.5, while an offset of -20
            // stays -20. A half the transform lacks keeps the tag's defaults, 1 and 0.
            if (transform.HasMultiply())
                tag.multipliers[channel] = static_cast<double>(transform.GetMultiply()[channel]) / 256.0;
            if (transform.HasAdd())
                tag.offsets[channel] = static_cast<double>(transform.GetAdd()[channel]);
        }
        // A transform can carry multipliers that are all 256, which changes nothing, so having one
        // is not enough to earn a tag.
        if (!tag.IsIdentity())
            tags.push_back(tag);
    }
    m_colour->ImportFrame(tags, index);
}

// Without a peg importer nothing can move, which counts as success; UpdateColourTransforms answers
// false in the same situation.
bool FL_ImportLevelDrawing::UpdatePegs()
{
    return m_peg ? m_peg->UpdatePegs() : true;
}

// True tells that the importer existed and ran, not that an effect level was made.
bool FL_ImportLevelDrawing::UpdateColourTransforms()
{
    if (!m_colour)
        return false;
    m_colour->UpdateTransform();
    return true;
}

// Appends to the list, keeping what the caller already has in it.
void FL_ImportLevelDrawing::GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const
{
    levels.insert(levels.end(), m_levels.begin(), m_levels.end());
    if (m_peg)
        m_peg->GetCreatedLevels(levels);
    if (m_colour)
        m_colour->GetCreatedLevels(levels);
}
