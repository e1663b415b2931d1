#pragma once

// What the decoder tells about its progress through an utterance, and how it learns that the user wants it to stop.
class CLipSyncProgressCallBack
{
public:
    virtual ~CLipSyncProgressCallBack() = default;

    // At the start of an utterance: its number of frames.
    virtual void SetMax(int frames) = 0;
    // After every frame (counted from 1); false stops the decoding.
    virtual bool StepTo(int frame) = 0;
};
