/*
 * Draws an outline through a canvas recording that is replayed for as long as its key stays the
 * same. The owner builds a Key from the context, mixes in whatever else the outline depends on,
 * and hands its value to Draw. Draw records when there is no recording or the key has changed,
 * then plays the result.
 */
#include "app/selection/DT_RecordedOutline.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/GR_LayerRenderer.h"

#include <cstring>

DT_RecordedOutline::Key::Key(CGraphicOps& context, VS_RGBA color)
{
    const float scale = GR_LayerRenderer().GetDiscretizationScale(context);
    std::uint32_t scaleBits = 0;
    // The bits are taken unrounded, so scales that differ only slightly still count as different.
    std::memcpy(&scaleBits, &scale, sizeof scaleBits);
    Mix(scaleBits);
    Mix(static_cast<std::uint64_t>(context.GetPickingMode()));
    const VS_RGBA applied =
        context.ApplyColor(std::uint32_t(color.r) | std::uint32_t(color.g) << 8 | std::uint32_t(color.b) << 16);
    Mix(std::uint64_t(applied.r) | std::uint64_t(applied.g) << 8 | std::uint64_t(applied.b) << 16 |
        std::uint64_t(applied.a) << 24);
}

void DT_RecordedOutline::Key::Mix(std::uint64_t value)
{
    m_value = (m_value ^ value) * 0x100000001b3ull;
    m_value ^= m_value >> 29;
}

DT_RecordedOutline::DT_RecordedOutline() = default;

DT_RecordedOutline::~DT_RecordedOutline() = default;

DT_RecordedOutline::DT_RecordedOutline(const DT_RecordedOutline&) {}

DT_RecordedOutline& DT_RecordedOutline::operator=(const DT_RecordedOutline&)
{
    // The target drops its own recording and key, so its next keyed Draw records afresh.
    m_recorded.reset();
    m_key = 0;
    return *this;
}

void DT_RecordedOutline::Draw(CGraphicOps& context, std::uint64_t key, const std::function<void(CGraphicOps&)>& draw)
{
    VS_Canvas* canvas = context.GetVisualBuilder();
    if (!canvas)
        return;
    if (key == 0 || canvas->IsRecording()) {
        draw(context);
        return;
    }
    if (!m_recorded || m_key != key) {
        m_recorded.reset();
        canvas->Begin(false);
        draw(context);
        m_recorded.reset(canvas->End());
        // The key is set only after recording has ended; if draw throws, the next call records
        // again.
        m_key = key;
    }
    if (!m_recorded)
        return;
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    m_recorded->Draw(canvas, nullptr, false, none, none, 0xff);
}
