#pragma once

#include "app/toolbase/DT_Cursor.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/vector/GR_Vector2d.h"
#include "uikit/resources/RM_CursorManager.h"

#include <cstdint>

class CCanvas;
class CGraphicOps;
class CPersistentStore;
class DT_ToolContext;
class GR_DrawingAccess;
class GR_Layer;
struct OB_FontPropUpdateData;
struct OB_PenStyleUpdateData;
class UT_String;

// The base of every tool that works in the drawing view. The manager owns the tools, hands them input, has them draw
// their feedback and asks them which of its commands they serve (Feature). Every operation but ResetTool and Draw
// has a harmless default, so a tool overrides only what it does.
class CDrawTool
{
public:
    // What a tool serves; a tool supports a value when every bit of it is in its mask.
    enum Feature : uint32_t
    {
        NoFeature = 0,
        DeleteFeature = 1,          // clear and delete its selection
        SmoothFeature = 2,          // smooth its selection
        ClipboardFeature = 4,       // cut, copy and paste through SerializeToStore / AddFromStore
        SelectionFeature = 8,       // holds (and draws) a selection of its own
        TransformFeature = 16,      // flip, rotate, arrange, merge, group and the like on the painted-zone selection
        ViewNavigationFeature = 32, // the tool it temporarily overrides is not reset
    };

    explicit CDrawTool(DT_ToolContext& context);
    CDrawTool(CDrawTool const&) = delete;
    CDrawTool& operator=(CDrawTool const&) = delete;
    virtual ~CDrawTool();

    virtual void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure);
    virtual void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point);
    virtual void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count);
    virtual void OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point);
    virtual void OnRButtonUp(PL_Keyboard::Flags flags, UT_Point const& point);
    // The pointer moved over the view with no button down.
    virtual void OnHover(UT_Point const& point);
    // Drops any gesture in progress and goes back to idle.
    virtual void ResetTool() = 0;
    virtual void ActivateTool();
    // The tool is left: another tool, or the same one again, is being chosen.
    virtual void DeactivateTool();
    // Takes the context's pen style.
    virtual void SetToolContext();
    virtual bool OnKeyUp(PL_Keyboard::Key key);
    virtual bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat);
    // Whether the tool takes the key before the menus' shortcuts do; none by default.
    virtual bool ClaimsKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const;
    // The tool's feedback: rubber bands, handles, its selection.
    virtual void Draw(CGraphicOps& ops) = 0;
    // True when the tool drew the current drawing itself; by default the view draws it.
    virtual bool DrawCurrentDrawing(CGraphicOps& ops);
    // One cursor object per tool, shared with the cursor manager; its system cursor follows GetCursor.
    virtual UT_SharedPtr<DT_Cursor> GetToolCursor(UT_Point const& point);
    virtual RM_CursorManager::Cursor GetCursor(UT_Point const& point);
    virtual void SetPenStyle(CPenStyle const& penStyle, OB_PenStyleUpdateData const& change) const;
    virtual void GetPenStyle();
    virtual void SerializeToStore(CPersistentStore& store);
    virtual bool AddFromStore(CPersistentStore& store);
    virtual void SetFontProperties(OB_FontPropUpdateData const& change);
    virtual bool SelectionExist() const;
    virtual void SetEmptySelection();
    virtual bool SelectAll();
    virtual void DeleteSelection(UT_String const& undoLabel);
    virtual void SmoothSelection();
    virtual bool IsSupportingFeature(Feature feature) const;
    // False: the manager gives the tool no input while the current drawing is locked.
    virtual bool LockedDrawingAware() const;
    // The tool's own selection state for undo snapshots; false when it has none (or could not apply it).
    virtual bool StoreSelection(CPersistentStore& store);
    virtual bool RestoreSelection(CPersistentStore& store);

    DT_ToolContext& GetCurrentToolContext() const { return *m_context; }
    CGraphicOps* GetCurrentGrOps() const;
    // The vector context's access, bound to the current drawing; throws std::logic_error for other contexts.
    GR_DrawingAccess& GetDrawingAccess() const;
    // Throws std::runtime_error "Invalid canvas abort" while the manager has no view.
    CCanvas& GetCanvas() const;

    // Whether the pointer moved more than 2 pixels from the anchor on either axis.
    bool TestDelta(UT_Point const& point) const;
    // The model vector from the anchor to the point; with Shift held the device vector first turns to the nearest
    // multiple of 15 degrees, keeping its length.
    GR_Vector2d GetWorldDelta(UT_Point const& point) const;
    // The point at the distance of `to` from `from`, turned to the nearest multiple of 15 degrees; truncated.
    UT_Point ConstraintLineAt15degrees(UT_Point const& from, UT_Point const& to) const;
    // Redraws after the tool inserted the layer, applying the merge-with-top-layer policy of the vector context.
    void UpdateAndDrawLayerObject(GR_Layer* layer) const;

    // The point of the last button-down that starts a drag, in device coordinates.
    UT_Point const& GetAnchor() const { return m_anchor; }
    void SetAnchor(UT_Point const& anchor) { m_anchor = anchor; }

protected:
    CPenStyle m_penStyle;

private:
    UT_SharedPtr<DT_Cursor> m_cursor;
    DT_ToolContext* m_context;
    UT_Point m_anchor;
};

// Feature values combine with | into a value of the same type.
constexpr CDrawTool::Feature operator|(CDrawTool::Feature a, CDrawTool::Feature b)
{
    return static_cast<CDrawTool::Feature>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
