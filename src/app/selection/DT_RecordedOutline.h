#pragma once

#include "graphics/canvas/VS_RGBA.h"

#include <cstdint>
#include <functional>
#include <memory>

class CGraphicOps;
class VS_CanvasObj;

// An outline recorded once for what it is drawn from, and played at every pass of every frame: a drag and the frames
// after an edit draw the same outline many times over. A copy records its own.
class DT_RecordedOutline
{
public:
    // What an outline is drawn from: the discretisation and picking mode of the context and the colour the context
    // gives the outline's colour, and whatever the owner mixes in after (its objects and their drawings' stamps).
    class Key
    {
    public:
        Key(CGraphicOps& context, VS_RGBA color);
        void Mix(std::uint64_t value);
        std::uint64_t Value() const { return m_value; }

    private:
        std::uint64_t m_value = 0x243f6a8885a308d3ull;
    };

    DT_RecordedOutline();
    ~DT_RecordedOutline();
    DT_RecordedOutline(const DT_RecordedOutline&);
    DT_RecordedOutline& operator=(const DT_RecordedOutline&);

    // Plays the recording made for the key, recording draw first when the last one was made for another key. Key 0
    // (an outline that cannot be keyed) and a canvas that is recording already are drawn directly.
    void Draw(CGraphicOps& context, std::uint64_t key, const std::function<void(CGraphicOps&)>& draw);

private:
    std::uint64_t m_key = 0;
    std::unique_ptr<VS_CanvasObj> m_recorded;
};
