#pragma once

#include <QCursor>

#include <map>

class PL_Window;

// The application's mouse cursors by id: standard shapes, and images of the "cursors/macos/" resources with their
// hot spots, built the first time they are asked for and kept to the end of the run. User interface thread only.
class RM_CursorManager
{
public:
    enum Cursor : int
    {
        NoCursor = 0,
        Arrow = 1,
        Select = 2,
        Drag = 3,
        DragCopy = 4,
        RotateCorner = 5,
        SizeFDiag = 6,
        SizeHor = 7,
        SizeBDiag = 8,
        SizeVer = 9,
        HandClosed = 11,
        HandOpen = 12,
        Rectangle = 13,
        Line = 14,
        Cross = 15,
        Ellipse = 16,
        Cutter = 17,
        Stroke = 18,
        PolyDrag = 19,
        PolyEnd = 20,
        PolySnap = 21,
        PolyDelete = 22,
        PolyAdd = 23,
        Poly = 24,
        PickColour = 25,
        PaintUnpainted = 26,
        Perspective = 27,
        PerspectiveReset = 28,
        PerspectiveAction = 29,
        PerspectiveOn = 30,
        Paint = 31,
        AutoPaint = 32,
        AutoUnpaint = 33,
        Unpaint = 34,
        Contour = 35,
        ContourAction = 36,
        ContourReset = 37,
        HandleClose = 38,
        ContourBreak = 39,
        HandleOpen = 40,
        ContourPlus = 41,
        ContourOn = 42,
        ZoomOut = 43,
        ZoomIn = 44,
        Rotate = 45,
        Eraser = 46,
        Ink = 47,
        SelectLasso = 48,
        AddKeyPoint = 49,
        AddControlPoint = 50,
        Resize0 = 51,
        Resize15 = 52,
        Resize30 = 53,
        Resize45 = 54,
        Resize60 = 55,
        Resize75 = 56,
        Resize90 = 57,
        ResizeMinus15 = 58,
        ResizeMinus30 = 59,
        ResizeMinus45 = 60,
        ResizeMinus60 = 61,
        ResizeMinus75 = 62,
        TimelineLeftRight = 63,
        FunctionAddControlPoint = 64,
        FunctionDeleteControlPoint = 65,
        TextAdd = 66,
        TextEdit = 67,
    };

    struct CursorDef
    {
        // A ready cursor, owned by the manager.
        explicit CursorDef(QCursor* ready) : cursor(ready) {}
        // A cursor made from the image on first use.
        CursorDef(char const* file, int x, int y) : fileName(file), hotX(x), hotY(y) {}

        char const* fileName = nullptr;
        int hotX = -1;
        int hotY = -1;
        QCursor* cursor = nullptr;
    };

    virtual ~RM_CursorManager();

    static RM_CursorManager& Instance();

    // Sets the cursor on the window's widget; id 0, an id without a cursor, or a window without a widget changes
    // nothing.
    void ChangeCursor(Cursor id, PL_Window const& window);
    // The directional resize cursor nearest an angle in degrees (0 to 90 and -15 to -75, in steps of 15).
    static Cursor GetClosestDirectionnalCursor(double angle);

    // Empties the table and fills it again.
    void BuildCursorMap();
    // Makes the definition's cursor if it has none yet.
    void BuildCursorFromDef(CursorDef& def);

    // The cursor of an id, built if needed; null for an id without one.
    QCursor const* GetCursor(Cursor id);

private:
    RM_CursorManager();
    RM_CursorManager(RM_CursorManager const&) = delete;
    RM_CursorManager& operator=(RM_CursorManager const&) = delete;

    void DeleteCursors();

    std::map<Cursor, CursorDef> m_cursors;
};
