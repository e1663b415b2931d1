#pragma once

class CDrawTool;
class DT_BezierPathRecorder;

namespace DT_GestureFeedback {

// Shows the recorder's gesture on the drawing view's temporary overlay window; nothing when the tool's manager has
// no view, the view can give no window, or the tool has no drawing context.
void DrawOnTemporaryOverlay(CDrawTool const& tool, DT_BezierPathRecorder& recorder);

// Redraws the tool's canvas later, when the tool has one.
void InvalidateCanvas(CDrawTool const& tool);

} // namespace DT_GestureFeedback
