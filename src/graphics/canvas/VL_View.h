#pragma once

#include "graphics/vector/VS_Matrix.h"

class CGraphicOps;

// What an editor's view gives a drawing context: which kind of view it is, the user's pan and zoom, and the
// matrices it installs.
class VL_View
{
public:
    enum ViewType
    {
        NoView = 0,
        CameraView = 1,
        SideView = 2,
        TopView = 3,
        DrawingView = 4,
    };

    virtual ~VL_View() = default;

    virtual int GetViewType() const = 0;
    // The pan offset and zoom, applied after the projection in normalised device space.
    virtual VS_Matrix GetGrabberMatrix() const = 0;
    // Installs the projection and view matrices of the frame into the context and attaches the view to it.
    virtual void SetupGraphicOps(CGraphicOps& context, int frame) = 0;
};
