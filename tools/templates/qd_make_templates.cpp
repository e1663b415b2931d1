// qd_make_templates FOLDER: writes the template library shipped with the program, "Quen Dala Templates.qdc" and
// its template files, into FOLDER (emptied first). The templates are drawn here from code and written by the same
// catalog and template writers the program uses, so the shipped library always reads in the program it ships with.
#include "document/RegisterDocumentTypes.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "document/library/TB_Version.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace QdMakeTemplates {

constexpr char kCatalogName[] = "Quen Dala Templates";
constexpr char kCatalogFile[] = "Quen Dala Templates.qdc";
constexpr char kAuthor[] = "Quen Dala Studio";
// Colours of the default palette, by their place in it: black ink, and a fill for each template.
constexpr std::size_t kInk = 0;
constexpr std::size_t kRed = 15;
constexpr std::size_t kBlue = 3;
constexpr std::size_t kYellow = 7;
constexpr float kLineWidth = 12.0f;

using Outline = std::vector<GR_Point2d>;
// The outlines of one drawing of a template, by frame.
using Frames = std::function<std::vector<Outline>(int frame)>;

Outline Circle(double x, double y, double radius)
{
    Outline points;
    for (int i = 0; i <= 24; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 24.0;
        points.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
    }
    return points;
}

Outline Square(double x, double y, double half, double turn)
{
    Outline points;
    for (int i = 0; i <= 4; ++i) {
        const double angle = turn + std::numbers::pi / 4.0 + i * std::numbers::pi / 2.0;
        points.push_back({x + half * std::sqrt(2.0) * std::cos(angle), y + half * std::sqrt(2.0) * std::sin(angle)});
    }
    return points;
}

Outline Star(double x, double y, double outer, double inner)
{
    Outline points;
    for (int i = 0; i <= 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = std::numbers::pi / 2.0 + i * std::numbers::pi / 5.0;
        points.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
    }
    return points;
}

// The id of the colour at that place in the project's first palette.
CM_ColorId_t PaletteColour(const CAnimationSetObj& project, std::size_t place)
{
    return project.GetMainPaletteList()->GetPalette(0)->GetColor(place)->GetColorID();
}

// The outlines drawn in ink, each filled inside (they all run anticlockwise, so the inside is on their left).
GR_VectorDrawingObj* Draw(const std::vector<Outline>& outlines, CM_ColorId_t ink, CM_ColorId_t fill)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(drawing.get(), GR_Layer::PencilLayer));
    UT_NodePosition top;
    top.Append(0u);
    top.Append(0u);
    if (!drawing->InsertNodeAt(top, *node))
        throw DB_Exception(UT_String("the drawing refused its layer"));
    GR_Layer* layer = node.release()->GetLayer();
    for (const Outline& outline : outlines) {
        GR_StrokeData data;
        for (const GR_Point2d& point : outline)
            data.m_path.Append(point, true);
        data.m_lineStyle = GR_LineStyle(GR_LineStyle::ThickLine, ink, kLineWidth);
        data.m_color[0] = UT_SharedPtr<GR_Color>(new GR_Color(fill));
        auto stroke = std::make_unique<GR_VectorStroke>(data, layer);
        if (layer->Insert(stroke.get()))
            stroke.release();
    }
    return drawing.release();
}

// A scene of one drawing level "level" with one drawing per frame, exposed one after the other.
void AddLevel(CAnimationSetObj& project, CDopeSheetObj& scene, const char* level, int frames, const Frames& draw,
              std::size_t fill)
{
    const DopeSheetLevelId id = scene.GetNextLevelId();
    AS_VectorGraphicLevelObj* drawings = AS_VectorGraphicLevelObj::BuildLevel(UT_String(level), id);
    scene.AddLevel(drawings);
    drawings->SetPalList(project.GetMainPaletteList());
    for (int frame = 0; frame < frames; ++frame) {
        const DopeSheetDrawingId drawing = drawings->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
        drawings->CreateCells(frame, false, 1);
        drawings->SetCellDrawingId(drawing, static_cast<unsigned>(frame));
        drawings->GetDrawing(drawing)->SetDrawingObj(
            Draw(draw(frame), PaletteColour(project, kInk), PaletteColour(project, fill)));
    }
}

// A template of the scene's levels, written as a drop of all its cells writes one, under our own name.
void AddTemplate(CAnimationSetObj& project, TB_CatalogNode& folder, const char* name, const char* level, int frames,
                 const Frames& draw, std::size_t fill, std::int64_t versionId)
{
    CDopeSheetObj scene;
    scene.Initialize(AS_DopeSheetId(4000), UT_String(name), project.GetMainPaletteList());
    AddLevel(project, scene, level, frames, draw, fill);
    AS_CellIterator cells(&scene, scene.GetSPCompositionOrder());
    cells.BeginFullIteration(true);
    DD_DragMode mode;
    mode.SetAllDrawings(true);
    DD_CellItrDragAdapter drag(cells, mode);
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(drag.GetDragObjectDescriptor());
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(drag.GetDragDataObject());
    if (!descriptors || !levels)
        throw DB_Exception(UT_String("the scene gave no levels"));
    DD_DragDataStore content;
    TB_QuenDalaTemplateWriter(content.GetStore(), TB_Version::kSignature(), UT_String(kAuthor), UT_String(kAuthor),
                              TB_Version::kVersionCurrent(), UT_Id::FromValue(versionId), descriptors, levels);
    auto* node = new TB_QuenDalaTemplate(&folder, UT_String(name), UT_String(kAuthor), UT_String(kAuthor),
                                         TB_Version::kVersionCurrent(), content);
    node->SetVersionId(UT_Id::FromValue(versionId));
    // The header already carries the node's version id: the save has nothing to rewrite.
    node->ExtractInfo();
    // A new node's content is written to its own file only when it counts as changed.
    node->SetModif(true);
    folder.AddChild(node);
}

void FillLibrary(CAnimationSetObj& project, TB_CatalogRootNode& root)
{
    AddTemplate(
        project, root, "Bouncing Ball", "Ball", 8,
        [](int frame) {
            const double height = 1800.0 * std::abs(std::cos(std::numbers::pi * frame / 8.0));
            return std::vector<Outline>{Circle(-1400.0 + frame * 400.0, -1200.0 + height, 300.0)};
        },
        kRed, 0x51d0a11b0001LL);
    AddTemplate(
        project, root, "Spinning Square", "Square", 6,
        [](int frame) { return std::vector<Outline>{Square(0.0, 0.0, 900.0, frame * std::numbers::pi / 12.0)}; }, kBlue,
        0x51d0a11b0002LL);
    AddTemplate(
        project, root, "Star", "Star", 1, [](int) { return std::vector<Outline>{Star(0.0, 0.0, 1500.0, 600.0)}; },
        kYellow, 0x51d0a11b0003LL);
}

bool WriteLibrary(const QString& folderPath)
{
    QDir folder(folderPath);
    if ((folder.exists() && !folder.removeRecursively()) || !QDir().mkpath(folderPath)) {
        std::fprintf(stderr, "qd_make_templates: cannot empty %s\n", folderPath.toUtf8().constData());
        return false;
    }
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String());
    project.CreateDefaultPalette();
    CAnimationSetObj::s_pAS = &project;
    TB_CatalogRootNode root{UT_String(kCatalogName)};
    FillLibrary(project, root);
    const PL_FileSpec where(folderPath.toUtf8().constData());
    root.SetTemplateFolder(where);
    root.SetSavePath(UT_String(kCatalogFile));
    bool written = false;
    {
        const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        try {
            CDatabaseManager::StoreTemplateRoot(
                saveLog->AddNewFileEntry(PL_FileSpec(where.GetFilePath() + u"/" + UT_String(kCatalogFile))), &root);
        } catch (const DB_Exception& error) {
            std::fprintf(stderr, "qd_make_templates: %s\n", error.what());
            saveLog->SetAborted();
        }
        written = saveLog->Execute() && !saveLog->IsAborted();
        errorLog->SetShownOnDestruction(false);
    }
    CAnimationSetObj::s_pAS = nullptr;
    return written;
}

} // namespace QdMakeTemplates

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qd_make_templates FOLDER\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return QdMakeTemplates::WriteLibrary(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
