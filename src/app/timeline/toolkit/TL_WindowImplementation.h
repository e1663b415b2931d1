#pragma once

// The platform half of a timeline window, which does the native work.
class TL_WindowImplementation
{
public:
    TL_WindowImplementation() = default;
    TL_WindowImplementation(const TL_WindowImplementation&) = delete;
    TL_WindowImplementation& operator=(const TL_WindowImplementation&) = delete;
    virtual ~TL_WindowImplementation() = default;

    virtual void CreateNativeWindow() {}
    // The native widget; none by default.
    virtual void* GetNativeWindow() { return nullptr; }
    virtual void SetParentNativeWindow(void*) {}
};
