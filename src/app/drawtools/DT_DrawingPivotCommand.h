#pragma once

#include "document/scene/AS_DrawingKey.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_String.h"
#include "graphics/vector/GR_Point2d.h"

// Sets or clears the pivot of one vector drawing. The select tool gathers one per drawing whose pivot the user moved
// into a group, filed under GetLabel().
class DT_DrawingPivotCommand : public UT_Command
{
public:
    static constexpr unsigned s_size = 16;

    // With hasPivot false the point is not used: the pivot is removed.
    DT_DrawingPivotCommand(const AS_DopeSheetId& scene, AS_DrawingKey& drawing, bool hasPivot, GR_Point2d pivot);

    // Returns the command that puts the previous pivot back. A missing target throws and changes nothing.
    UT_Command* Execute() override;
    unsigned GetSize() const override { return s_size; }
    void RestoreContext() override;

    static UT_String GetLabel();

private:
    GUT_CommandContext m_context;
    AS_DrawingKey m_drawing{AS_DopeSheetId(-1), AS_CommonLevelId(), -1};
    bool m_hasPivot;
    GR_Point2d m_pivot;
};
