#pragma once

// Told by a canvas view after every change of its zoom, rotation, centre or window size; the editor window showing
// the view listens so that its scroll bars follow.
class CCanvasListener
{
public:
    virtual ~CCanvasListener() = default;

    virtual void OnZoomChanged() = 0;
};
