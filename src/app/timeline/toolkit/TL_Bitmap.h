#pragma once

class TL_BitmapImplementation;

// A picture a control draws; it owns its implementation (cheap: the pixels are shared per picture).
class TL_Bitmap
{
public:
    TL_Bitmap() = default;
    explicit TL_Bitmap(TL_BitmapImplementation* implementation) : m_implementation(implementation) {}
    TL_Bitmap(const TL_Bitmap&) = delete;
    TL_Bitmap& operator=(const TL_Bitmap&) = delete;
    virtual ~TL_Bitmap();

    virtual TL_BitmapImplementation* GetImplementation() const { return m_implementation; }
    // Deletes the one held when the new one differs.
    virtual void SetImplementation(TL_BitmapImplementation* implementation);
    // 0 without an implementation.
    int GetWidth() const;
    int GetHeight() const;

private:
    TL_BitmapImplementation* m_implementation = nullptr;
};
