#pragma once

class SE_SoundLevelDlgData;

// A drag on the level strip. It holds the provisional frames while the mouse moves, computed afresh from the model
// at every movement; only MouseUp writes them into the model, as one change. Deleting a drag without MouseUp leaves
// the model as it was.
class SE_SoundLevelDragOperation
{
public:
    // frame: the 0-based frame under the mouse at the press, kept by the drags that need it.
    SE_SoundLevelDragOperation(SE_SoundLevelDlgData* model, long clip, long /*frame*/) : m_model(model), m_clip(clip) {}
    SE_SoundLevelDragOperation(const SE_SoundLevelDragOperation&) = delete;
    SE_SoundLevelDragOperation& operator=(const SE_SoundLevelDragOperation&) = delete;
    virtual ~SE_SoundLevelDragOperation() = default;

    virtual void MouseDragged(long frame) = 0;
    virtual void MouseUp() = 0;
    // The frames to draw for a clip while the drag lasts.
    virtual void GetStartAndStopFrame(long clip, long& start, long& stop) const = 0;

protected:
    SE_SoundLevelDlgData* m_model;
    long m_clip;
};
