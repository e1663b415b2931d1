#pragma once

#include <functional>

class QPainter;

// Worker threads for drawing that splits into parts sharing no pixel (a fill's tiles, a repair's bands).
namespace VS_SideBySide {

// How many workers can run beside the calling thread.
int Helpers();

// Whether painters of their own on the painter's image, given its transform and render hints, draw what it draws: it
// paints on an image, blending over at full opacity.
bool PaintsAsItsImage(const QPainter& painter);

// Runs the work on this thread and on as many workers besides, and returns once all have ended: a failure of any is
// thrown here.
void Run(int helpers, const std::function<void()>& work);

} // namespace VS_SideBySide
