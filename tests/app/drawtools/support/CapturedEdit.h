#pragma once

#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "graphics/drawing/GR_DrawingAccess.h"

#include <functional>
#include <memory>

namespace CapturedEdit {

// The command an edit through the editing interface gives, as a tool capturing it for itself gets it: null when the
// edit changed nothing.
inline std::unique_ptr<DT_VectorDrawingCommand> Capture(GR_DrawingAccess& access,
                                                        std::function<void(GR_DrawingAccess&)> const& edit)
{
    DT_Util::UndoListener listener;
    access.AddListener(&listener);
    edit(access);
    access.RemoveListener(&listener);
    return std::unique_ptr<DT_VectorDrawingCommand>(listener.Retrieve());
}

} // namespace CapturedEdit
