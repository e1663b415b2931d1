/*
 * Writes media that is shown more than once as one shared sprite, placed again for each showing. A
 * counting pass over levels and frames fills m_seenMedia first, because the sprite decision reads
 * those counts and would answer no for media not yet counted twice. During export, the first
 * placement of a media builds its sprite by composing and rendering the media's frames through the
 * engine, and later placements take the sprite from m_sprites. Load results are remembered per
 * media, so the decision, the failure query and the export agree.
 */
#include "document/flash/FL_ExportMedia.h"

#include "document/flash/FL_DrawingLevelExporter.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_Info.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaSprite.h"
#include "graphics/color/CM_PaletteList.h"

#include <algorithm>
#include <memory>

// Counts runs, not frames: a frame adds to the count only when the level's sequence differs from
// the one a frame earlier. If one sequence shows a media on frames 0 to 9 and another shows it
// from frame 10, frame 0 stores 1, frames 1 to 9 change nothing and frame 10 makes it 2. Call it
// once per level and frame, since repeating a run's first frame would count that run again.
void FL_ExportMedia::AddToSeenMediaLinkLevels(AS_MediaLinkLevelObj const* level, unsigned int frame)
{
    AS_MediaSequence const* const sequence =
        level ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame), 1) : nullptr;
    // A null level also ends here, which is why the level is used below without another test.
    if (!sequence || !sequence->GetMediaObj())
        return;
    AS_MediaSequence const* const previous =
        frame > 0 ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame) - 1, 1) : nullptr;
    auto const [seen, first] = m_seenMedia.try_emplace(sequence->GetMediaObj(), 1);
    if (!first && sequence != previous)
        ++seen->second;
}

int FL_ExportMedia::GetSeenRuns(AS_MediaObj const* media) const
{
    auto const seen = m_seenMedia.find(media);
    return seen == m_seenMedia.end() ? 0 : seen->second;
}

// The count is tested before IsLoadable, so media shown only once is not loaded just to answer
// this.
bool FL_ExportMedia::CanBeExportedAsSprite(AS_MediaLinkLevelObj const* level, unsigned int frame) const
{
    AS_MediaSequence const* const sequence =
        level ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame), 1) : nullptr;
    AS_MediaObj const* const media = sequence ? sequence->GetMediaObj() : nullptr;
    return media && GetSeenRuns(media) > 1 && IsLoadable(*media);
}

// A failure is remembered as well as a success, so Load is tried once per media and the answer
// stays the same for the life of this object.
bool FL_ExportMedia::IsLoadable(AS_MediaObj const& media) const
{
    auto const known = m_loadable.find(&media);
    if (known != m_loadable.end())
        return known->second;
    bool const loadable = media.Load() && media.GetPaletteList();
    m_loadable.emplace(&media, loadable);
    return loadable;
}

void FL_ExportMedia::PlaceSpriteInFrame(flaSprite* sprite, flaFrame& frame, int depth, int frameIndex,
                                        flaMatrix const& matrix, AS_MediaSequence const& sequence, FL_Info const& info)
{
    flaCharacterInfo placement(sprite, depth, matrix, sequence.ConvertLevelIndexToLinkIndex(frameIndex));
    placement.SetColorTransform(info.GetFlaColorTransform());
    frame.PlaceNewCharacterInFrame(placement);
}

// The counterpart of CanBeExportedAsSprite: for media with two or more runs, exactly one of them
// gives a positive answer. Media with a single run gets null here even if it could not be loaded.
AS_MediaObj const* FL_ExportMedia::MediaThatCannotBeLoaded(AS_MediaLinkLevelObj const* level, unsigned int frame) const
{
    AS_MediaSequence const* const sequence =
        level ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame), 1) : nullptr;
    AS_MediaObj const* const media = sequence ? sequence->GetMediaObj() : nullptr;
    return media && GetSeenRuns(media) > 1 && !IsLoadable(*media) ? media : nullptr;
}

void FL_ExportMedia::ExportLevelAsSprite(FL_FlashExport& engine, flaFrame& frame, unsigned int frameIndex,
                                         FL_Info const& info, int depth, AS_MediaLinkLevelObj& level,
                                         std::uint32_t costCode, flaMatrix const& matrix)
{
    AS_MediaSequence const* const sequence = level.GetMediaSequenceUnderSeq(static_cast<int>(frameIndex), 1);
    AS_MediaObj const* const media = sequence ? sequence->GetMediaObj() : nullptr;
    // A media without content has no sprite, and a sprite that does not exist is never placed.
    if (!media || !IsLoadable(*media) || !engine.GetMovie())
        return;
    // A new map entry starts as null, which means not built yet. The run that gets here first
    // gives the sprite its report name and parent cost code.
    flaSprite*& sprite = m_sprites[media];
    if (!sprite)
        sprite = BuildSprite(engine, *media, sequence->GetName(), costCode);
    // The sprite is shared between runs, so what differs per run (matrix, depth, colour transform
    // and link index) goes on the placement.
    PlaceSpriteInFrame(sprite, frame, depth, static_cast<int>(frameIndex), matrix, *sequence, info);
}

flaSprite* FL_ExportMedia::BuildSprite(FL_FlashExport& engine, AS_MediaObj const& media, UT_String const& name,
                                       std::uint32_t costCode)
{
    FL_SizeReporter& reporter = *engine.GetSizeReporter();
    flaMovie& movie = *engine.GetMovie();
    GR_PaletteResolver const* const palettes = media.GetPaletteList();
    FL_DrawingLevelExporter* const drawings = engine.GetDrawingExporter();
    GR_PaletteResolver const* const savedPalettes = drawings ? drawings->GetPalettes() : nullptr;
    if (drawings)
        drawings->SetPalettes(palettes);
    // Inside the sprite, levels stand in the media's own field: no camera, no scene bounds, a square view.
    FL_FlashExport::CompositionState state;
    state.m_view.SetAspectRatio(1.0);
    // The swap leaves the engine's previous state in the local variable, and the second swap below
    // puts it back. An early return added between the two would leave the engine with the sprite's
    // view and palettes.
    engine.SwapCompositionState(state);

    std::uint32_t const code = reporter.AddItem(name, costCode);
    auto built = std::make_unique<flaSprite>(movie.GetNewCharacterId(), &movie);
    built->SetSizeReportItem(static_cast<std::int32_t>(code));
    reporter.SetCostCodeOverride(code);
    // A negative length is taken as 0 and gives a sprite without frames.
    int const length = std::max(media.GetLength(), 0);
    built->CreateFrames(length);
    // Identity colour: the level's own transform is set on the placement, so applying it here too
    // would apply it twice and tie the shared sprite to one run.
    float const multipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float const offsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int index = 0; index < length; ++index) {
        flaFrame& spriteFrame = *built->GetFrame(index);
        spriteFrame.SetSizeReportItem(static_cast<std::int32_t>(code));
        AS_DopeSheetRenderData renderData;
        AS_CellIterator iterator;
        // Without an iterator the render data stays as constructed, and the frame still goes
        // through the same steps below.
        if (media.GetCellIterator(iterator)) {
            renderData.SetPaletteList(palettes);
            AS_DopeSheetCompositor compositor;
            compositor.SetIncludeSoundLevels(true);
            compositor.Compose(&renderData, iterator.GetCompositionOrder(), index, kNoLevelId, nullptr, false, false,
                               false, false, VL_View::CameraView);
            compositor.FlattenAndClipMediaList(&renderData);
        }
        FL_FlashExport::LevelList levels;
        engine.AddLevels(levels, renderData, static_cast<unsigned int>(index), false, VS_Matrix(), multipliers,
                         offsets);
        // A SWF sprite has its own display list, so depths inside it start at 1 whatever depth the
        // sprite itself is placed at.
        int depth = 1;
        engine.RenderLevels(spriteFrame, static_cast<unsigned int>(index), levels, depth, code);
    }
    reporter.ClearCostCodeOverride();
    engine.SwapCompositionState(state);
    if (drawings)
        drawings->SetPalettes(savedPalettes);

    // The pointer is taken before the move, which leaves the unique_ptr empty.
    flaSprite* const sprite = built.get();
    movie.AddNewCharacter(std::move(built));
    return sprite;
}
