#pragma once

#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/text/GR_TextBlockFormat.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CGraphicOps;
class DT_ToolContext;
class GR_BezierPath2d;
class GR_TextLayer;
class GR_TextNode;
class GR_VectorDrawingObj;
class UT_String;
struct OB_FontPropUpdateData;

// The one way the drawing tools create, edit, move and delete the text layers of the drawing being edited.
//
// The layer objects of a drawing are replaced whenever a text swap is undone or redone, so the current layer is
// kept by the position of its node in the drawing's text tree and looked up again before nearly every use. Every
// change becomes one DT_SwapTextLayerCommand; keystrokes that change text are grouped into typing runs of one undo
// entry each. Text moves through the system clipboard as plain text.
class DT_TextAccess
{
public:
    explicit DT_TextAccess(DT_ToolContext* context);
    DT_TextAccess(DT_TextAccess const&) = delete;
    DT_TextAccess& operator=(DT_TextAccess const&) = delete;
    virtual ~DT_TextAccess();

    void SetCurrentDrawing(GR_VectorDrawingObj* drawing) { m_drawing = drawing; }
    GR_VectorDrawingObj* GetCurrentDrawing() const { return m_drawing; }

    // --- Current layer ------------------------------------------------------------------------------------------
    // Looks the layer up again at the kept position, when there is a current layer or force is true. An undo made
    // elsewhere can replace or delete the node: whatever text layer lies at the position now is the current one, and
    // none when nothing does, so the access never keeps a layer that is gone.
    void UpdateCurrentTextLayer(bool force);
    // Null, or a layer no text node holds, leaves no current layer (the position stays).
    void SetCurrentTextLayer(const GR_TextLayer* layer);
    GR_TextLayer* GetCurrentTextObject();
    // The current layer's four box corners; four (0, 0) points without a layer.
    void GetCurrentBox(GR_Point2d* corners) const;
    bool IsCurrentInFixedWidthMode();
    // The caret's two ends in drawing coordinates; left as they are without a layer.
    void GetTextCursorWPos(GR_Point2d& bottom, GR_Point2d& top);
    bool HasSelection() const;
    const UT_NodePosition& GetPosition() const { return m_position; }
    void SetPosition(const UT_NodePosition& position) { m_position = position; }

    // --- Hit testing -------------------------------------------------------------------------------------------
    // The front-most text layer whose box holds the point; with makeCurrent it becomes the current layer.
    bool PointIsOnText(const GR_Point2d& point, bool makeCurrent);
    // Bottom to top, every text layer whose bounds meet the bounds of the path's points.
    void GetIntersectingTextLayers(const GR_BezierPath2d& path, std::vector<const GR_TextLayer*>& out) const;
    // Whether the point lies in the quadrilateral of the four corners.
    static bool pointIsInsideBox(GR_Point2d point, const GR_Point2d corners[4]);

    // --- Selecting characters with the mouse ----------------------------------------------------------------------
    bool StartHighlighting(const GR_Point2d& point);
    void ContinueHighlighting(const GR_Point2d& point);
    void StopHighlighting(const GR_Point2d& point);

    // --- Creation, deletion, width and move ------------------------------------------------------------------
    // A new layer on top of the text tree, placed at the point (or a copy of the source moved by the offset); one
    // undo entry when asked. Null when the access has no drawing to make it in.
    GR_TextNode* CreateNewTextObject(const GR_Point2d& at, const GR_Point2d& second, bool recordUndo,
                                     const GR_TextLayer* source, const GR_Vector2d& offset);
    // Ends the editing of the current layer; a layer without a character is deleted as an undo entry of its own,
    // unless nothing happened to it since the step that made it: that step is then taken back, and the block leaves
    // neither a layer nor an entry.
    void StopEditing();
    void SetCurrentTextBlockWidth(double width);
    void SetFixedWidthMode(bool fixed);
    void BeginMove();
    void MoveTextObject(const GR_Vector2d& delta);
    // One undo entry, also when the layer did not move.
    void EndMove();

    // --- Formatting -----------------------------------------------------------------------------------------------
    // Applies the current font properties the notice names to the current layer; the current layer afterwards.
    GR_TextLayer* SetFontProperties(const OB_FontPropUpdateData& change, bool unused);
    // Publishes the format at the caret as the current font properties and pen colour.
    void updateFontTab();

    // --- Keyboard, selection and clipboard ----------------------------------------------------------------------
    // One key press while typing: a Qt key code and the characters it produced (possibly none).
    void ManageKeyboardInput(PL_Keyboard::Key key, const UT_String& text);
    // Whether the access handles the key itself while typing with Command held (select all, the clipboard, undo).
    static bool TakesCommandKey(int keyCode);
    void SelectAll();
    void Copy();
    // Cut and Paste are undo entries of their own, as their keys are.
    void Cut();
    void Paste();
    static void CopyText(GR_TextLayer* layer);
    void PasteText(GR_TextLayer* layer);
    void DrawCurrentWithSelection(CGraphicOps& ops);

    // --- Undo building blocks ---------------------------------------------------------------------------------
    // A copy of the current layer to edit; a current layer must exist.
    GR_TextLayer* BeginUndo();
    // Records the change from the current layer to the copy as one undo entry and applies it; owns the copy.
    void EndUndo(GR_TextLayer* copy, const UT_String& label, DT_SwapTextLayerCommand::Type type);

    // A typing run joins further keys to its one undo entry while its entry is still the last one done.
    bool IsTypingRunOpen() const;
    void CloseTypingRun() { m_typingRun = false; }
    // The newest undo step made the current block: the text first typed into it joins that step, so that undoing
    // the typing takes the empty block away too.
    void NoteNewBlockStep();
    // The width a new block is dragged to while it is made: one step with the making of the block, while that is
    // still the newest one.
    void SetNewBlockWidth(double width);

private:
    enum class KeyClass
    {
        Change,
        NoOp,
        Navigation,
        Select,
        Clipboard,
        Ignored,
    };

    // Whether the newest step is still the one that made the current block.
    bool IsNewBlockStepNewest() const;
    // Takes the step that made the current block back when it is still the newest one; whether it did.
    bool TakeBackUntouchedNewBlock();
    KeyClass EditForKey(GR_TextLayer& copy, int keyCode, const UT_String& text, bool shift);
    KeyClass EditForCommandKey(GR_TextLayer& copy, int keyCode, bool shift);
    void Commit(GR_TextLayer* copy, KeyClass kind);
    // A change of the width settings as one undo entry under the label of the key.
    void EditWidth(const char* labelKey, const std::function<void(GR_TextLayer&)>& edit);
    // Replaces the current layer by the copy without an undo entry; deletes the copy.
    void ApplyWithoutUndo(GR_TextLayer* copy);
    void RecordTyping(GR_TextLayer* copy);
    void AddSwap(const GR_TextNode& node, DT_SwapTextLayerCommand::Type type, const UT_String& label);
    void UpdateModificationFlags();
    // The text layer at the kept position now, if any.
    GR_TextLayer* LayerAtPosition() const;
    // The same, when there is a current layer.
    GR_TextLayer* CurrentLayerNow() const;

    GR_VectorDrawingObj* m_drawing = nullptr;

    // The font properties last applied or read; the outline colour stays invalid.
    FUI_FontProperties m_properties;

    DT_ToolContext* m_toolContext;
    GR_TextLayer* m_currentLayer = nullptr;

    UT_NodePosition m_position;
    GR_TextLayer* m_moveCopy = nullptr;
    bool m_typingRun = false;
    // The history's length when the run's entry was added: an undo, redo or any other entry ends the run.
    std::size_t m_runUndoCount = 0;
    // The serial of the step that made the current block, while nothing has been typed into it.
    std::optional<std::uint64_t> m_newBlockStep;
    bool m_shiftPressed = false;
    bool m_commandPressed = false;
};
