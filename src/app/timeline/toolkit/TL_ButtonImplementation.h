/*
 * Adds a caption, a pressed state and enabling to the control interface; TL_Button finds this type
 * by dynamic cast.
 */
#pragma once

#include "app/timeline/toolkit/TL_VisualControlImplementation.h"
#include "foundation/strings/UT_String.h"

// The platform half of a push button.
class TL_ButtonImplementation : public TL_VisualControlImplementation
{
public:
    const char* GetType() const override { return "Button"; }
    virtual void SetName(const UT_String& name) = 0;
    virtual bool IsPushed() const = 0;
    virtual void Activate(bool enabled) = 0;
};
