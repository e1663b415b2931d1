/*
 * Numbers objects by their place in the object list, counted from 1, and paints each in the colour
 * that encodes its number. The colour queries ignore their arguments and answer the current
 * colour, which beginning an object sets and ending it restores. Looking up a pixel decodes the
 * number again, so the list must not be cleared while its image is still being read.
 */
#include "graphics/context/GR_PickingColorTransform.h"

#include <iterator>

GR_PickingColorTransform::~GR_PickingColorTransform() = default;

VS_RGBA GR_PickingColorTransform::IndexColor(uint32_t index)
{
    // Index 70000 gives (112, 17, 1), since 112 + 17 × 256 + 1 × 65536 = 70000; At adds the bytes
    // up the same way.
    return VS_RGBA(static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>((index >> 8) & 0xFF),
                   static_cast<uint8_t>((index >> 16) & 0xFF), 255);
}

VS_RGBA GR_PickingColorTransform::GetColor(const CM_BaseColorObj* /*color*/)
{
    return m_currentColor;
}

VS_RGBA GR_PickingColorTransform::GetColor(const UT_SharedPtr<GR_Color>& /*reference*/,
                                           const CM_BaseColorObj* /*color*/) const
{
    return m_currentColor;
}

VS_RGBA GR_PickingColorTransform::GetColor(const UT_SharedPtr<GR_Color>& /*reference*/,
                                           const CM_BaseColorObj* /*color*/, float /*gradientPosition*/) const
{
    return m_currentColor;
}

void GR_PickingColorTransform::ApplyColorTransform(const VS_ArrayType<VS_RGBA>& in, VS_ArrayType<VS_RGBA>& out) const
{
    out.assign(in.size(), m_currentColor);
}

GR_PickingColorTransform::Context GR_PickingColorTransform::BeginPickableObj(GR_PickableObj* object)
{
    const Context previous{m_currentColor};
    m_objects.emplace_back(object);
    const auto index = static_cast<uint32_t>(m_objects.size());
    m_currentColor = index <= s_maxIndex ? IndexColor(index) : IndexColor(0);
    return previous;
}

void GR_PickingColorTransform::EndPickableObj(const Context& context)
{
    // No stack is kept here: nesting lives in the callers' contexts, so they must be ended in
    // reverse order.
    m_currentColor = context.m_color;
}

GR_PickableObj* GR_PickingColorTransform::At(VS_RGBA color) const
{
    const uint32_t index = color.r + 256u * color.g + 65536u * color.b;
    if (index == 0 || index > m_objects.size())
        return nullptr;
    return m_objects[index - 1].get();
}

void GR_PickingColorTransform::ClearPickingObjCol()
{
    m_currentColor = VS_RGBA(0, 0, 0, 255);
    m_objects.clear();
}

std::vector<std::shared_ptr<GR_PickableObj>> GR_PickingColorTransform::ObjectsAfter(uint32_t count) const
{
    if (count >= m_objects.size())
        return {};
    return {m_objects.begin() + count, m_objects.end()};
}

uint32_t GR_PickingColorTransform::AddObjects(std::vector<std::shared_ptr<GR_PickableObj>> objects)
{
    const uint64_t first = m_objects.size() + 1;
    // With 16777213 objects present, two more end at 16777215 and fit; a third would need a fourth
    // colour byte, so all three are refused.
    if (objects.empty() || first + objects.size() - 1 > s_maxIndex)
        return 0;
    m_objects.insert(m_objects.end(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
    return static_cast<uint32_t>(first);
}
