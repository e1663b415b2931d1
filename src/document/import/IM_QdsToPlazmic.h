#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class AS_DopeSheetLevelObj;
class CGraphicOps;
class CDopeSheetObj;
class DB_SaveFile;
class GR_Contour;
class GR_QDTriangulation;
class GR_VectorDrawingObj;
class SPO_SettingsMgr;
class UT_Progress;
class VS_Matrix;
struct VS_RGBA;

// Writes one scene as an animated SVG document: every vector drawing the scene shows is written once per track as a
// group of filled triangles and polylines on a 1/32 pixel grid, and SMIL animations move each group to its place
// frame by frame and switch it visible and hidden. Driven like the other exporters: PrepareScene, BeginExport,
// ExportScene, EndExport.
//
// The document goes to a temporary file beside the target, renamed over it only by a successful EndExport: a
// failed write or a cancel leaves no file, and GetError() says why.
class IM_QdsToPlazmic
{
public:
    // One drawing under one linear transformation into output pixels.
    struct Symbol
    {
        GR_Matrix2x3 m_matrix;
        AS_DopeSheetLevelObj* m_level = nullptr;
        int m_sceneId = -1;
        int m_levelId = -1;
        int m_drawingId = -1;
        // The images of (0, 5000) and (5000, 0) under the matrix, rounded: what tells transformations apart.
        GR_Point2d m_reference[2];
        // Owned by the entry of the symbol set; null when the cell holds no vector drawing.
        GR_VectorDrawingObj* m_drawing = nullptr;

        bool operator<(Symbol const& other) const;
        bool operator==(Symbol const& other) const { return !(*this < other) && !(other < *this); }
    };

    struct SymbolInstance
    {
        Symbol m_symbol;
        double m_x = 0.0;
        double m_y = 0.0;
        int m_written = 0;
    };

    struct Composition
    {
        int m_frame = 0;
        std::vector<SymbolInstance> m_instances;
    };

    IM_QdsToPlazmic(UT_Progress* progress, int width, int height);
    virtual ~IM_QdsToPlazmic();
    IM_QdsToPlazmic(IM_QdsToPlazmic const&) = delete;
    IM_QdsToPlazmic& operator=(IM_QdsToPlazmic const&) = delete;

    // Sets the progress range: one step per vector level and frame, one more where it exposes a drawing.
    void PrepareScene(CDopeSheetObj& scene, bool, SPO_SettingsMgr const*);
    // Opens the temporary file and writes the header; false, with GetError() set and nothing left, on failure.
    bool BeginExport(CDopeSheetObj& scene, PL_FileSpec const& file, int fps);
    // Writes the background and every track; false when cancelled or a write failed (the export is then over).
    bool ExportScene(CDopeSheetObj& scene, bool, SPO_SettingsMgr const*);
    // Writes the footer and puts the document in place; false, with nothing left, when anything went wrong before.
    bool EndExport();

    void CleanUpSymbols();

    int GetFrameDuration() const { return m_frameDuration; }
    // Why the export left no file; empty after a successful one.
    UT_String const& GetError() const { return m_error; }
    // The levels whose kind the document cannot show, named in one message; empty when none was met.
    UT_String GetLeftOutMessage() const;

    // The colour of a palette colour as the renderer draws it, through the context's colour transform.
    static VS_RGBA Sg_rgbaFromColorID(CM_ColorId_t const& id, CGraphicOps& context);
    static bool AdvanceProgressBar(UT_Progress* progress, bool step);

protected:
    void CreateOrRetrieveSymbol(CDopeSheetObj& scene, Symbol& symbol);
    void PlaceLevelInComposition(CDopeSheetObj& scene, Composition& composition, AS_DopeSheetLevelObj* level,
                                 VS_Matrix const& entryMatrix, VS_Matrix const& device);
    void InstantiateSymbol(CDopeSheetObj& scene, Symbol const& symbol, std::vector<GR_Point2d> const& positions,
                           std::vector<int> const& frames, bool visibleAtEnd);
    void WriteDrawing(CDopeSheetObj& scene, GR_VectorDrawingObj const& drawing, std::string const& name);
    void WriteContour(GR_QDTriangulation& triangulation, GR_Contour const& contour);

private:
    bool ComposeFrames(CDopeSheetObj& scene);
    bool WriteTracks(CDopeSheetObj& scene, int lastFrame);
    void NoteLeftOut(AS_DopeSheetLevelObj const& level);
    void Write(std::string_view text);
    // Writes what has gathered to the temporary file; a failure ends the export.
    void Flush();
    // Ends the export without a document: the temporary file goes, the reason stays.
    void Abandon(UT_String const& reason);

    std::set<Symbol> m_symbols;
    std::vector<std::unique_ptr<Composition>> m_compositions;
    int m_height;
    int m_width;
    int m_frameDuration = 125;
    int m_drawingCounter = 0;
    UT_Progress* m_progress;

    PL_FileSpec m_target;
    PL_FileSpec m_temporary;
    std::unique_ptr<DB_SaveFile> m_file;
    std::string m_pending;
    UT_String m_error;
    std::vector<UT_String> m_leftOut;
};
