#pragma once

#include <cstdint>

// The modification stamp of a drawing: one value of a process-wide counter, taken afresh whenever the drawing
// changes. Whatever is derived from a drawing (a grid index, a rendering) keeps the stamp it was built for and is
// rebuilt when the drawing's stamp differs. Stamps are compared for equality only.
class GR_DrawingObjModif
{
public:
    // The value 0, which no fresh stamp ever has.
    GR_DrawingObjModif() = default;

    // A stamp that no drawing has carried before.
    static GR_DrawingObjModif Fresh();
    // Takes a fresh value.
    void Renew() { *this = Fresh(); }

    uint64_t GetValue() const { return m_value; }

    bool operator==(const GR_DrawingObjModif& other) const { return m_value == other.m_value; }
    bool operator!=(const GR_DrawingObjModif& other) const { return m_value != other.m_value; }

    // The last value handed out; 0 before the first. Not atomic: drawings live on the user interface thread.
    static uint64_t m_globalVal;

private:
    uint64_t m_value = 0;
};
