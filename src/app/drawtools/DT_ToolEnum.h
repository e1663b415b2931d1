#pragma once

#include <cstdint>

// The numbers of the drawing tools, the same in every tool context. The manager remembers the number the user chose
// and looks it up again in the context of each new level; the manager's class spells it
// DT_DrawingToolManager::ToolEnum.
enum class DT_ToolEnum : int32_t
{
    NoTool = 0,
    Grabber = 1,
    CloseGap = 2,
    ContourEditor = 3,
    EditTexture = 4,
    Ellipse = 5,
    Eraser = 6,
    Brush = 7,
    Line = 8,
    Paint = 9,
    PaintUnpainted = 10,
    Pencil = 11,
    Perspective = 12,
    Dropper = 13,
    Polyline = 14,
    Rectangle = 15,
    BrushSelection = 16,
    RepositionAll = 17,
    Select = 18,
    Stroke = 19,
    Unpaint = 20,
    Cutter = 21,
    Scissor = 22,
    Zoom = 23,
    CanvasRotate = 24,
    Text = 25,
};

// The kind of the current level, which picks the tool context: 0 when no level or another kind is current.
enum class DT_ToolTypeEnum : int32_t
{
    NoToolType = 0,
    VectorToolType = 1,
    BitmapToolType = 2,
    SoundToolType = 3,
    MediaToolType = 4,
};
