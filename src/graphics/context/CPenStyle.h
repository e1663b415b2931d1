#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/GR_LineStyle.h"

#include <cstdint>

// A named brush setting of the drawing tools: pressure makes a stroke vary between the minimum and the maximum size,
// the smoothing tells the freehand tools how much to smooth, and the colour is a palette colour id.
class CPenStyle : public CPersistentObjBase
{
public:
    // The largest size a user can type.
    static constexpr uint32_t PRESSURE_MAX = 1000;
    // The most smoothing a user can type.
    static constexpr uint32_t SMOOTH_MAX = 10;

    // Sizes 3 to 12, name "Pen", attribute 0, a newly generated colour id, smoothing 2.
    CPenStyle();
    CPenStyle(const CPenStyle&) = default;
    CPenStyle& operator=(const CPenStyle&) = default;
    ~CPenStyle() override;

    uint32_t GetMinSize() const { return m_minSize; }
    void SetMinSize(uint32_t size) { m_minSize = size; }
    // Also the thickness of the line the pen draws.
    uint32_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(uint32_t size) { m_maxSize = size; }
    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    // Stored, copied and compared with the pen; its meaning belongs to the tools.
    int32_t GetAttribute() const { return m_attribute; }
    void SetAttribute(int32_t attribute) { m_attribute = attribute; }
    CM_ColorId_t GetColorID() const { return m_colorId; }
    void SetColorID(const CM_ColorId_t& colorId) { m_colorId = colorId; }
    uint32_t GetSmoothing() const { return m_smoothing; }
    void SetSmoothing(uint32_t smoothing) { m_smoothing = smoothing; }

    // Sizes, name (case-sensitive), attribute and colour; the smoothing is not compared.
    bool operator==(const CPenStyle& other) const;
    bool operator!=(const CPenStyle& other) const { return !(*this == other); }

    // A thick line of the maximum size in the pen's colour; a pen of maximum size 0 draws a hair line.
    GR_LineStyle GetLineStyle() const;

    // Record: minimum and maximum size, attribute, colour id, name, smoothing. Files before version 52 have no
    // smoothing field and carry it in the name instead, after a NUL.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

private:
    uint32_t m_minSize = 3;
    uint32_t m_maxSize = 12;
    UT_String m_name;
    int32_t m_attribute = 0;
    CM_ColorId_t m_colorId;
    uint32_t m_smoothing = 2;
};
