#pragma once

#include "foundation/messages/UT_Progress.h"

// For tasks nobody watches: takes every report and never cancels.
class UT_SilentProgress : public UT_Progress
{
public:
    void SetRange(unsigned int, unsigned int, unsigned int) override {}
    void NextStep() override {}
    bool Cancelled() const override { return false; }
    void SetPos(unsigned int) override {}
    void PeekAndPump() override {}
    void SetMsg(UT_String const&) override {}
};
