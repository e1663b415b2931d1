#pragma once

#include "document/media/MMX_EnvelopeDesc.h"
#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"

class SE_SoundLevelDlgData;

// A drag in the clip strip on the selected clip. Positions are in the pixels of the strip's wave view, where x / the
// model's pixels per second is a time in the clip's sound. Every movement starts again from the model's values, so
// the result depends only on the press and where the mouse is; only MouseUp writes it into the model.
class SE_SoundBufferDragOperation
{
public:
    SE_SoundBufferDragOperation(SE_SoundLevelDlgData* model, long clip) : m_model(model), m_clip(clip) {}
    SE_SoundBufferDragOperation(const SE_SoundBufferDragOperation&) = delete;
    SE_SoundBufferDragOperation& operator=(const SE_SoundBufferDragOperation&) = delete;
    virtual ~SE_SoundBufferDragOperation() = default;

    virtual void MouseDragged(const UT_Point& point) = 0;
    virtual void MouseUp() = 0;
    // What the strip draws while the drag lasts; the model's values unless the drag changes them.
    virtual float GetCurrentStopTime() const;
    virtual float GetCurrentStartTime() const;
    virtual long GetCurrentStopFrame() const;
    // True when the envelope has points.
    virtual bool GetCurrentEnvelope(MMX_EnvelopeDesc& out) const;

protected:
    // The time under an x of the wave view.
    float TimeAt(int x) const;

    SE_SoundLevelDlgData* m_model;
    long m_clip;
};

// Drags the start or the stop time of the clip's window, or the window whole.
class SE_SoundBufferDragStartStopTime : public SE_SoundBufferDragOperation
{
public:
    enum Drag_Type
    {
        eStartTime = 0,
        eStopTime = 1,
        // The start or the stop, whichever way the mouse first moves.
        eStartOrStopTime = 2,
        eWindow = 3,
    };

    SE_SoundBufferDragStartStopTime(SE_SoundLevelDlgData* model, long clip, const UT_Point& press, Drag_Type type);

    void MouseDragged(const UT_Point& point) override;
    void MouseUp() override;
    float GetCurrentStopTime() const override { return m_currentStop; }
    float GetCurrentStartTime() const override { return m_currentStart; }

    Drag_Type GetDragType() const { return m_type; }

private:
    Drag_Type m_type;
    float m_pressTime;
    float m_currentStart;
    float m_currentStop;
};

// Drags the clip's stop frame.
class SE_SoundBufferDragStopFrame : public SE_SoundBufferDragOperation
{
public:
    SE_SoundBufferDragStopFrame(SE_SoundLevelDlgData* model, long clip);

    void MouseDragged(const UT_Point& point) override;
    void MouseUp() override;
    long GetCurrentStopFrame() const override { return m_currentStop; }

private:
    long m_currentStop;
};

// Drags one point of the envelope in time and in the level of one channel; a point dragged well away from the
// loops rectangle is removed, and comes back when the mouse does.
class SE_SoundBufferDragEnvelopePoint : public SE_SoundBufferDragOperation
{
public:
    // pointIndex -1 adds a point at the press, unless the envelope is full. left: the left channel, the upper band.
    SE_SoundBufferDragEnvelopePoint(SE_SoundLevelDlgData* model, long clip, const UT_Point& press, int pointIndex,
                                    bool left, const UT_Rect& loops);

    void MouseDragged(const UT_Point& point) override;
    void MouseUp() override;
    bool GetCurrentEnvelope(MMX_EnvelopeDesc& out) const override;

    int GetPointIndex() const { return m_pointIndex; }

private:
    // How far above or below the loops rectangle the mouse takes the point away.
    static constexpr int s_removeDistance = 40;
    // Half the gap between the two channels' bands.
    static constexpr int s_bandGap = 4;

    MMX_EnvelopeDesc m_working;
    MMX_EnvelopeDesc m_base;
    bool m_left;
    int m_pointIndex;
    float m_pressTime;
    UT_Rect m_loops;
};
