#pragma once

#include "document/flash/FL_Info.h"
#include "document/swfmodel/flaMatrix.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VL_View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class AS_DopeSheetRenderData;
class AS_DrawingLevelObj;
class AS_MediaLinkLevelObj;
class AS_SoundLevel;
class CDopeSheetObj;
class FL_DrawingLevelExporter;
class FL_ExportBitmap;
class FL_ExportMatrix;
class FL_ExportMedia;
class FL_ExportSound;
class FL_SizeReporter;
class GR_PaletteResolver;
class GR_VectorDrawingObj;
class PL_FileSpec;
class UT_Progress;
class flaFrame;
class flaMovie;

// Turns scenes of the project into one SWF movie. Two passes walk the same scenes: the preparation pass creates
// every movie frame and learns what the export pass must know beforehand (how large each vector level is ever
// shown, which drawings serve as clip mattes, how often each media is shown); the export pass composes each frame,
// flattens it into a list of levels in drawing order and hands every level to its exporter. EndExport writes the
// file.
class FL_FlashExport
{
public:
    // One level of a composed frame, in drawing order. For a clip matte, groupEnd is the index one past the last
    // level of its clip group in the frame's list; 0 for every other level.
    struct Level
    {
        AS_DopeSheetLevelObj* m_level;
        FL_Info m_info;
        std::size_t m_groupEnd = 0;
    };
    using LevelList = std::vector<Level>;

    // How frames are composed; the media exporter swaps it while it builds a sprite from a media's own scene.
    struct CompositionState
    {
        bool m_cameraMode = false;
        AS_DopeSheetRenderData* m_renderData = nullptr;
        VL_DrawingView m_view;
    };

    // cameraMode: through the scene camera (scene planning) rather than the drawing view. sprites: media shown in
    // more than one run become sprites. exportPalette: the movie carries the palettes of its colours. view: the
    // drawing view of exports without camera (null: a default one). progress may be null.
    FL_FlashExport(bool cameraMode, unsigned int frameRate, unsigned int width, unsigned int height, bool sprites,
                   bool exportPalette, unsigned int jpegQuality, bool compression, GR_PaletteResolver const* palettes,
                   VL_DrawingView const* view, UT_Progress* progress);
    FL_FlashExport(FL_FlashExport const&) = delete;
    FL_FlashExport& operator=(FL_FlashExport const&) = delete;
    ~FL_FlashExport();

    // The exporter of vector levels: the shape exporter unless replaced; null makes vector levels (and so clip
    // groups) place nothing.
    void SetDrawingExporter(std::unique_ptr<FL_DrawingLevelExporter> exporter);

    // The preparation pass over the scene the iterator walks.
    void PrepareScene(AS_CellIterator const& iterator);
    // Between the passes: the streamed sound goes into the first totalFrames frames, and the export pass starts
    // again at movie frame 0.
    void BeginExport(int totalFrames);
    // The export pass over the scene the iterator walks.
    void ExportScene(AS_CellIterator const& iterator);
    // Writes the movie to the file (replacing it only once the new one is complete) and deletes the movie. On
    // success the size report gets its header line; on failure false, the reason in GetWriteError, the old file
    // left as it was.
    bool EndExport(PL_FileSpec const& file);
    UT_String const& GetWriteError() const { return m_writeError; }

    std::vector<UT_String> const& GetWarnings() const { return m_warnings; }
    // Appends the text unless an equal one is already listed; whether it appended.
    bool AddWarning(UT_String const& text) const;
    FL_SizeReporter* GetSizeReporter() const { return m_sizeReporter.get(); }
    // Whether the file was written compressed (after EndExport); before, whether it is to be.
    bool GetCompression() const { return m_compression; }
    // The movie being built; null after EndExport.
    flaMovie* GetMovie() const { return m_movie.get(); }
    // Model units to the normalised coordinates shapes are written in.
    static VS_Matrix Get12FieldsToFlashTransformation(double aspect);

    // Pumps events (step false) or advances the progress by one step; false once the user cancelled.
    bool AdvanceProgressBar(bool step);

    // Appends the levels of one render list in drawing order, recursing into effects and into media-link levels
    // that are not sprites. clipMode: the list is a clip effect's.
    void AddLevels(LevelList& levels, AS_DopeSheetRenderData const& renderData, unsigned int frame, bool clipMode,
                   VS_Matrix const& matrix, float const* multipliers, float const* offsets);
    // Places the levels into the frame from the depth on; the depth ends past the last depth used.
    void RenderLevels(flaFrame& frame, unsigned int sceneFrame, LevelList const& levels, int& depth,
                      std::uint32_t parentItem);
    // The depth slots a clip matte's group takes, the matte's own included.
    int ComputeNumberOfElementsToMask(AS_DopeSheetRenderData const& renderData, unsigned int frame,
                                      bool clipMode) const;

    void SwapCompositionState(CompositionState& state);
    FL_DrawingLevelExporter* GetDrawingExporter() const { return m_drawingExporter.get(); }
    // The level's size-report item, made under the parent the first time the level is written.
    std::uint32_t GetLevelCostCode(AS_DopeSheetLevelObj const& level, std::uint32_t parentItem);

private:
    using FrameStep = bool (FL_FlashExport::*)(AS_CellIterator const&, LevelList const&, flaFrame&, unsigned int);

    void InitIterator(AS_CellIterator const& iterator);
    void SceneLoop(CDopeSheetObj const& scene, AS_CellIterator iterator);
    bool PrepareLoopEndFrame(AS_CellIterator const& iterator, LevelList const& levels, flaFrame& frame,
                             unsigned int index);
    bool ExportLoopEndFrame(AS_CellIterator const& iterator, LevelList const& levels, flaFrame& frame,
                            unsigned int index);
    void RenderLevelRange(flaFrame& frame, unsigned int sceneFrame, LevelList const& levels, std::size_t begin,
                          std::size_t end, int& depth, std::uint32_t parentItem);
    bool ShouldBeExportedAsSprite(AS_DopeSheetLevelObj const& level, unsigned int frame) const;
    // Warns once, by name, about a media that is shown in several runs but cannot be loaded.
    void WarnIfMediaCannotBeLoaded(AS_DopeSheetLevelObj const& level, unsigned int frame) const;
    std::optional<flaMatrix> PlacementMatrix(FL_Info const& info, unsigned int sceneFrame) const;
    int ExportDrawingLevel(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame, AS_DrawingLevelObj& level,
                           int& depth, std::uint32_t parentItem);
    void ExportBitmapLevel(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame, AS_DrawingLevelObj& level,
                           int depth, std::uint32_t parentItem);
    void ExportSoundLevel(flaFrame& frame, FL_Info const& info, AS_SoundLevel& level, std::uint32_t parentItem);
    void ExportMediaLevelAsSprite(flaFrame& frame, FL_Info const& info, unsigned int sceneFrame,
                                  AS_MediaLinkLevelObj& level, int depth, std::uint32_t parentItem);

    FrameStep m_frameStep = nullptr;
    bool m_preparing = false;
    std::unique_ptr<FL_SizeReporter> m_sizeReporter;
    mutable std::vector<UT_String> m_warnings;
    std::map<AS_DopeSheetLevelObj const*, std::uint32_t> m_levelReportItems;
    std::map<AS_DopeSheetLevelObj const*, float> m_levelScales;
    std::map<GR_VectorDrawingObj const*, bool> m_matteDrawings;
    std::unique_ptr<flaMovie> m_movie;
    unsigned int m_frameWidth;
    unsigned int m_frameHeight;
    float m_aspect;
    bool m_sprites;
    bool m_compression;
    std::uint32_t m_sceneReportItem = 0;
    UT_Progress* m_progress;
    std::unique_ptr<AS_DopeSheetRenderData> m_ownRenderData;
    CompositionState m_state;
    unsigned int m_frameTotal = 0;
    GR_PaletteResolver const* m_palettes;
    std::unique_ptr<FL_ExportBitmap> m_bitmapExporter;
    std::unique_ptr<FL_DrawingLevelExporter> m_drawingExporter;
    std::unique_ptr<FL_ExportSound> m_soundExporter;
    std::unique_ptr<FL_ExportMedia> m_mediaExporter;
    std::unique_ptr<FL_ExportMatrix> m_exportMatrix;
    UT_String m_writeError;
};
