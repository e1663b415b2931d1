#pragma once

// The test program run a second time as the program a drag goes to: it shows a drop target, prints "ready" and the
// target's place on the screen ("ready x y width height"), "over <count>" whenever the drag has moved over the
// target once more, and once a drop arrives "dropped <name> <action>" (copy, move or link), and ends; "nothing" when
// its standard input closes first.
namespace DragReceiverProcess {

// The environment variable that asks for it.
inline constexpr char kVariable[] = "QD_DRAG_RECEIVER";

bool IsAsked();
int Run();

} // namespace DragReceiverProcess
