/*
 * Owns one platform implementation and takes its size from it, reporting zero when there is none.
 */
#include "app/timeline/toolkit/TL_Bitmap.h"

#include "app/timeline/toolkit/TL_BitmapImplementation.h"

TL_Bitmap::~TL_Bitmap()
{
    delete m_implementation;
}

void TL_Bitmap::SetImplementation(TL_BitmapImplementation* implementation)
{
    // Without this check, setting the same implementation again would delete it and keep a
    // dangling pointer.
    if (implementation == m_implementation)
        return;
    delete m_implementation;
    m_implementation = implementation;
}

int TL_Bitmap::GetWidth() const
{
    return m_implementation ? m_implementation->GetWidth() : 0;
}

int TL_Bitmap::GetHeight() const
{
    return m_implementation ? m_implementation->GetHeight() : 0;
}
