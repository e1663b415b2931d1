// The Edit menu of drawing mode, the commands on the selection and the show-strokes toggle.
#include "app/drawtools/DT_DrawingToolManager.h"

#include "app/drawtools/DT_CenterLineExtractor.h"
#include "app/drawtools/DT_GuardedCommand.h"
#include "app/drawtools/DT_SelectionUtil.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_TextBreaker.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/selection/DT_Selection.h"
#include "app/views/CCanvasView.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/platform/PL_Clipboard.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <exception>
#include <numbers>

namespace {

// The store version of the current clipboard format, and the one the older format is read at.
constexpr int kManagerEditClipboardVersion = 53;
constexpr int kManagerEditOldClipboardVersion = 51;

// Asks Qt's clipboard directly, since plain text is what the text tool pastes and the two drawing
// formats say nothing about it. A missing clipboard or missing MIME data counts as no text.
bool ManagerEditClipboardHasText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

// Looks the key up in the "DT_Strings" table. The show-strokes entry at the end of this code does
// not go through here, because it passes a null table instead.
UT_String ManagerEditText(char const* key)
{
    return UT_LoadString(key, "DT_Strings");
}

} // namespace

// --- Helpers ---------------------------------------------------------------------------------------------------------

UT_String const& DT_DrawingToolManager::GetClipboardFormat()
{
    // Built at the first call and alive until the program ends, so the returned reference can be
    // kept. The name is what ties a copy to a later paste: with a different name here, content
    // already put on the clipboard under this one would no longer be found.
    static const UT_String format("Quen Dala Studio Vector 3.0");
    return format;
}

UT_String const& DT_DrawingToolManager::GetOldClipboardFormat()
{
    static const UT_String format("Quen Dala Studio Vector");
    return format;
}

// Either format is enough to enable the paste entry. Which of the two is then read is decided
// again in paste(), which asks in the same order.
bool DT_DrawingToolManager::IsClipboardDataAvailable() const
{
    return PL_Clipboard::IsDataAvailable(GetClipboardFormat()) ||
           PL_Clipboard::IsDataAvailable(GetOldClipboardFormat());
}

CM_PaletteList* DT_DrawingToolManager::GetPaletteList() const
{
    // Null without an animation set. The result goes to the store unchecked, both when copying and
    // when pasting.
    return m_animationSet ? m_animationSet->GetCurrentPaletteList() : nullptr;
}

// Goes by the remembered number and not by the current tool, so the answer stays the same while
// held keys or the tablet's eraser have put a temporary tool in place. The second test asks only
// for some tool with the selection feature, which may be the context's select tool.
bool DT_DrawingToolManager::IsTextToolChosen() const
{
    return m_rememberedTool == ToolEnum::Text && GetCurrentSelectionTool();
}

// The order of the tests matters: the vector context is reached only once the level is known to be
// a vector one.
bool DT_DrawingToolManager::TextToolHasSelection() const
{
    return IsTextToolChosen() && GetToolType() == ToolTypeEnum::VectorToolType &&
           VectorContext().GetCurrentTextAccess().HasSelection();
}

// The tool found here can be the context's select tool standing in for a current tool that has no
// selection feature. CopySelectionToClipboard looks it up the same way, so the tool tested is the
// tool that writes.
bool DT_DrawingToolManager::SelectionToolCanCopy() const
{
    CDrawTool* tool = GetCurrentSelectionTool();
    return tool && tool->IsSupportingFeature(CDrawTool::ClipboardFeature) && tool->SelectionExist();
}

// The selection tool writes itself into a memory stream, and that stream becomes the clipboard
// data. Version and palettes are set before the tool serializes, because it writes through the
// store they are set on. cut() relies on the result: false means the selection must not be
// deleted.
bool DT_DrawingToolManager::CopySelectionToClipboard()
{
    CDrawTool* tool = GetCurrentSelectionTool();
    if (!tool)
        return false;
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(kManagerEditClipboardVersion);
    store.SetPalettes(GetPaletteList());
    tool->SerializeToStore(store);
    // A tool that wrote nothing leaves the stream empty. Returning here keeps whatever the
    // clipboard held before.
    if (stream.GetLength() == 0)
        return false;
    stream.Reset();
    return PL_Clipboard::SetData(stream, GetClipboardFormat());
}

// The reverse of CopySelectionToClipboard: clipboard data into a memory stream, then the selection
// tool adds the content to the drawing. The version must be the one belonging to the format, 53
// for the current and 51 for the older. Without a tool, without data or when the tool adds
// nothing, it returns false before the modification flags and the view are touched.
bool DT_DrawingToolManager::PasteFromClipboard(UT_String const& format, int version)
{
    CDrawTool* tool = GetCurrentSelectionTool();
    DB_MemFile stream;
    if (!tool || !PL_Clipboard::GetData(stream, format))
        return false;
    stream.Reset();
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.SetPalettes(GetPaletteList());
    if (!tool->AddFromStore(store))
        return false;
    if (GR_DrawingObj* drawing = GetDrawingObj())
        drawing->UpdateModificationFlags();
    InvalidateView();
    return true;
}

// Does the work for cut() and OnClear(). It has no guard of its own, so an exception passes to the
// guarded command that called it. The lock is asked about without a warning, so on a locked
// drawing nothing happens and nothing is said.
void DT_DrawingToolManager::DeleteSelection(UT_String const& label)
{
    CDrawTool* tool = GetToolForFeature(CDrawTool::DeleteFeature);
    if (!tool || !tool->SelectionExist() || CheckForLockedDrawing(false))
        return;
    tool->DeleteSelection(label);
    // The deletion may have been done by the context's select tool while another tool is current.
    // That other tool took no part in the change, so it is reset.
    if (tool != m_currentTool)
        ResetCurrentTool();
    if (GR_DrawingObj* drawing = GetDrawingObj())
        drawing->UpdateModificationFlags();
    InvalidateView();
}

// --- Edit commands ---------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::copy()
{
    // The selection may exist only in the backup, so it is brought back before anything asks about
    // it; the update slot does the same, which keeps the menu state and the command in agreement.
    // The selection tool has precedence, and the text tool's own selection is tried only when that
    // tool has nothing to copy. A return inside such a lambda leaves only the lambda.
    DT_RunGuardedCommand([this] {
        RestoreSelection();
        if (SelectionToolCanCopy())
            CopySelectionToClipboard();
        else if (TextToolHasSelection())
            VectorContext().GetCurrentTextAccess().Copy();
    });
}

void DT_DrawingToolManager::updateCopy(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        const bool text = TextToolHasSelection();
        const bool enabled = SelectionToolCanCopy() || text;
        cmdUI->SetEnabled(enabled);
        // With the text tool chosen, the entry can be enabled and still show the plain label: a
        // text selection gives enabled = true, but IsTextToolChosen() is true as well, so the
        // condition fails and IDS_DT_COPY_NOTHING is used.
        cmdUI->SetText(
            ManagerEditText(enabled && !IsTextToolChosen() ? "IDS_DT_COPY_DRAWING_OBJECT" : "IDS_DT_COPY_NOTHING"));
    });
}

void DT_DrawingToolManager::cut()
{
    DT_RunGuardedCommand([this] {
        RestoreSelection();
        // The lock is tested here as well as in DeleteSelection, so that a locked drawing does not
        // have its selection copied by a cut that could not remove it. A failed test falls through
        // to the text branch.
        if (SelectionToolCanCopy() && !CheckForLockedDrawing(false)) {
            // What the clipboard did not take stays in the drawing.
            if (!CopySelectionToClipboard())
                return;
            DeleteSelection(ManagerEditText("IDS_DT_CUT_OBJECT"));
            // Only a cut replaces the paste id with a default one; copy() leaves it alone. It
            // happens after the deletion, so a cut that stops at the clipboard keeps the earlier
            // id.
            VectorContext().SetPasteID(UT_Id());
            InvalidateView();
        } else if (TextToolHasSelection()) {
            VectorContext().GetCurrentTextAccess().Cut();
            InvalidateView();
        }
    });
}

void DT_DrawingToolManager::updateCut(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        // The lock is combined with the selection tool's part only. The text tool's selection
        // enables the entry by itself, matching the two branches of cut().
        const bool enabled = (SelectionToolCanCopy() && !CheckForLockedDrawing(false)) || TextToolHasSelection();
        cmdUI->SetEnabled(enabled);
        cmdUI->SetText(
            ManagerEditText(enabled && !IsTextToolChosen() ? "IDS_DT_CUT_DRAWING_OBJECT" : "IDS_DT_CUT_NOTHING"));
    });
}

void DT_DrawingToolManager::paste()
{
    DT_RunGuardedCommand([this] {
        CDrawTool* tool = GetCurrentSelectionTool();
        // The remembered text tool takes the paste entirely: the branch ends in a return, so
        // drawing data on the clipboard is never tried while that tool is chosen. On a level that
        // is not a vector one it does nothing.
        if (m_rememberedTool == ToolEnum::Text) {
            if (GetToolType() != ToolTypeEnum::VectorToolType)
                return;
            VectorContext().GetCurrentTextAccess().Paste();
            if (GR_DrawingObj* drawing = GetDrawingObj())
                drawing->UpdateModificationFlags();
            InvalidateView();
            return;
        }
        if (!tool || !tool->IsSupportingFeature(CDrawTool::ClipboardFeature) || CheckForLockedDrawing(false))
            return;
        // The older format is only a fallback: a clipboard that offers both holds one content.
        if (PL_Clipboard::IsDataAvailable(GetClipboardFormat()))
            PasteFromClipboard(GetClipboardFormat(), kManagerEditClipboardVersion);
        else if (PL_Clipboard::IsDataAvailable(GetOldClipboardFormat()))
            PasteFromClipboard(GetOldClipboardFormat(), kManagerEditOldClipboardVersion);
    });
}

void DT_DrawingToolManager::updatePaste(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        // The condition follows the branch in paste(): with the text tool it is plain text that
        // counts, and a clipboard holding only a drawing format leaves the entry disabled.
        if (m_rememberedTool == ToolEnum::Text) {
            cmdUI->SetEnabled(ManagerEditClipboardHasText());
            cmdUI->SetText(ManagerEditText("IDS_DT_PASTE_NOTHING"));
            return;
        }
        CDrawTool* tool = GetCurrentSelectionTool();
        const bool enabled = tool && tool->IsSupportingFeature(CDrawTool::ClipboardFeature) &&
                             !CheckForLockedDrawing(false) && IsClipboardDataAvailable();
        cmdUI->SetEnabled(enabled);
        cmdUI->SetText(ManagerEditText(enabled ? "IDS_DT_PASTE_DRAWING_OBJECT" : "IDS_DT_PASTE_NOTHING"));
    });
}

void DT_DrawingToolManager::OnEditPasteSpecial() {}

void DT_DrawingToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->SetEnabled(false);
}

void DT_DrawingToolManager::OnClear()
{
    // The tests repeat those of DeleteSelection, which returns nothing to tell whether it deleted.
    // Without them, a refused deletion on a locked drawing would still go on to ClearSelection and
    // lose the user's selection. The false argument asks for no backup, since the selected objects
    // have just been deleted.
    DT_RunGuardedCommand([this] {
        RestoreSelection();
        CDrawTool* tool = GetToolForFeature(CDrawTool::DeleteFeature);
        if (!tool || !tool->SelectionExist() || CheckForLockedDrawing(false))
            return;
        DeleteSelection(ManagerEditText("IDS_DT_DELETE_OBJECT"));
        ClearSelection(false);
    });
}

void DT_DrawingToolManager::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        CDrawTool* tool = GetToolForFeature(CDrawTool::DeleteFeature);
        // The lock is left to the command itself.
        const bool enabled = tool && tool->SelectionExist() && tool->GetCurrentToolContext().GetDrawingObj();
        cmdUI->SetEnabled(enabled);
        cmdUI->SetText(ManagerEditText(enabled ? "IDS_DT_DELETE_DRAWING_OBJECT" : "IDS_DT_DELETE_NOTHING"));
    });
}

void DT_DrawingToolManager::selectAll()
{
    DT_RunGuardedCommand([this] {
        DT_ToolContext* context = GetCurrentToolContext();
        if (!context || !context->GetDrawingObj())
            return;
        // The tool's own selection is emptied before the new one is made. This also happens when
        // no selection tool is found, so the redraw below is needed either way.
        InitSelection();
        if (CDrawTool* tool = GetCurrentSelectionTool()) {
            // A temporary editing tool can be current while the remembered tool has a gesture
            // unfinished. The gesture is given up before the selection changes under it.
            ResetOverridedToolIfNeeded();
            tool->SelectAll();
        }
        InvalidateView();
    });
}

void DT_DrawingToolManager::updateSelectAll(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    // Needs no RestoreSelection, because selecting everything depends on there being a drawing and
    // not on what is selected now.
    CDrawTool* tool = GetCurrentSelectionTool();
    cmdUI->SetEnabled(tool && tool->GetCurrentToolContext().GetDrawingObj());
}

void DT_DrawingToolManager::deselect()
{
    DT_RunGuardedCommand([this] {
        CDrawTool* tool = GetCurrentSelectionTool();
        if (!tool)
            return;
        // A selection held only in the backup is brought back first, so that the tool has it to
        // empty. The tool is looked up before that, so without one the backup stays as it was.
        RestoreSelection();
        tool->SetEmptySelection();
        InvalidateView();
    });
}

void DT_DrawingToolManager::updateDeselect(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] { cmdUI->SetEnabled(!IsSelectionEmpty()); });
}

// --- Commands on the selection ---------------------------------------------------------------------------------------

void DT_DrawingToolManager::OnCommandSmoothSelection()
{
    // Smoothing exists for vector levels only, so the level is tested before the selection is
    // brought back. Whether anything is selected is tested by the update slot alone; here the tool
    // is called either way.
    DT_RunGuardedCommand([this] {
        if (GetToolType() != ToolTypeEnum::VectorToolType)
            return;
        RestoreSelection();
        CDrawTool* tool = GetCurrentSelectionTool();
        if (tool && tool->IsSupportingFeature(CDrawTool::SmoothFeature) && !CheckForLockedDrawing(false))
            tool->SmoothSelection();
    });
}

void DT_DrawingToolManager::OnUpdateCommandSmoothSelection(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        CDrawTool* tool = GetCurrentSelectionTool();
        cmdUI->SetEnabled(tool && tool->SelectionExist() && tool->IsSupportingFeature(CDrawTool::SmoothFeature) &&
                          !CheckForLockedDrawing(false));
    });
}

// Reads the holder as it stands, so callers run RestoreSelection first; otherwise a selection
// waiting in the backup would count as empty. It serves the flips and rotations as well as the
// menu state of the arrange and merge commands.
bool DT_DrawingToolManager::CanTransformSelection() const
{
    CDrawTool* tool = GetCurrentSelectionTool();
    return !m_selection->Empty() && !IsLocked() && tool && tool->IsSupportingFeature(CDrawTool::TransformFeature);
}

void DT_DrawingToolManager::TransformSelectionCommand(GR_Matrix2x3 const& matrix, char const* labelKey)
{
    // The matrix is captured by reference. The callers pass a temporary that lives until this call
    // returns, so the lambda must run within the call and not be stored.
    DT_RunGuardedCommand([this, &matrix, labelKey] {
        if (GetToolType() != ToolTypeEnum::VectorToolType)
            return;
        RestoreSelection();
        if (!CanTransformSelection())
            return;
        DT_VectorToolContext& context = VectorContext();
        // The given matrix scales or turns about the origin. The one applied is built from it
        // together with the selection, so the callers need not know where the selection lies.
        const GR_Matrix2x3 about = DT_SelectionUtil::BuildSelectionTransformationMatrix(*m_selection, matrix);
        DT_SelectionUtil::TransformSelection(context, *m_selection, about, true, ManagerEditText(labelKey));
        if (GR_DrawingObj* drawing = GetDrawingObj())
            drawing->UpdateModificationFlags();
        InvalidateView();
    });
}

void DT_DrawingToolManager::OnUpdateTransformSelectionCmd(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        cmdUI->SetEnabled(CanTransformSelection());
    });
}

void DT_DrawingToolManager::OnFlipHorizontal()
{
    // Negating x mirrors left and right: (3, 2) becomes (-3, 2) before the selection is taken into
    // account.
    TransformSelectionCommand(GR_Matrix2x3::CreateScale(GR_Vector2d(-1.0, 1.0)), "IDS_DT_FLIP_HORIZONTAL");
}

// Negating y mirrors top and bottom: (3, 2) becomes (3, -2).
void DT_DrawingToolManager::OnFlipVertical()
{
    TransformSelectionCommand(GR_Matrix2x3::CreateScale(GR_Vector2d(1.0, -1.0)), "IDS_DT_FLIP_VERTICAL");
}

void DT_DrawingToolManager::OnRotate90CounterClockwise()
{
    TransformSelectionCommand(GR_Matrix2x3::CreateRotate(std::numbers::pi / 2), "IDS_DT_ROT_90_CCW");
}

void DT_DrawingToolManager::OnRotate180()
{
    TransformSelectionCommand(GR_Matrix2x3::CreateRotate(std::numbers::pi), "IDS_DT_ROT_180");
}

void DT_DrawingToolManager::OnRotate90Clockwise()
{
    // Three quarters of a turn counter-clockwise, 270 degrees, end where 90 degrees clockwise
    // does, so all three rotations use positive angles.
    TransformSelectionCommand(GR_Matrix2x3::CreateRotate(3 * std::numbers::pi / 2), "IDS_DT_ROT_90_CW");
}

// clang-format off
void DT_DrawingToolManager::OnUpdateFlipHorizontal(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateFlipVertical(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateRotate90CounterClockwise(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateRotate180(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateRotate90Clockwise(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
// clang-format on

// --- Arrange, group and merge ----------------------------------------------------------------------------------------

void DT_DrawingToolManager::SelectionOperationCommand(void (*operation)(DT_VectorToolContext&, DT_Selection&))
{
    // Common course of the arrange, group and merge commands: vector level, selection back from
    // the backup, operation, flags, redraw. Apart from the level nothing is tested here, so the
    // operation is also called with an empty holder. The parameter is a plain function pointer,
    // which rules out lambdas that capture.
    DT_RunGuardedCommand([this, operation] {
        if (GetToolType() != ToolTypeEnum::VectorToolType)
            return;
        RestoreSelection();
        operation(VectorContext(), *m_selection);
        if (GR_DrawingObj* drawing = GetDrawingObj())
            drawing->UpdateModificationFlags();
        InvalidateView();
    });
}

void DT_DrawingToolManager::OnSendToFront()
{
    SelectionOperationCommand(&DT_SelectionUtil::SendToFront);
}

void DT_DrawingToolManager::OnSendToBack()
{
    SelectionOperationCommand(&DT_SelectionUtil::SendToBack);
}

void DT_DrawingToolManager::OnSendUpOneLayer()
{
    SelectionOperationCommand(&DT_SelectionUtil::UpOneLayer);
}

void DT_DrawingToolManager::OnSendDownOneLayer()
{
    SelectionOperationCommand(&DT_SelectionUtil::DownOneLayer);
}

void DT_DrawingToolManager::OnGroupSelection()
{
    SelectionOperationCommand(
        [](DT_VectorToolContext& context, DT_Selection& holder) { DT_SelectionUtil::Group(context, holder); });
}

void DT_DrawingToolManager::OnUnGroupSelection()
{
    SelectionOperationCommand(
        [](DT_VectorToolContext& context, DT_Selection& holder) { DT_SelectionUtil::Ungroup(context, holder); });
}

void DT_DrawingToolManager::OnMergeXLayersTo1()
{
    SelectionOperationCommand(&DT_SelectionUtil::MergeSelectionIntoOneLayer);
}

void DT_DrawingToolManager::OnMergeXLayersToN()
{
    SelectionOperationCommand(&DT_SelectionUtil::MergeSelectionIntoNLayer);
}

// clang-format off
void DT_DrawingToolManager::OnUpdateSendToFront(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
// Arranging and merging share the menu condition of the flips and rotations: a non-empty holder,
// an unlocked drawing and a selection tool that transforms. The number of selected objects plays
// no part.
void DT_DrawingToolManager::OnUpdateSendToBack(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateSendUpOneLayer(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateSendDownOneLayer(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateMergeXLayersTo1(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
void DT_DrawingToolManager::OnUpdateMergeXLayersToN(GUT_CmdUI* cmdUI) { OnUpdateTransformSelectionCmd(cmdUI); }
// clang-format on

void DT_DrawingToolManager::OnUpdateGroupSelection(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        if (GetToolType() != ToolTypeEnum::VectorToolType) {
            cmdUI->SetEnabled(false);
            return;
        }
        DT_DrawingSelection const& zone = m_selection->GetPaintedZoneSelection();
        CDrawTool* tool = GetCurrentSelectionTool();
        // Either count is enough by itself, and they are not added up: one primary object and one
        // primary text object give 1 > 1 and 1 >= 2, both false.
        const bool enoughObjects = zone.CountPrimaryObjects() > 1 || zone.CountPrimaryTextObjects() >= 2;
        // A group holds either text or vector parts, never both.
        const bool oneKind = zone.HasText() != (zone.HasContour() || zone.HasLineStyle());
        // Text together with a contour gives true != true, and a zone with neither gives false !=
        // false, so the entry is disabled in both cases.
        cmdUI->SetEnabled(enoughObjects && tool && tool->IsSupportingFeature(CDrawTool::TransformFeature) && oneKind);
    });
}

void DT_DrawingToolManager::OnUpdateUnGroupSelection(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        // Ungrouping asks only for a group within the painted zones. The level is tested first, so
        // on other levels the zones are not examined.
        cmdUI->SetEnabled(GetToolType() == ToolTypeEnum::VectorToolType &&
                          m_selection->GetPaintedZoneSelection().DetermineIfHasGroups());
    });
}

// --- Conversions of the painted zones --------------------------------------------------------------------------------

bool DT_DrawingToolManager::CanConvertZoneSelection() const
{
    // Narrower than CanTransformSelection, which accepts anything in the holder: here the painted
    // zones themselves must hold something. The two callers add the kind of content they convert.
    CDrawTool* tool = GetCurrentSelectionTool();
    return !CheckForLockedDrawing(false) && !m_selection->GetPaintedZoneSelection().IsEmpty() && tool &&
           tool->IsSupportingFeature(CDrawTool::TransformFeature);
}

void DT_DrawingToolManager::OnCommandExtractCenterline()
{
    DT_RunGuardedCommand([this] {
        DT_ToolContext* context = GetCurrentToolContext();
        if (!context || GetToolType() != ToolTypeEnum::VectorToolType)
            return;
        RestoreSelection();
        // The extractor gets the whole context and not the holder, so the selection has to be back
        // in place before this call.
        DT_CenterLineExtractor::ExtractCenterLine(*context);
        if (GR_DrawingObj* drawing = GetDrawingObj())
            drawing->UpdateModificationFlags();
        InvalidateView();
    });
}

void DT_DrawingToolManager::OnUpdateCommandExtractCenterline(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        // Centerlines come from contours, while breaking apart needs text. A zone holding only
        // text therefore disables this entry and enables the other, and a mixed zone enables both.
        cmdUI->SetEnabled(CanConvertZoneSelection() && m_selection->GetPaintedZoneSelection().HasContour());
    });
}

void DT_DrawingToolManager::OnBreakTextApart()
{
    DT_RunGuardedCommand([this] {
        DT_ToolContext* context = GetCurrentToolContext();
        if (!context || GetToolType() != ToolTypeEnum::VectorToolType)
            return;
        RestoreSelection();
        DT_TextBreaker::BreakTextApart(*context);
        InvalidateView();
    });
}

void DT_DrawingToolManager::OnUpdateBreakTextApart(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI] {
        RestoreSelection();
        cmdUI->SetEnabled(CanConvertZoneSelection() && m_selection->GetPaintedZoneSelection().HasText());
    });
}

// --- Show strokes ----------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::OnCommandShowHideStroke()
{
    DT_RunGuardedCommand([this] {
        SetShowStroke(!GetShowStroke());
        InvalidateView();
    });
}

void DT_DrawingToolManager::OnUpdateCommandShowHideStroke(GUT_CmdUI* cmdUI)
{
    if (!cmdUI)
        return;
    // Read once, so that the check mark and the label describe the same state. The label names
    // what the command will do next: while strokes are shown, the entry is checked and uses the
    // hide text.
    const bool shown = GetShowStroke();
    cmdUI->SetCheck(shown, false);
    const UT_String format =
        UT_LoadString(UT_String(shown ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW"), nullptr);
    // The show or hide text is a pattern, and the separately loaded word for strokes is filled
    // into it.
    cmdUI->SetText(UT_FormatMessage(format, UT_LoadString(UT_String("IDS_VIEWOPTIONS_STROKES_SHOWHIDE"), nullptr)));
}
