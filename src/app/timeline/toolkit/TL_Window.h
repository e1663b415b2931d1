#pragma once

class TL_WindowImplementation;

// The root of the timeline's platform-neutral windows. A window owns its implementation for its whole life.
class TL_Window
{
public:
    TL_Window() = default;
    explicit TL_Window(TL_WindowImplementation* implementation) : m_Implementation(implementation) {}
    TL_Window(const TL_Window&) = delete;
    TL_Window& operator=(const TL_Window&) = delete;
    virtual ~TL_Window();

    // Deletes the implementation held when the new one differs; the same one again changes nothing.
    virtual void SetImplementation(TL_WindowImplementation* implementation) noexcept;
    TL_WindowImplementation* GetImplementation() const { return m_Implementation; }
    // Makes the native window; every timeline window is built with its implementation.
    void Create();

protected:
    TL_WindowImplementation* m_Implementation = nullptr;
};
