/*
 * Drives a whole SWF export in two passes over the scenes. The expected order is a preparation
 * call for each scene, the start call that writes the sound stream and rewinds the frame count, an
 * export call for each scene, and one final call that writes the file. Both passes run the same
 * scene loop, which composes a frame, flattens its nested levels into a list in drawing order and
 * hands it to the step chosen by a member function pointer. Preparation gathers facts about the
 * whole movie, such as the largest scale of each level and the drawings used as mattes; export
 * uses them while placing levels at rising depths through the bitmap, drawing, sound and media
 * exporters.
 */
#include "document/flash/FL_FlashExport.h"

#include "document/flash/FL_DrawingLevelExporter.h"
#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_ExportMatrix.h"
#include "document/flash/FL_ExportMedia.h"
#include "document/flash/FL_ExportSound.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour transform that changes nothing, from which the flattening of every frame starts.
constexpr float kFlashExportNeutralMultipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFlashExportNeutralOffsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// A null level, or one of another kind, fails the cast and gives false.
bool FlashExportIsClipEffect(AS_DopeSheetLevelObj const* level)
{
    auto const* effect = dynamic_cast<AS_EffectLevel const*>(level);
    return effect && dynamic_cast<FX_ClipEffect const*>(effect->GetEffect());
}

bool FlashExportIsSound(AS_DopeSheetLevelObj const* level)
{
    return level && level->GetType() == kSoundLevelType;
}

// The nested render data of a media-link entry; null when the entry's data is the list that holds it.
AS_DopeSheetRenderData const* FlashExportNestedData(AS_DopeSheetRenderData const& holder,
                                                    AS_DopeSheetRenderData::LevelInfo const& entry)
{
    // Following an entry that points back at its own list would recurse without end.
    return entry.m_renderData && entry.m_renderData != &holder ? entry.m_renderData : nullptr;
}

} // namespace

FL_FlashExport::FL_FlashExport(bool cameraMode, unsigned int frameRate, unsigned int width, unsigned int height,
                               bool sprites, bool exportPalette, unsigned int jpegQuality, bool compression,
                               GR_PaletteResolver const* palettes, VL_DrawingView const* view, UT_Progress* progress)
    : m_frameWidth(width), m_frameHeight(height),
      m_aspect(height > 0 ? static_cast<float>(static_cast<double>(width) / height) : 1.0f), m_sprites(sprites),
      m_compression(compression), m_progress(progress), m_ownRenderData(std::make_unique<AS_DopeSheetRenderData>()),
      m_palettes(palettes)
{
    // The progress and palette pointers are kept, not owned, so both must outlive the export; the
    // view is copied. A height of 0 gives the aspect 1 instead of dividing by zero.
    m_state.m_cameraMode = cameraMode;
    m_state.m_renderData = m_ownRenderData.get();
    if (m_progress)
        m_progress->SetRange(0, 100, 1);
    if (view)
        m_state.m_view = *view;
    m_sizeReporter = std::make_unique<FL_SizeReporter>(this);
    m_ownRenderData->SetPaletteList(palettes);

    m_movie = std::make_unique<flaMovie>();
    m_movie->SetAspectRatio(1.0 / m_aspect);
    m_movie->SetFrameSize(static_cast<int>(width), static_cast<int>(height));
    m_movie->SetFrameRate(static_cast<int>(std::min(frameRate, 1000u)));
    m_movie->SetPaletteData(exportPalette);
    // Set after the view is copied, so it overrides whatever ratio the caller's view had.
    m_state.m_view.SetAspectRatio(1.0);

    // The movie has to exist before the exporters, which are built on references to it, and the
    // bitmap exporter before the drawing exporter that uses it.
    m_bitmapExporter = std::make_unique<FL_ExportBitmap>(*m_movie, std::min(jpegQuality, 100u),
                                                         Get12FieldsToFlashTransformation(m_aspect), *m_sizeReporter);
    m_drawingExporter = std::make_unique<FL_ExportDrawing>(*m_movie, *m_bitmapExporter, palettes,
                                                           Get12FieldsToFlashTransformation(m_aspect), *m_sizeReporter);
    m_soundExporter = std::make_unique<FL_ExportSound>(*m_movie, *m_sizeReporter);
    m_mediaExporter = std::make_unique<FL_ExportMedia>();
    // Replaced for every pass over a scene; until then levels are placed through the drawing view.
    m_exportMatrix = std::make_unique<FL_ExportMatrix>(nullptr, nullptr, m_aspect);
}

FL_FlashExport::~FL_FlashExport() = default;

// A null exporter is accepted: drawing levels are then not placed.
void FL_FlashExport::SetDrawingExporter(std::unique_ptr<FL_DrawingLevelExporter> exporter)
{
    m_drawingExporter = std::move(exporter);
}

// The factor 0.0002 makes 5000 units one frame width, and its negative sign turns y to point down.
// The shift is half the width and half the height in the same measure: 0.5 and, at an aspect of
// 4:3, 0.375.
VS_Matrix FL_FlashExport::Get12FieldsToFlashTransformation(double aspect)
{
    VS_Matrix matrix;
    matrix.ScaleMatrix(0.0002f, -0.0002f, 1.0f);
    matrix.Translate(0.5f, static_cast<float>(0.5 / aspect), 0.0f);
    return matrix;
}

// Returns false for a text already in the list, so a problem met again at every frame is recorded
// once.
bool FL_FlashExport::AddWarning(UT_String const& text) const
{
    if (std::find(m_warnings.begin(), m_warnings.end(), text) != m_warnings.end())
        return false;
    m_warnings.push_back(text);
    return true;
}

// False means the user cancelled, which ends the scene loop. Without a progress object the answer
// is always true. A call without a step leaves the bar where it is but still lets a cancel
// through.
bool FL_FlashExport::AdvanceProgressBar(bool step)
{
    if (!m_progress)
        return true;
    if (step)
        m_progress->NextStep();
    else
        m_progress->PeekAndPump();
    return !m_progress->Cancelled();
}

// Has to be called for every scene, in movie order, before the export pass begins.
void FL_FlashExport::PrepareScene(AS_CellIterator const& iterator)
{
    m_frameStep = &FL_FlashExport::PrepareLoopEndFrame;
    m_preparing = true;
    // Media-link levels that become sprites carry their own sound; the others sound in the stream.
    m_soundExporter->CollectStreamedSounds(iterator, m_frameTotal, !m_sprites);
    InitIterator(iterator);
    if (CDopeSheetObj const* scene = iterator.GetDopeSheet())
        SceneLoop(*scene, iterator);
    // Every scene widens the range, so after the last one it spans the total the export pass will
    // step through.
    if (m_progress)
        m_progress->SetRange(0, m_frameTotal, 1);
}

// Belongs between the two passes. Resetting the total makes the export pass count from movie frame
// 0 again, so each scene lands on the frames it had during preparation.
void FL_FlashExport::BeginExport(int totalFrames)
{
    m_soundExporter->ExportAllStreams(totalFrames);
    m_frameTotal = 0;
}

void FL_FlashExport::ExportScene(AS_CellIterator const& iterator)
{
    CDopeSheetObj const* scene = iterator.GetDopeSheet();
    if (!scene)
        return;
    // Created before the loop because the frame and level items are added beneath it.
    m_sceneReportItem = m_sizeReporter->AddItem(scene->GetName(), 0);
    m_frameStep = &FL_FlashExport::ExportLoopEndFrame;
    // From here on media-link levels may become sprites; during preparation that question is
    // always answered with no.
    m_preparing = false;
    InitIterator(iterator);
    SceneLoop(*scene, iterator);
}

// Runs before every scene loop, since the camera and the composition order belong to the scene.
// Without camera mode the matrix gets neither and levels are placed through the drawing view.
void FL_FlashExport::InitIterator(AS_CellIterator const& iterator)
{
    if (m_state.m_cameraMode && iterator.GetDopeSheet())
        m_exportMatrix = std::make_unique<FL_ExportMatrix>(iterator.GetDopeSheet()->GetCurrentCamera(),
                                                           iterator.GetCompositionOrder(), m_aspect);
    else
        m_exportMatrix = std::make_unique<FL_ExportMatrix>(nullptr, nullptr, m_aspect);
}

// Takes the iterator by value, so the caller's position does not move.
void FL_FlashExport::SceneLoop(CDopeSheetObj const& scene, AS_CellIterator iterator)
{
    // A range that starts after everything the scene draws yields no frame.
    if (iterator.IsEmptySelection())
        return;
    iterator.FirstFrame();
    unsigned int index = 0;
    for (;;) {
        // The total is updated only after the loop, so total plus index is the movie frame: in a
        // second scene after one of 100 frames, index 5 is frame 105.
        int const movieFrame = static_cast<int>(m_frameTotal + index);
        // Adds only what is lacking; frames made by an earlier pass or by the sound stream are
        // used again.
        while (m_movie->GetFrameCount() <= movieFrame)
            m_movie->CreateFrames(1);
        flaFrame& frame = *m_movie->GetFrame(movieFrame);
        VS_RGBA const background = scene.GetBackgroundColor();
        frame.SetBackGroundColor(background.r, background.g, background.b, background.a);

        AS_DopeSheetRenderData& renderData = *m_state.m_renderData;
        int const sceneFrame = iterator.GetCurrentFrame();
        AS_DopeSheetCompositor compositor;
        compositor.SetIncludeSoundLevels(true);
        if (m_state.m_cameraMode)
            compositor.Compose(&renderData, iterator.GetCompositionOrder(), sceneFrame, kNoLevelId, nullptr, false,
                               false, false, true, VL_View::CameraView);
        else
            compositor.ComposeDM(&renderData, &iterator, sceneFrame);

        LevelList levels;
        AddLevels(levels, renderData, static_cast<unsigned int>(sceneFrame), false, VS_Matrix(),
                  kFlashExportNeutralMultipliers, kFlashExportNeutralOffsets);
        // A cancelled step leaves before the index is raised, so that frame is not counted in the
        // total.
        if (!(this->*m_frameStep)(iterator, levels, frame, index))
            break;
        ++index;
        // Tested after the step, so the last drawable frame is still handled.
        if (iterator.IsLastDrawableFrame() || !iterator.NextFrame())
            break;
    }
    m_frameTotal += index;
}

// Places nothing: it records what the export pass must know before its first frame.
bool FL_FlashExport::PrepareLoopEndFrame(AS_CellIterator const&, LevelList const& levels, flaFrame&, unsigned int index)
{
    m_movie->ForceBackgroundColour(static_cast<int>(m_frameTotal + index));
    for (Level const& entry : levels) {
        if (entry.m_level->GetType() != kVectorLevelType)
            continue;
        // The length of the transformed diagonal over the square root of 2 gives one number for
        // the scale: 2 for a uniform scale of 2, and about 2.24 for 3 across and 1 down, the root
        // of 10 over the root of 2.
        VS_Vector const diagonal = entry.m_info.GetMatrix().TransformFloatingVector(VS_Vector(1.0f, 1.0f, 0.0f));
        auto const scale =
            static_cast<float>(std::sqrt(double{diagonal.x} * diagonal.x + double{diagonal.y} * diagonal.y +
                                         double{diagonal.z} * diagonal.z) /
                               std::sqrt(2.0));
        // Leaves an existing entry alone, and the test below raises it when needed, so each level
        // ends with the largest scale it has in any prepared frame.
        auto const [known, added] = m_levelScales.try_emplace(entry.m_level, scale);
        if (!added && known->second < scale)
            known->second = scale;
        auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(entry.m_level);
        AS_DopeSheetDrawingObj const* drawing =
            level ? level->GetDrawing(static_cast<unsigned int>(entry.m_info.GetFrame())) : nullptr;
        auto const* vector = drawing ? dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj()) : nullptr;
        // Keyed by the drawing and not by the frame: a drawing that serves as a matte anywhere is
        // treated as one wherever it is placed, even on earlier frames. That is why a pass of its
        // own is needed.
        if (vector && entry.m_info.GetMaskCount() > 0)
            m_matteDrawings[vector] = true;
    }
    // No step here, because the bar's range is only known once the scenes have been prepared.
    return AdvanceProgressBar(false);
}

bool FL_FlashExport::ExportLoopEndFrame(AS_CellIterator const& iterator, LevelList const& levels, flaFrame& frame,
                                        unsigned int index)
{
    // Starts just above the frame's lowest depth and is raised by the rendering as levels take
    // their places.
    int depth = frame.GetMinDepth() + 1;
    RenderLevels(frame, static_cast<unsigned int>(iterator.GetCurrentFrame()), levels, depth, m_sceneReportItem);
    if (!AdvanceProgressBar(true))
        return false;
    UT_String const name = UT_FormatMessage(UT_LoadString("IDS_FL_FRAME_REPORT", "FL_Strings"), index + 1);
    frame.SetSizeReportItem(static_cast<std::int32_t>(m_sizeReporter->AddItem(name, m_sceneReportItem)));
    return true;
}

// Flattens the composed tree depth first, so the list keeps the drawing order. Matrices and colour
// transforms are multiplied down on the way, and each listed level carries its complete placement.
void FL_FlashExport::AddLevels(LevelList& levels, AS_DopeSheetRenderData const& renderData, unsigned int frame,
                               bool clipMode, VS_Matrix const& matrix, float const* multipliers, float const* offsets)
{
    bool first = true;
    for (AS_DopeSheetRenderData::LevelInfo const& entry : renderData.GetRenderingList()) {
        AS_DopeSheetLevelObj* const level = entry.m_level;
        if (!level)
            continue;
        bool const wasFirst = first;
        first = false;
        if (level->GetType() == kEffectLevelType) {
            AS_DopeSheetRenderData const* nested = FlashExportNestedData(renderData, entry);
            if (!nested)
                continue;
            // An effect is not listed itself; its content takes its place with the transform the
            // effect received. Only a clip effect switches on the clip rules for the list below
            // it.
            bool const clip = FlashExportIsClipEffect(level);
            std::size_t const groupStart = levels.size();
            AddLevels(levels, *nested, frame, clip, matrix, multipliers, offsets);
            // The matte masks what its effect holds, whatever each of those levels places in the end.
            if (clip && levels.size() > groupStart && levels[groupStart].m_info.GetMaskCount() > 0)
                levels[groupStart].m_groupEnd = levels.size();
            continue;
        }
        // Under the clip rules only the first entry may belong to a clip group; later entries that
        // carry one are left out.
        if (clipMode && entry.m_clipGroup != 0 && !wasFirst)
            continue;

        // The entry's own transform applies first, then the one from above. An add of 0.2 and a
        // factor of 0.5 under a factor of 0.5 and an offset of 0.1 give the add 0.2 × 0.5 + 0.1 =
        // 0.2 and the factor 0.25. Fresh arrays are needed because the siblings still use the
        // incoming ones.
        float entryOffsets[4];
        float entryMultipliers[4];
        for (int channel = 0; channel < 4; ++channel) {
            entryOffsets[channel] = entry.m_colorAdd[channel] * multipliers[channel] + offsets[channel];
            entryMultipliers[channel] = entry.m_colorMult[channel] * multipliers[channel];
        }
        VS_Matrix const entryMatrix = entry.m_matrix * matrix;

        if (level->GetType() == kMediaLinkLevelType) {
            // Counted in the preparation pass only. No media is a sprite then, so the walk goes on
            // into its content and media links nested there are counted as well.
            if (m_preparing && m_sprites)
                m_mediaExporter->AddToSeenMediaLinkLevels(dynamic_cast<AS_MediaLinkLevelObj const*>(level), frame);
            // A media that does not become a sprite is merged into this list, with the entry's
            // matrix and colours passed down to its levels.
            if (!ShouldBeExportedAsSprite(*level, frame)) {
                WarnIfMediaCannotBeLoaded(*level, frame);
                if (AS_DopeSheetRenderData const* nested = FlashExportNestedData(renderData, entry))
                    AddLevels(levels, *nested, frame, true, entryMatrix, entryMultipliers, entryOffsets);
                continue;
            }
        }

        // Palettes and the frame number come from the entry's own data when it has some. The frame
        // kept in the info can therefore differ from the scene frame passed along beside it.
        AS_DopeSheetRenderData const* holder = entry.m_renderData ? entry.m_renderData : &renderData;
        int maskCount = 0;
        if (entry.m_clipGroup == 1) {
            // Only a vector level can be a matte. Another kind is dropped, and restoring the flag
            // lets the next entry count as the first.
            if (level->GetType() != kVectorLevelType) {
                first = wasFirst;
                continue;
            }
            maskCount = ComputeNumberOfElementsToMask(*holder, frame, clipMode);
        }
        levels.push_back({level,
                          FL_Info(entryOffsets, entryMultipliers, entryMatrix, holder->GetPaletteList(),
                                  holder->GetFrame(), maskCount),
                          0});
    }
}

// Follows nested data much as the flattening does. Sounds count nothing, a media sprite counts one
// and merged media counts its content, so two drawings, a sound and a sprite outside clip groups
// give 3. The result marks a level as a matte; the clip depth itself is settled during rendering.
int FL_FlashExport::ComputeNumberOfElementsToMask(AS_DopeSheetRenderData const& renderData, unsigned int frame,
                                                  bool clipMode) const
{
    int count = 0;
    bool first = true;
    for (AS_DopeSheetRenderData::LevelInfo const& entry : renderData.GetRenderingList()) {
        AS_DopeSheetLevelObj const* const level = entry.m_level;
        bool const wasFirst = first;
        first = false;
        if (!level)
            continue;
        AS_DopeSheetRenderData const* nested = FlashExportNestedData(renderData, entry);
        if (level->GetType() == kEffectLevelType) {
            if (nested)
                count += ComputeNumberOfElementsToMask(*nested, frame, FlashExportIsClipEffect(level));
        } else if (clipMode && entry.m_clipGroup != 0 && !wasFirst) {
            count += FlashExportIsSound(level) ? 0 : 1;
        } else if (level->GetType() == kMediaLinkLevelType && !ShouldBeExportedAsSprite(*level, frame)) {
            count += nested ? ComputeNumberOfElementsToMask(*nested, frame, true) : 0;
        } else {
            count += FlashExportIsSound(level) ? 0 : 1;
        }
    }
    return count;
}

// Asked both while flattening and while rendering. The answers must agree, or a listed media level
// would be passed over at its turn.
bool FL_FlashExport::ShouldBeExportedAsSprite(AS_DopeSheetLevelObj const& level, unsigned int frame) const
{
    if (m_preparing || !m_sprites)
        return false;
    return m_mediaExporter->CanBeExportedAsSprite(dynamic_cast<AS_MediaLinkLevelObj const*>(&level), frame);
}

void FL_FlashExport::WarnIfMediaCannotBeLoaded(AS_DopeSheetLevelObj const& level, unsigned int frame) const
{
    // Silent during preparation and when sprites are off, as media is merged by choice then and
    // not because it failed to load.
    if (m_preparing || !m_sprites)
        return;
    auto const* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj const*>(&level);
    AS_MediaObj const* media = m_mediaExporter->MediaThatCannotBeLoaded(mediaLevel, frame);
    if (media)
        AddWarning(UT_FormatMessage(UT_LoadString("IDS_FL_MEDIA_NOT_LOADED", "FL_Strings"), media->GetName()));
}

void FL_FlashExport::RenderLevels(flaFrame& frame, unsigned int sceneFrame, LevelList const& levels, int& depth,
                                  std::uint32_t parentItem)
{
    RenderLevelRange(frame, sceneFrame, levels, 0, levels.size(), depth, parentItem);
}

// Handles the half-open range from begin to end and calls itself for the content of a matte, so
// mattes can be nested. The depth is shared by reference and never goes back.
void FL_FlashExport::RenderLevelRange(flaFrame& frame, unsigned int sceneFrame, LevelList const& levels,
                                      std::size_t begin, std::size_t end, int& depth, std::uint32_t parentItem)
{
    for (std::size_t index = begin; index < end; ++index) {
        Level const& entry = levels[index];
        AS_DopeSheetLevelObj& level = *entry.m_level;
        switch (level.GetType()) {
        case kVectorLevelType: {
            auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(&level);
            // Remembered now because exporting the drawing can raise the depth, and the matte is
            // looked up by this value afterwards.
            int const matteDepth = depth;
            bool const placed =
                drawingLevel && ExportDrawingLevel(frame, entry.m_info, sceneFrame, *drawingLevel, depth, parentItem);
            // A group end of 0, the value entries start with, also stops here: the level is then
            // an ordinary drawing.
            if (entry.m_info.GetMaskCount() <= 0 || entry.m_groupEnd <= index)
                break;
            std::size_t const groupEnd = std::min(entry.m_groupEnd, end);
            // The content comes first because only then is the last used depth known: a matte at 5
            // with levels at 6 and 7 leaves the next depth at 8 and gets the clip depth 7. Without
            // a placed matte the whole group is skipped, since nothing would mask it.
            if (placed) {
                RenderLevelRange(frame, sceneFrame, levels, index + 1, groupEnd, depth, parentItem);
                // Counted beforehand, the group could reach past what it placed or fall short of it.
                if (flaCharacterInfo* matte = frame.GetCharacterByDepth(matteDepth))
                    matte->SetClipDepth(std::max(matteDepth, depth - 1));
            }
            // One less than the end, because the loop adds one before the next entry.
            index = groupEnd - 1;
            break;
        }
        case kBitmapLevelType:
            if (auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(&level))
                ExportBitmapLevel(frame, entry.m_info, sceneFrame, *drawingLevel, depth, parentItem);
            // Raised even when nothing was placed, so that the levels above keep their depths on
            // frames where this one has no drawing.
            ++depth;
            break;
        case kPegLevelType:
        case kCameraLevelType:
            // Pegs and cameras draw nothing but still use up a depth.
            ++depth;
            break;
        case kMediaLinkLevelType:
            if (ShouldBeExportedAsSprite(level, sceneFrame)) {
                if (auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(&level))
                    ExportMediaLevelAsSprite(frame, entry.m_info, sceneFrame, *mediaLevel, depth, parentItem);
                ++depth;
            }
            break;
        case kSoundLevelType:
            // Sound levels take no depth.
            if (auto* soundLevel = dynamic_cast<AS_SoundLevel*>(&level))
                ExportSoundLevel(frame, entry.m_info, *soundLevel, parentItem);
            break;
        default:
            break;
        }
    }
}

// An empty result means the level cannot be placed at this frame, and callers then leave it out.
// Camera mode also needs the bounds of everything composed for the frame; otherwise the current
// view decides.
std::optional<flaMatrix> FL_FlashExport::PlacementMatrix(FL_Info const& info, unsigned int sceneFrame) const
{
    if (!m_exportMatrix)
        return std::nullopt;
    if (m_state.m_cameraMode && m_state.m_renderData) {
        SP_Cube bounds;
        m_state.m_renderData->GetBoundingCube(bounds);
        return m_exportMatrix->BuildMatrix(info.GetMatrix(), sceneFrame, bounds);
    }
    return m_exportMatrix->BuildMatrix(info.GetMatrix(), m_state.m_view);
}

// The drawing is chosen by the info's frame, which for merged media is the media's own, while the
// placement uses the scene frame. Returns what the exporter reports as placed, 0 when there is no
// drawing, exporter or placement.
int FL_FlashExport::ExportDrawingLevel(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame,
                                       AS_DrawingLevelObj& level, int& depth, std::uint32_t parentItem)
{
    AS_DopeSheetDrawingObj const* drawing = level.GetDrawing(static_cast<unsigned int>(info.GetFrame()));
    if (!drawing || !m_drawingExporter)
        return 0;
    std::optional<flaMatrix> const placement = PlacementMatrix(info, sceneFrame);
    if (!placement)
        return 0;
    std::uint32_t const reportItem = GetLevelCostCode(level, parentItem);
    auto const* vector = dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj());
    bool const matte = vector && m_matteDrawings.count(vector) != 0;
    auto const scale = m_levelScales.find(&level);
    // The exporter is shared by all levels, while a media can bring its own palettes. They are set
    // for this one call and the former ones put back after it.
    GR_PaletteResolver const* const saved = m_drawingExporter->GetPalettes();
    m_drawingExporter->SetPalettes(info.GetPalettes());
    // The scale is the largest found in preparation, or 0 for a level that was not seen there.
    int const placed = m_drawingExporter->ExportLevel(
        frame, depth, static_cast<unsigned int>(info.GetFrame()), *placement, level, reportItem,
        info.GetFlaColorTransform(), info.GetMaskCount(), scale == m_levelScales.end() ? 0.0f : scale->second, matte);
    m_drawingExporter->SetPalettes(saved);
    return placed;
}

// Takes the depth by value, as the caller raises it whether or not a bitmap is placed.
void FL_FlashExport::ExportBitmapLevel(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame,
                                       AS_DrawingLevelObj& level, int depth, std::uint32_t parentItem)
{
    if (!level.GetDrawing(static_cast<unsigned int>(info.GetFrame())))
        return;
    std::optional<flaMatrix> const placement = PlacementMatrix(info, sceneFrame);
    if (!placement)
        return;
    std::uint32_t const reportItem = GetLevelCostCode(level, parentItem);
    m_bitmapExporter->ExportLevel(frame, static_cast<unsigned int>(info.GetFrame()), *placement, level, reportItem,
                                  depth, info.GetFlaColorTransform(), info.GetMaskCount());
}

void FL_FlashExport::ExportSoundLevel(flaFrame& frame, FL_Info const& info, AS_SoundLevel& level,
                                      std::uint32_t parentItem)
{
    // A streamed level already heard in the stream must not be started a second time, and one
    // match among its buffers is enough. A streamed level that was not collected, such as one
    // inside a media sprite, goes on and is exported like any other sound.
    if (level.IsStreamed()) {
        std::vector<MMX_SoundBuffer*> buffers;
        level.GetBuffers(buffers);
        if (buffers.empty() || std::any_of(buffers.begin(), buffers.end(), [this](MMX_SoundBuffer* buffer) {
                return m_soundExporter->AlreadyExportAsStream(buffer);
            }))
            return;
    }
    m_soundExporter->ExportLevel(frame, static_cast<unsigned int>(info.GetFrame()), &level,
                                 GetLevelCostCode(level, parentItem));
}

void FL_FlashExport::ExportMediaLevelAsSprite(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame,
                                              AS_MediaLinkLevelObj& level, int depth, std::uint32_t parentItem)
{
    // Without a media sequence at this frame there is nothing to show, so no report item is made
    // either.
    if (!level.GetMediaSequenceUnderSeq(static_cast<int>(sceneFrame), 1))
        return;
    std::optional<flaMatrix> const placement = PlacementMatrix(info, sceneFrame);
    if (!placement)
        return;
    std::uint32_t const reportItem = GetLevelCostCode(level, parentItem);
    // Passes the engine itself, because the media's frames are rendered by it into the sprite.
    m_mediaExporter->ExportLevelAsSprite(*this, frame, sceneFrame, info, depth, level, reportItem, *placement);
}

// One item per level for the whole movie. Looking up a new level inserts 0, which stands for "not
// made yet", and the parent given on the first call stays its parent.
std::uint32_t FL_FlashExport::GetLevelCostCode(AS_DopeSheetLevelObj const& level, std::uint32_t parentItem)
{
    std::uint32_t& item = m_levelReportItems[&level];
    if (item == 0)
        item = m_sizeReporter->AddItem(level.GetLevelName(), parentItem);
    return item;
}

// Exchanges camera mode, view and render data in one go. Calling it again with the same object
// restores the former state, so calls belong in pairs.
void FL_FlashExport::SwapCompositionState(CompositionState& state)
{
    std::swap(m_state, state);
}

bool FL_FlashExport::EndExport(PL_FileSpec const& file)
{
    if (!m_movie)
        return false;
    flaDump writer(static_cast<std::int32_t>(m_frameWidth), m_sizeReporter.get());
    // The header follows the dump, because the total size is known only once everything has been
    // written.
    bool const written = m_movie->DumpMovieToFile(file, writer, m_compression);
    if (written) {
        m_writeError.clear();
        m_sizeReporter->AddHeader(
            UT_FormatMessage(UT_LoadString("IDS_FL_REPORT_DUMP", "FL_Strings"), UT_String(file.GetUTF8Path().c_str()),
                             m_sizeReporter->GetTotalSize() / 8, m_frameWidth, m_frameHeight, m_movie->GetFrameRate()));
    } else {
        m_writeError = writer.GetWriteError();
    }
    // Released after success and failure alike, so a second call returns false. The exporters
    // refer to this movie, so no scene may be prepared or exported afterwards.
    m_movie.reset();
    return written;
}
