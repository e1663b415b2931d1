/*
 * Remembers the context's picking mode before switching it and puts it back on destruction, so
 * nested scopes unwind correctly; the context must outlive the object.
 */
#pragma once

#include "graphics/context/CGraphicOps.h"

#include <cstdint>

// Sets the context's picking mode for a scope.
class GR_PickingModeScope
{
public:
    GR_PickingModeScope(CGraphicOps& ops, int32_t mode) : m_ops(ops), m_saved(ops.GetPickingMode())
    {
        ops.SetPickingMode(mode);
    }
    ~GR_PickingModeScope() { m_ops.SetPickingMode(m_saved); }
    GR_PickingModeScope(const GR_PickingModeScope&) = delete;
    GR_PickingModeScope& operator=(const GR_PickingModeScope&) = delete;

private:
    CGraphicOps& m_ops;
    int32_t m_saved;
};
