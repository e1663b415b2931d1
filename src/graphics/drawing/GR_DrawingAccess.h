#pragma once

// The one editing interface of a vector drawing. Every change it makes is reported to its listeners as an event
// naming one node of the layer tree by its position; the listener interface and the two listeners the drawing model
// provides are declared here and defined in their own headers.
class GR_DrawingAccess
{
public:
    class GR_Listener;
    class GR_ChangeListener;
    class GR_LayerListener;
};
