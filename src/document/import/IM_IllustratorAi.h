#pragma once

#include "document/import/IM_AiBody.h"
#include "document/import/IM_ColorPalette.h"
#include "document/scene/AS_CellIterator.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class GR_VectorDrawingObj;
class IM_FileToken;
class IM_FrameworkImpl;
class UT_Progress;
class UT_UndoRedoManager;

// The built-in importer of Illustrator (5 to 8) and FreeHand PostScript files: one new vector drawing per file, in
// consecutive cells of one level from the target cell on, its colours in one new palette. A file whose first line
// is a PDF header goes to the importer registered for "pdf". Everything it reads belongs to this object: two
// importers may run one after the other in any order.
class IM_IllustratorAi : public IM_AiBodyReader
{
public:
    enum eFileType
    {
        kNotImportable = 0,
        kIllustrator = 1,
        kFreeHand = 2
    };

    // The files must outlive the importer. The framework (the process's by default) finds the PDF importer.
    IM_IllustratorAi(const AS_CellIterator& target, const std::vector<PL_FileSpec>& files,
                     CAnimationSetObj* animationSet, IM_FrameworkImpl* framework = nullptr);
    ~IM_IllustratorAi() override;
    IM_IllustratorAi(const IM_IllustratorAi&) = delete;
    IM_IllustratorAi& operator=(const IM_IllustratorAi&) = delete;

    // 1 when the importer can run.
    int IsValid() const { return m_valid; }
    // The progress positions of one file: file i runs from i × kProgressPerFile to the next file's start.
    static constexpr unsigned kProgressPerFile = 1000;

    // Imports every file; returns how many were imported. With ownUndoGroup the run is one undo step of its own.
    // The progress (whose range the caller sets, kProgressPerFile a file) advances as each file is read, and
    // cancelling it stops the run while a file is read: that file is left out.
    int Import(bool ownUndoGroup, UT_Progress* progress);
    // The cell after the last one this run filled.
    const AS_CellIterator& GetNextCell() const { return m_next; }

    bool IsPdfFile();
    bool ReadHeaderTokens(eFileType& type);
    void InsertIntoCell(AS_CellIterator& cell);
    void InsertDrawingIntoCell(AS_CellIterator& cell, GR_VectorDrawingObj* drawing);
    GR_VectorDrawingObj* InsertIntoDrawing();
    void IllustratorToQdsCoord(double& x, double& y) const;
    bool ExtractGradientInfo(const UT_String& name);
    static int GetColorStyleFromString(const std::string& line);
    void cleanUp();

    // What the body's grammar calls.
    void SetColor(eColorStyle role, const IM_CMYK* cmyk, const CM_Rgba* rgba) override;
    void SetColor(eColorStyle role, const CM_Rgba* rgba) override;
    void BeginPath(double x, double y) override;
    void InsertPointIntoPath(double x, double y, bool boundary) override;
    void RepeatPointOnPath(bool boundary) override;
    void SetLineType(int lineType) override;
    void SetLineWidth(float width) override;
    void AddCurveToList(bool fill) override;
    void ProcessGradient(const std::string& name, float xOrigin, float yOrigin, float angle, float length,
                         const GR_Vector2d& ab, const GR_Vector2d& cd, const GR_Point2d& translation) override;
    void SetGroupFlag(int group) override { m_group = group; }
    void AddErrorMsg(const UT_String& name) override;

    // A finished path: the path itself and, for an open one, the boundary line that closes it.
    struct FinishedPath
    {
        GR_StrokeData m_main;
        std::optional<GR_StrokeData> m_closing;
        int m_group = 0;
    };
    const std::vector<FinishedPath>& GetFinishedPaths() const { return m_paths; }
    IM_ColorPalette* GetPaletteBuilder() const { return m_palette.get(); }
    const GR_LineStyle& GetStrokeStyle() const { return m_strokeStyle; }

    // The most points a path holds; a longer one ends there, with a report.
    static constexpr unsigned kMaxPathPoints = 65535;
    static constexpr double kOriginX = 308.5;
    static constexpr double kOriginY = 394.5;
    static constexpr double kScale = 4.8;

private:
    bool ImportPdf(const PL_FileSpec& file, AS_CellIterator& cell, UT_Progress* progress);
    bool ImportPostScript(const PL_FileSpec& file, AS_CellIterator& cell, bool& paletteAnnounced,
                          const IM_AiReadProgress& progress = {});
    bool FindBody(eFileType type, long long& body);
    // The parse's progress over file index of the run, or none without a progress window.
    IM_AiReadProgress ReadProgress(UT_Progress* progress, std::size_t index) const;
    void Warn(const char* key) const;
    void ReportUnsupported();
    void AppendPoint(const GR_Point2d& point, bool boundary);
    bool ReadGradientStops(IM_FileToken& reader, long long position, int count, IM_GradientContainer& gradient);
    void Advance(AS_CellIterator& cell) const;

    GR_LineStyle m_strokeStyle;
    UT_UndoRedoManager* m_undo = nullptr;
    std::unique_ptr<IM_ColorPalette> m_palette;
    UT_SharedPtr<GR_Color> m_fill;
    int m_group = 0;
    std::vector<FinishedPath> m_paths;
    GR_BezierPath2d m_path;
    // Points of the current path up to its last boundary; past the limit or with a point out of range, the path is
    // cut there or dropped.
    unsigned m_pointsToBoundary = 0;
    bool m_pathCut = false;
    bool m_pathBroken = false;
    const std::vector<PL_FileSpec>* m_files;
    UT_String m_undoLabel;
    AS_CellIterator m_target;
    AS_CellIterator m_next;
    CAnimationSetObj* m_animationSet;
    CM_PaletteList* m_paletteList = nullptr;
    IM_FrameworkImpl* m_framework;
    int m_valid = 1;
    std::list<UT_String> m_unsupported;
    PL_FileSpec m_file;
    std::FILE* m_stream = nullptr;
};
