/*
 * Keeps one table from cursor id to definition and hands out cursors from it. Standard shapes are
 * created with the table, while image cursors start as a file name and hot spot and are loaded at
 * the first request. Setting a cursor on a window goes through the same lookup, so it also
 * triggers that loading. A separate static function turns an angle into one of the directional
 * resize ids and does not touch the table. The table owns its cursors through raw pointers, so
 * pointers handed out are valid only until it is rebuilt or destroyed.
 */
#include "uikit/resources/RM_CursorManager.h"

#include "graphics/platform/PL_Window.h"
#include "uikit/resources/RM_GetResource.h"

#include <QWidget>

#include <cmath>

RM_CursorManager::RM_CursorManager()
{
    BuildCursorMap();
}

RM_CursorManager::~RM_CursorManager()
{
    DeleteCursors();
}

RM_CursorManager& RM_CursorManager::Instance()
{
    // Built at the first call and destroyed at program exit, which is when the destructor frees
    // the cursors.
    static RM_CursorManager s_instance;
    return s_instance;
}

void RM_CursorManager::DeleteCursors()
{
    for (auto& [id, def] : m_cursors) {
        // CursorDef has no destructor of its own, so this loop is what frees the cursors. Clearing
        // the pointer afterwards makes a second pass harmless and lets an image cursor be built
        // again.
        delete def.cursor;
        def.cursor = nullptr;
    }
}

void RM_CursorManager::BuildCursorMap()
{
    // The cursors must go before the entries, since clearing the map drops the only pointers to
    // them. On the first call the map is empty and both steps do nothing.
    DeleteCursors();
    m_cursors.clear();
    // The map copies its entries from this list, so for a moment two definitions hold the same
    // pointer. That works because CursorDef does not delete it; a deleting destructor would free
    // each standard cursor twice unless copying changed too. The two numbers after a file name are
    // the hot spot in pixels from the top left corner of the image.
    m_cursors = {
        {Arrow, CursorDef(new QCursor(Qt::ArrowCursor))},
        {Select, CursorDef("select.png", 1, 1)},
        {Drag, CursorDef("drag.png", 7, 7)},
        {DragCopy, CursorDef("drag_copy.png", 7, 7)},
        {RotateCorner, CursorDef("rotate_c.png", 4, 7)},
        {SizeFDiag, CursorDef(new QCursor(Qt::SizeFDiagCursor))},
        {SizeHor, CursorDef(new QCursor(Qt::SizeHorCursor))},
        {SizeBDiag, CursorDef(new QCursor(Qt::SizeBDiagCursor))},
        {SizeVer, CursorDef(new QCursor(Qt::SizeVerCursor))},
        {HandClosed, CursorDef("handclose.png", 7, 6)},
        {HandOpen, CursorDef("handopen.png", 8, 8)},
        {Rectangle, CursorDef("rectangl.png", 6, 7)},
        {Line, CursorDef("line.png", 7, 7)},
        {Cross, CursorDef(new QCursor(Qt::CrossCursor))},
        {Ellipse, CursorDef("ellipse.png", 6, 6)},
        {Cutter, CursorDef("cutter.png", 1, 11)},
        {Stroke, CursorDef("stroke.png", 8, 7)},
        {PolyDrag, CursorDef("poly_drag.png", 1, 1)},
        {PolyEnd, CursorDef("poly_end.png", 4, 1)},
        {PolySnap, CursorDef("poly_snap.png", 4, 1)},
        {PolyDelete, CursorDef("poly_del.png", 4, 1)},
        {PolyAdd, CursorDef("poly_add.png", 4, 1)},
        {Poly, CursorDef("poly.png", 4, 1)},
        {PickColour, CursorDef("pick_col.png", 1, 14)},
        {PaintUnpainted, CursorDef("paint_un.png", 3, 3)},
        {Perspective, CursorDef("persp.png", 0, 0)},
        {PerspectiveReset, CursorDef("pers_rst.png", 0, 0)},
        {PerspectiveAction, CursorDef("pers_act.png", 2, 1)},
        {PerspectiveOn, CursorDef("persp_on.png", 0, 0)},
        {Paint, CursorDef("paint_cu.png", 12, 14)},
        {AutoPaint, CursorDef("auto_paint.png", 11, 14)},
        {AutoUnpaint, CursorDef("auto_unpaint.png", 12, 15)},
        {Unpaint, CursorDef("unpaint.png", 12, 14)},
        {Contour, CursorDef("contour.png", 2, 1)},
        {ContourAction, CursorDef("contour_action.png", 2, 1)},
        {ContourReset, CursorDef("contour_reset.png", 2, 1)},
        {HandleClose, CursorDef("handle_close.png", 2, 1)},
        {ContourBreak, CursorDef("contour_break.png", 2, 1)},
        {HandleOpen, CursorDef("handle_open.png", 2, 1)},
        {ContourPlus, CursorDef("contour_plus.png", 2, 1)},
        {ContourOn, CursorDef("contour_on.png", 2, 1)},
        {ZoomOut, CursorDef("zoomout.png", 6, 6)},
        {ZoomIn, CursorDef("zoomin.png", 6, 6)},
        {Rotate, CursorDef("rotate.png", 7, 8)},
        {Eraser, CursorDef("eraser.png", 4, 14)},
        {Ink, CursorDef("ink_curs.png", 0, 0)},
        {SelectLasso, CursorDef("select_lasso.png", 3, 14)},
        {AddKeyPoint, CursorDef("AddKeyPoint.png", 8, 7)},
        {AddControlPoint, CursorDef("add_control_point.png", 8, 7)},
        {Resize0, CursorDef("resize0.png", 8, 7)},
        {Resize15, CursorDef("resize15.png", 7, 7)},
        {Resize30, CursorDef("resize30.png", 8, 7)},
        {Resize45, CursorDef("resize45.png", 7, 7)},
        {Resize60, CursorDef("resize60.png", 8, 7)},
        {Resize75, CursorDef("resize75.png", 7, 7)},
        {Resize90, CursorDef("resize90.png", 7, 7)},
        {ResizeMinus15, CursorDef("resizem15.png", 8, 5)},
        {ResizeMinus30, CursorDef("resizem30.png", 8, 8)},
        {ResizeMinus45, CursorDef("resizem45.png", 7, 7)},
        {ResizeMinus60, CursorDef("resizem60.png", 8, 7)},
        {ResizeMinus75, CursorDef("resizem75.png", 7, 7)},
        {TimelineLeftRight, CursorDef("tl_left_right.png", 9, 8)},
        {FunctionAddControlPoint, CursorDef("fe_add_control_point.png", 0, 0)},
        {FunctionDeleteControlPoint, CursorDef("fe_delete_control_point.png", 0, 0)},
        {TextAdd, CursorDef("text_add.png", 8, 8)},
        {TextEdit, CursorDef("text_edit.png", 8, 8)},
    };
}

void RM_CursorManager::BuildCursorFromDef(CursorDef& def)
{
    // Standard shapes arrive with their cursor and leave here, as do images already loaded, so
    // each file is read once per build of the table.
    if (def.cursor || !def.fileName) {
        return;
    }
    // The pointer is set even when the image could not be loaded, so a failed load is not tried
    // again until the table is rebuilt.
    def.cursor = new QCursor(RM_LoadCursor(UT_String(def.fileName), def.hotX, def.hotY));
}

QCursor const* RM_CursorManager::GetCursor(Cursor id)
{
    // A find leaves the table as it is for an unknown id; CursorDef has no default constructor, so
    // the index operator would not compile here.
    auto const found = m_cursors.find(id);
    if (id == NoCursor || found == m_cursors.end()) {
        return nullptr;
    }
    // The definition is changed inside the map, which is how the cursor is still there for the
    // next request.
    BuildCursorFromDef(found->second);
    return found->second.cursor;
}

void RM_CursorManager::ChangeCursor(Cursor id, PL_Window const& window)
{
    QCursor const* const cursor = GetCursor(id);
    QWidget* const widget = window.GetQWidget();
    if (cursor && widget) {
        // The widget takes its own QCursor value, so it does not depend on the table's pointer
        // afterwards.
        widget->setCursor(*cursor);
    }
}

RM_CursorManager::Cursor RM_CursorManager::GetClosestDirectionnalCursor(double angle)
{
    // Entry i stands for i * 15 degrees. A resize arrow looks the same after half a turn, so 105
    // degrees shares the entry of -75, and the twelve entries cover all 180 degrees.
    static constexpr Cursor kByDirection[12] = {Resize0,       Resize15,      Resize30,      Resize45,
                                                Resize60,      Resize75,      Resize90,      ResizeMinus75,
                                                ResizeMinus60, ResizeMinus45, ResizeMinus30, ResizeMinus15};
    // NaN and infinity have no integer value, and converting them below would be undefined
    // behaviour.
    if (!std::isfinite(angle)) {
        return Resize0;
    }
    // Far out angles are first brought nearer, so that the step count fits an integer; the direction stays.
    if (std::fabs(angle) > 1.0e6) {
        // Taking off whole half turns does not change which entry fits, because the table repeats
        // every 180 degrees.
        angle = std::fmod(angle, 180.0);
    }
    int const steps = int(std::floor(angle / 7.5 + 0.5));
    int const direction = steps / 2;
    int index = direction % 12;
    // The remainder keeps the sign of its left operand in C++. An angle of -30 gives -4 steps and
    // direction -2, which becomes index 10, the entry for -30.
    if (index < 0) {
        index += 12;
    }
    return kByDirection[index];
}
