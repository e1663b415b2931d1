/*
 * Imports a list of drawing files, giving every drawing it obtains a cell of its own from the
 * target cell on. Import looks at the first line of a file to choose between a registered PDF
 * importer and the PostScript route, which checks the header, finds the body and runs the parser
 * over it. The parser calls back into this object: colours and line settings change the current
 * style, points build up m_path, and finished paths collect in m_paths until InsertIntoDrawing
 * turns them into strokes on layers. Gradients are looked up by name in m_stream during the parse,
 * so that stream stays open until cleanUp, which has to run between files.
 */
#include "document/import/IM_IllustratorAi.h"

#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FileToken.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/system/PL_OpenWithoutWaiting.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IM_IllustratorAi_Local {

// The file's size in bytes; 0 when it cannot be told.
long long IM_AiFileSize(const PL_FileSpec& file)
{
    struct stat status
    {
    };
    // With a size of 0, ReadProgress keeps the file's share at 0 instead of dividing by it.
    return ::stat(file.GetUTF8Path().c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

// Opens a file for reading without waiting on a FIFO or a device; null when it cannot be read.
std::FILE* IM_AiOpen(const PL_FileSpec& file)
{
    int descriptor = -1;
    if (PL_OpenWithoutWaiting(file.GetUTF8Path(), O_RDONLY, true, descriptor) != 0)
        return nullptr;
    std::FILE* const stream = ::fdopen(descriptor, "rb");
    // fdopen takes over the descriptor only when it succeeds; on failure it is still ours to
    // close. Afterwards fclose on the stream closes both.
    if (!stream)
        ::close(descriptor);
    return stream;
}

// Lets a unique_ptr close the stream on every return path. unique_ptr does not call its deleter
// for null, so a failed open never reaches fclose.
struct IM_AiCloser
{
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using IM_AiStream = std::unique_ptr<std::FILE, IM_AiCloser>;

GR_Matrix2x3 IM_AiTranslation(double x, double y)
{
    return GR_Matrix2x3(GR_Vector2d(1.0, 0.0), GR_Vector2d(0.0, 1.0), GR_Point2d(x, y));
}

} // namespace IM_IllustratorAi_Local

using namespace IM_IllustratorAi_Local;

// Keeps a pointer to the file list, not a copy. If the scene has no palette list or the new
// palette cannot be made, m_valid becomes 0 and Import refuses to run, so callers can construct
// first and ask IsValid afterwards.
IM_IllustratorAi::IM_IllustratorAi(const AS_CellIterator& target, const std::vector<PL_FileSpec>& files,
                                   CAnimationSetObj* animationSet, IM_FrameworkImpl* framework)
    : m_strokeStyle(GR_LineStyle::ThickLine, CM_ColorId_t(0), 1.0f), m_files(&files),
      m_undoLabel(UT_LoadString("IDS_IM_ILLUSTRATOR_IMPORT\0IM_Strings")), m_target(target), m_next(target),
      m_animationSet(animationSet), m_framework(framework ? framework : &IM_FrameworkImpl::GetInstance())
{
    // Leaving here keeps m_undo and m_palette null; Import must therefore test m_valid before it
    // touches either.
    if (!m_animationSet || !m_animationSet->GetCurrentPaletteList()) {
        m_valid = 0;
        return;
    }
    m_undo = m_animationSet->GetUndoRedoManager();
    m_paletteList = m_animationSet->GetCurrentPaletteList();
    m_palette = std::make_unique<IM_ColorPalette>(UT_LoadString("IDS_IM_ILLUSTRATOR\0IM_Strings"), m_paletteList,
                                                  m_undo, nullptr);
    if (!m_palette->GetPalette())
        m_valid = 0;
}

IM_IllustratorAi::~IM_IllustratorAi()
{
    m_palette.reset();
    cleanUp();
}

// Drops what belongs to one file: its paths, the path under construction with its flags, and the
// stream. Setting m_stream to null makes repeated calls harmless, which matters because
// ImportPostScript, Import and the destructor all call it.
void IM_IllustratorAi::cleanUp()
{
    m_paths.clear();
    m_path.Clear();
    m_pointsToBoundary = 0;
    m_pathCut = false;
    m_pathBroken = false;
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
}

// The key is a literal of two parts separated by a NUL. It must be passed on as the original
// pointer, since a string built from it in the usual way would end at the first part.
void IM_IllustratorAi::Warn(const char* key) const
{
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), UT_FormatMessage(UT_LoadString(key), m_file.GetName(true)));
}

void IM_IllustratorAi::Advance(AS_CellIterator& cell) const
{
    cell.NextFrameUnbounded();
    cell.SetSelectionToCurrentPos();
}

// Runs the files in order and returns the number imported; a file that fails does not stop the
// ones after it. The palette is shared by the whole run, so it is deleted only if no file
// succeeded.
int IM_IllustratorAi::Import(bool ownUndoGroup, UT_Progress* progress)
{
    if (!m_valid)
        return 0;
    if (ownUndoGroup)
        m_undo->OpenUndoMark();
    AS_CellIterator cell(m_target);
    int imported = 0;
    bool paletteAnnounced = false;
    for (std::size_t index = 0; index < m_files->size(); ++index) {
        const PL_FileSpec& file = (*m_files)[index];
        m_file = file;
        // Emptied for each file so that the report at its end names only what that file contained.
        m_unsupported.clear();
        bool done = false;
        if (IsPdfFile())
            done = ImportPdf(file, cell, progress);
        else
            done = ImportPostScript(file, cell, paletteAnnounced, ReadProgress(progress, index));
        // A failed PostScript import returns with its stream open and its paths half collected;
        // this releases them before the next file starts.
        cleanUp();
        imported += done ? 1 : 0;
        if (progress) {
            // Moves to the end of this file's range whether or not it succeeded: after the second
            // file the position is 2000.
            progress->SetPos(static_cast<unsigned>((index + 1) * kProgressPerFile));
            progress->PeekAndPump();
            // Cancelling skips the remaining files but keeps those already imported, which stay
            // counted and in the undo step.
            if (progress->Cancelled())
                break;
        }
    }
    m_next = cell;
    if (imported == 0) {
        m_palette->DeletePalette();
        if (ownUndoGroup)
            m_undo->CancelUndoMark();
    } else if (ownUndoGroup) {
        m_undo->CloseUndoMark(m_undoLabel);
    }
    return imported;
}

// Judges by content, accepting the PDF mark anywhere in the first line. A file that cannot be
// opened counts as not PDF and so reaches ImportPostScript, which tells the user.
bool IM_IllustratorAi::IsPdfFile()
{
    IM_AiStream const stream(IM_AiOpen(m_file));
    if (!stream)
        return false;
    IM_FileToken reader(stream.get());
    long long const start = 0;
    long long next = 0;
    std::string line;
    reader.GetLine(&start, line, &next);
    return line.find("%PDF") != std::string::npos;
}

bool IM_IllustratorAi::ImportPdf(const PL_FileSpec& file, AS_CellIterator& cell, UT_Progress* progress)
{
    // Whatever the file's name, its content is PDF: the importer registered for "pdf" reads it.
    PL_FileSpec asPdf(file);
    // Only the copy used to look up the importer gets the new extension; the importer itself is
    // given the file's real path.
    asPdf.SetExtension(UT_String(u"pdf"));
    SDK_DrawingImporter* const importer = m_framework->GetDrawingImporterFor(asPdf);
    if (!importer) {
        Warn("IDS_IM_NO_PDF_IMPORTER\0IM_Strings");
        return false;
    }
    m_framework->SetProject(m_animationSet);
    IM_DrawingFactoryImpl factory(progress, m_framework);
    // The whole path, NUL-terminated: a path cut short could name another file.
    UT_String const path = file.GetFilePath();
    int result = -1;
    // The importer may come from a loaded module, so whatever it throws is stopped here and
    // treated as a failed result.
    try {
        result = importer->ImportFile(reinterpret_cast<const unsigned short*>(path.c_str()), &factory);
    } catch (...) {
        result = -1;
    }
    // Runs even after a failure: drawings finished before it are still placed, one per cell. The
    // return value alone decides whether the file counts as imported.
    for (GR_VectorDrawingObj* drawing : factory.GetFinishedDrawings()) {
        InsertDrawingIntoCell(cell, drawing);
        Advance(cell);
    }
    factory.GetFinishedDrawings().clear();
    m_framework->GetPaletteManagerImpl()->ResetUndoRedo();
    return result >= 0;
}

// Builds the callback the parser uses to report its position and to learn whether to go on; false
// means the user cancelled. Without a progress window the callback is empty. The size is read once
// here and captured by value.
IM_AiReadProgress IM_IllustratorAi::ReadProgress(UT_Progress* progress, std::size_t index) const
{
    if (!progress)
        return {};
    long long const size = IM_AiFileSize(m_file);
    return [progress, index, size](long position) {
        double const share = size > 0 ? std::clamp(double(position) / double(size), 0.0, 1.0) : 0.0;
        // A file being read stops one short of its range, and Import sets the last position once
        // it is done. Half way through the file at index 2 this gives 2000 + 0.5 × 999, cut to
        // 2499.
        progress->SetPos(static_cast<unsigned>(double(index * kProgressPerFile) + share * (kProgressPerFile - 1)));
        progress->PeekAndPump();
        return !progress->Cancelled();
    };
}

// Returns true only when a drawing was placed. Nothing goes into the cell before the whole body
// has parsed, so a broken or cancelled file leaves the cell iterator where it was.
bool IM_IllustratorAi::ImportPostScript(const PL_FileSpec& file, AS_CellIterator& cell, bool& paletteAnnounced,
                                        const IM_AiReadProgress& progress)
{
    cleanUp();
    m_stream = IM_AiOpen(file);
    if (!m_stream) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE_2\0IM_Strings");
        return false;
    }
    eFileType type = kNotImportable;
    long long body = 0;
    if (!ReadHeaderTokens(type) || !FindBody(type, body))
        return false;
    // The body needs a stream of its own. ExtractGradientInfo moves m_stream while the parse is
    // running, and on a shared stream the parser would continue from the wrong place.
    IM_AiStream const input(IM_AiOpen(file));
    if (!input) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE_2\0IM_Strings");
        return false;
    }
    if (fseeko(input.get(), off_t(body), SEEK_SET) != 0) {
        Warn("IDS_IM_CANNOT_READ_FILE\0IM_Strings");
        return false;
    }
    char const lineEnding = IM_FileToken(m_stream).GetLineEnding();
    int const parsed = IM_ParseIllustratorBody(input.get(), *this, lineEnding, progress);
    // A file the user stopped reading is left out without a word: the user knows why.
    if (parsed == kIM_AiBodyCancelled)
        return false;
    if (parsed != 0) {
        Warn("IDS_IM_ILLUSTRATOR_FULL_ERROR\0IM_Strings");
        return false;
    }
    // The flag lives in Import, so the palette's undo command is added at most once per run, with
    // the first file for which the list update succeeds.
    if (!paletteAnnounced && m_palette->UpdatePaletteList()) {
        paletteAnnounced = true;
        m_palette->AddUndoCommand();
    }
    InsertIntoCell(cell);
    Advance(cell);
    // Unsupported items are only a warning: the drawing is already in its cell and the file still
    // counts as imported.
    ReportUnsupported();
    return true;
}

// Where the body begins: the end of the setup, and in an Illustrator file the first layer after it.
bool IM_IllustratorAi::FindBody(eFileType type, long long& body)
{
    IM_FileToken reader(m_stream);
    long long const start = 0;
    if (!reader.GetTokenPosition("%%EndSetup", &body, &start)) {
        Warn("IDS_IM_ERROR_TOKEN_ENDSETUP\0IM_Strings");
        return false;
    }
    if (type == kIllustrator) {
        // The layer search starts at the end of the setup, so a layer mark earlier in the file is
        // not taken for the body.
        long long const setup = body;
        if (!reader.GetTokenPosition("%AI5_BeginLayer", &body, &setup)) {
            Warn("IDS_IM_ERROR_TOKEN_AI5\0IM_Strings");
            return false;
        }
    }
    return true;
}

void IM_IllustratorAi::ReportUnsupported()
{
    if (m_unsupported.empty())
        return;
    UT_String text =
        UT_FormatMessage(UT_LoadString("IDS_IM_ILLUSTRATOR_ERROR_HEADER\0IM_Strings"), m_file.GetName(true));
    for (const UT_String& name : m_unsupported)
        text += u"- " + name + u"\n";
    UT_MessageBox(UT_MessageHandler::kWarning, UT_LoadString("IDS_IM_ERROR\0IM_Strings"), text);
}

// Accepts a file by its first line and its creator line, warning with a separate message for each
// reason to refuse. The caller must go by the return value: type already says kIllustrator when
// the version is then refused.
bool IM_IllustratorAi::ReadHeaderTokens(eFileType& type)
{
    type = kNotImportable;
    IM_FileToken reader(m_stream);
    long long const start = 0;
    long long next = 0;
    std::string line;
    reader.GetLine(&start, line, &next);
    long long creator = 0;
    if (line.find("%!PS-Adobe") == std::string::npos || !reader.GetTokenPosition("%%Creator:", &creator, &start)) {
        Warn("IDS_IM_NOT_ILLUSTRATOR_FILE\0IM_Strings");
        return false;
    }
    reader.GetLine(&creator, line, &next);
    if (line.find("Illustrator") != std::string::npos) {
        type = kIllustrator;
    } else if (line.find("FreeHand") != std::string::npos) {
        type = kFreeHand;
        // FreeHand files are accepted here without any version check.
        return true;
    } else {
        Warn("IDS_IM_NOT_ILLUSTRATOR_OR_FREEHAND\0IM_Strings");
        return false;
    }
    float version = 0.0f;
    if (!IM_FileToken::GetFloatFromString(line, 1, &version, '(', ')')) {
        Warn("IDS_IM_BAD_ILLUSTRATOR_VERSION\0IM_Strings");
        return false;
    }
    // Both ends are included: 5.0 and 8.0 pass, 4.9 and 8.1 do not.
    if (version < 5.0f || version > 8.0f) {
        Warn("IDS_IM_ILLUSTRATOR_VERSION\0IM_Strings");
        return false;
    }
    return true;
}

// Moves the origin to (308.5, 394.5), then scales; y keeps its direction. The point (408.5, 294.5)
// becomes (480, -480). ProcessGradient repeats this mapping as matrices, so the two must change
// together.
void IM_IllustratorAi::IllustratorToQdsCoord(double& x, double& y) const
{
    x = (x - kOriginX) * kScale;
    y = (y - kOriginY) * kScale;
}

// Uses the CMYK value as the key when there is one, otherwise hands over to the RGBA version. A
// colour enters the palette on first use and is shared afterwards. If the lookup still yields
// nothing, the stroke keeps its old colour while the fill becomes empty.
void IM_IllustratorAi::SetColor(eColorStyle role, const IM_CMYK* cmyk, const CM_Rgba* rgba)
{
    if (!cmyk) {
        SetColor(role, rgba);
        return;
    }
    if (!m_palette->IsInMap(cmyk))
        m_palette->InsertIntoMapAndPalette(UT_String(), cmyk, rgba);
    UT_SharedPtr<GR_Color> color = m_palette->GetSmartPtrFromMap(cmyk);
    if (role == kStroke && color)
        m_strokeStyle.SetColorID(color->GetColorID());
    else if (role == kFill)
        m_fill = color;
}

void IM_IllustratorAi::SetColor(eColorStyle role, const CM_Rgba* rgba)
{
    if (!rgba)
        return;
    if (!m_palette->IsInMap(rgba))
        m_palette->InsertIntoMapAndPalette(UT_String(), nullptr, rgba);
    UT_SharedPtr<GR_Color> color = m_palette->GetSmartPtrFromMap(rgba);
    if (role == kStroke && color)
        m_strokeStyle.SetColorID(color->GetColorID());
    else if (role == kFill)
        m_fill = color;
}

void IM_IllustratorAi::BeginPath(double x, double y)
{
    m_path.Clear();
    m_pointsToBoundary = 0;
    m_pathCut = false;
    m_pathBroken = false;
    InsertPointIntoPath(x, y, true);
}

// Points go in here already converted to drawing coordinates. The first point is made a boundary
// whatever the caller asked. For a curve, m_pointsToBoundary goes from 1 to 4 only when its end
// point arrives, so control points without an end can be recognised later.
void IM_IllustratorAi::AppendPoint(const GR_Point2d& point, bool boundary)
{
    if (m_pathCut)
        return;
    if (m_path.GetNumPoints() >= kMaxPathPoints) {
        // From here on further points are ignored until BeginPath, so one long path reports itself
        // once.
        m_pathCut = true;
        AddErrorMsg(UT_LoadString("IDS_IM_PATH_TOO_LONG\0IM_Strings"));
        return;
    }
    m_path.Append(point, boundary || m_path.IsEmpty());
    if (boundary)
        m_pointsToBoundary = m_path.GetNumPoints();
}

void IM_IllustratorAi::InsertPointIntoPath(double x, double y, bool boundary)
{
    // Scaling comes before the range check because it can push a value out of range: 1e38 fits a
    // float, but 4.8 times that does not.
    IllustratorToQdsCoord(x, y);
    // Out of the float range a point has no place in a drawing: the path goes.
    if (!std::isfinite(float(x)) || !std::isfinite(float(y))) {
        m_pathBroken = true;
        return;
    }
    AppendPoint(GR_Point2d(float(x), float(y)), boundary);
}

// Goes straight to AppendPoint because the stored point is already converted; InsertPointIntoPath
// would scale it a second time. An empty path has nothing to repeat and stays empty.
void IM_IllustratorAi::RepeatPointOnPath(bool boundary)
{
    if (!m_path.IsEmpty())
        AppendPoint(m_path.GetPoint(m_path.GetNumPoints() - 1), boundary);
}

void IM_IllustratorAi::SetLineType(int lineType)
{
    m_strokeStyle.SetLineType(GR_LineStyle::LineType(lineType));
}

void IM_IllustratorAi::SetLineWidth(float width)
{
    // A width that is infinite or not a number is ignored and the previous thickness stays in
    // force.
    if (std::isfinite(width))
        m_strokeStyle.SetThickness(width);
}

// Stores the current path with the style in force now; later colour or width changes do not affect
// it. The path is copied, so m_path stays until BeginPath clears it. A path made only of curves,
// three points each after the first, reaches the limit with two loose control points and is cut
// back from 65535 to 65533.
void IM_IllustratorAi::AddCurveToList(bool fill)
{
    // A cut path ends at its last whole segment.
    if (m_pathCut && m_path.GetNumPoints() > m_pointsToBoundary)
        m_path.Erase(m_pointsToBoundary, m_path.GetNumPoints());
    // One point makes no segment, and a path with a point out of range is dropped whole, since
    // leaving out just that point would change its shape.
    if (m_pathBroken || m_path.GetNumPoints() < 2)
        return;
    FinishedPath finished;
    finished.m_group = m_group;
    finished.m_main.m_path = m_path;
    if (fill)
        finished.m_main.m_color[0] = m_fill;
    finished.m_main.m_lineStyle = m_strokeStyle;
    GR_Point2d const first = m_path.GetBoundaryPoint(0);
    GR_Point2d const last = m_path.GetBoundaryPoint(m_path.GetNumBoundaries() - 1);
    // An open path gets a straight line from its last point back to its first. It is a separate
    // stroke with its own line style, so the outline drawn with m_strokeStyle stays open while the
    // area is closed.
    if (!(first == last)) {
        GR_StrokeData closing;
        closing.m_path.Append(last, true);
        closing.m_path.Append(first, true);
        if (fill)
            closing.m_color[0] = m_fill;
        closing.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
        finished.m_closing = std::move(closing);
    }
    m_paths.push_back(std::move(finished));
}

// Makes a gradient the current fill. Its definition is read from the file at first use and kept in
// the palette's map under its name. If it cannot be found, read or inserted, the previous fill
// remains. The angle is in radians, as std::cos and std::sin expect.
void IM_IllustratorAi::ProcessGradient(const std::string& name, float xOrigin, float yOrigin, float angle, float length,
                                       const GR_Vector2d& ab, const GR_Vector2d& cd, const GR_Point2d& translation)
{
    UT_String const key(QString::fromLocal8Bit(name.c_str()).toStdU16String());
    if (!m_palette->IsGradientInMap(key) && !ExtractGradientInfo(key))
        return;
    GR_Point2d const start(xOrigin, yOrigin);
    GR_Point2d const end(xOrigin + length * std::cos(angle), yOrigin + length * std::sin(angle));
    GR_Matrix2x3 const a = GR_Color::CalculateMatrixFrom2Point(start, end);
    GR_Matrix2x3 const u = IM_AiTranslation(-double(xOrigin), -double(yOrigin));
    // u moves the gradient's origin to zero so that v can turn and stretch around it and then move
    // it back with the extra translation. With ab (1, 0), cd (0, 1) and no translation, v merely
    // undoes u.
    GR_Matrix2x3 const v(GR_Vector2d(ab.x, -ab.y), GR_Vector2d(-cd.x, cd.y),
                         GR_Point2d(double(xOrigin) + translation.x, double(yOrigin) - translation.y));
    GR_Matrix2x3 const s(GR_Vector2d(kScale, 0.0), GR_Vector2d(0.0, kScale));
    // The shift follows the scaling, so it has to be scaled itself: x = 408.5 gives 1960.8 -
    // 1480.8 = 480, as in IllustratorToQdsCoord.
    GR_Matrix2x3 const t = IM_AiTranslation(-kOriginX * kScale, -kOriginY * kScale);
    UT_SharedPtr<GR_Color> color;
    if (m_palette->InsertGradientIntoPalette(a * u * v * s * t, key, color))
        m_fill = color;
}

// Walks back from the end of the line to the fourth blank and reads the whole number after it, the
// third number from the end. In "0.5 0 50 100 Bs" the fourth blank from the end stands before the
// second 0, so the kind is 0. Lines with fewer blanks give -1.
int IM_IllustratorAi::GetColorStyleFromString(const std::string& line)
{
    int blanks = 0;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] != ' ' || ++blanks < 4)
            continue;
        int kind = -1;
        std::size_t const end = line.find_first_not_of("0123456789", i + 1);
        std::string const digits = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        // Both tests keep std::stoi from throwing: it needs at least one digit, and nine digits
        // always fit an int.
        if (digits.empty() || digits.size() > 9)
            return -1;
        kind = std::stoi(digits);
        return kind;
    }
    return -1;
}

bool IM_IllustratorAi::ReadGradientStops(IM_FileToken& reader, long long position, int count,
                                         IM_GradientContainer& gradient)
{
    std::string line;
    for (int read = 0; read < count;) {
        long long next = position;
        reader.GetLine(&position, line, &next);
        // The file ended before its stops did: the definition is cut short.
        if (next == position)
            return false;
        position = next;
        // The end mark may come before count stops were read; the gradient is then accepted with
        // the stops it has.
        if (line.find("%AI5_EndGradient") != std::string::npos)
            return true;
        if (line.find("Bs") == std::string::npos)
            continue;
        ++read;
        float v[10] = {};
        CM_Rgba rgba;
        int const kind = GetColorStyleFromString(line);
        // The kind fixes how many numbers a line must hold and where the colour stands: grey in
        // the first of 4, CMYK in the first four of 7, RGB in the fifth to seventh of 10. The last
        // number is the stop's position in percent, so 50 becomes 0.5. An unknown kind or a line
        // with too few numbers rejects the whole gradient.
        if (kind == 0 && IM_FileToken::GetFloatFromString(line, 4, v, '(', ')')) {
            rgba = IM_CMYK(0, 0, 0, IM_AiByte(1.0f - v[0])).CmykToRgba();
            gradient.m_stops.emplace_back(double(v[3]) / 100.0, rgba);
        } else if (kind == 1 && IM_FileToken::GetFloatFromString(line, 7, v, '(', ')')) {
            rgba = IM_CMYK(IM_AiByte(v[0]), IM_AiByte(v[1]), IM_AiByte(v[2]), IM_AiByte(v[3])).CmykToRgba();
            gradient.m_stops.emplace_back(double(v[6]) / 100.0, rgba);
        } else if (kind == 2 && IM_FileToken::GetFloatFromString(line, 10, v, '(', ')')) {
            rgba = CM_Rgba(IM_AiByte(v[4]), IM_AiByte(v[5]), IM_AiByte(v[6]), 255);
            gradient.m_stops.emplace_back(double(v[9]) / 100.0, rgba);
        } else {
            return false;
        }
    }
    return true;
}

// Finds the definition by searching m_stream from the start, so it may stand anywhere in the file.
// A name without a definition fails silently; a definition that cannot be read is reported.
bool IM_IllustratorAi::ExtractGradientInfo(const UT_String& name)
{
    if (!m_stream || name.empty())
        return false;
    IM_FileToken reader(m_stream);
    long long const start = 0;
    long long position = 0;
    std::string const token = "%AI5_BeginGradient: " + QString::fromStdU16String(name).toLocal8Bit().toStdString();
    if (!reader.GetTokenPosition(token, &position, &start))
        return false;
    std::string line;
    long long definition = 0;
    reader.GetLine(&position, line, &definition);
    long long next = definition;
    reader.GetLine(&definition, line, &next);
    float header[2] = {};
    bool read = IM_FileToken::GetFloatFromString(line, 2, header, '(', ')');
    IM_GradientContainer gradient;
    gradient.m_kind = header[0] == 0.0f ? CM_Color::kLinearGradient : CM_Color::kRadialGradient;
    // The range is tested before the cast because converting a negative, huge or undefined float
    // to a count would be meaningless or undefined. A NaN fails these comparisons too, and the
    // stops are not read after a bad header.
    read = read && header[1] >= 0.0f && header[1] < 1e6f &&
           ReadGradientStops(reader, definition, int(header[1]), gradient);
    if (!read) {
        AddErrorMsg(UT_FormatMessage(UT_LoadString("IDS_IM_BROKEN_GRADIENT\0IM_Strings"), name));
        return false;
    }
    // Only complete gradients are kept. A broken one is read again at each use, and AddErrorMsg
    // keeps it from being listed twice.
    m_palette->InsertIntoGradMap(name, std::move(gradient));
    return true;
}

void IM_IllustratorAi::AddErrorMsg(const UT_String& name)
{
    for (const UT_String& known : m_unsupported)
        if (known == name)
            return;
    m_unsupported.push_back(name);
}

// Builds a drawing from m_paths in the order they were finished. The caller takes over the
// returned pointer. Without any paths the drawing is still created, just empty.
GR_VectorDrawingObj* IM_IllustratorAi::InsertIntoDrawing()
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    CGraphicOps context(CGraphicOps::DefaultRenderer());
    context.AttachPalettes(m_paletteList);
    GR_DrawingAccess access(&context);
    access.SetCurrentDrawing(drawing.get());
    access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // Groups 0, 0, 1, 1, 0 give three layers: the first path alone, the second with both members
    // of group 1, and the last alone. The null test gives the first path a layer even if its group
    // is not 0.
    GR_Layer* layer = nullptr;
    for (const FinishedPath& path : m_paths) {
        // A compound path's members share the layer of the path before them.
        if (!layer || path.m_group == 0)
            layer = access.CreateLayerAbove(GR_Layer::IllustratorLayer, nullptr);
        access.Insert(path.m_main, layer);
        if (path.m_closing)
            access.Insert(*path.m_closing, layer);
    }
    access.EndOperations(true);
    // The access object must let go of the drawing before ownership passes to the caller.
    access.SetCurrentDrawing(nullptr);
    return drawing.release();
}

void IM_IllustratorAi::InsertIntoCell(AS_CellIterator& cell)
{
    InsertDrawingIntoCell(cell, InsertIntoDrawing());
}

void IM_IllustratorAi::InsertDrawingIntoCell(AS_CellIterator& cell, GR_VectorDrawingObj* drawing)
{
    IM_DrawingFactoryImpl::InsertDrawingIntoCell(m_animationSet, cell, drawing);
}
