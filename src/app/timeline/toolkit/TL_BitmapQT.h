#pragma once

#include "app/timeline/toolkit/TL_BitmapImplementation.h"
#include "foundation/strings/UT_String.h"

#include <QBitmap>
#include <QPixmap>

// A predefined picture over a pixmap that is loaded from the bundle the first time the picture is asked for and
// shared by every bitmap of it to the end of the run. A value that names no picture, or a picture missing from the
// bundle, gives an empty pixmap.
class TL_BitmapQT : public TL_BitmapImplementation
{
public:
    explicit TL_BitmapQT(Predefined picture);

    int GetWidth() const override;
    int GetHeight() const override;
    // Shares the cached pixels.
    QPixmap GetPixmap() const;
    int GetPredefined() const { return m_picture; }

    // The 1-bit mask of the bundle resource of that name.
    static QBitmap LoadMask(const UT_String& name);
    // How many pictures were loaded from the bundle so far (each at most once).
    static int GetLoadCount();

private:
    static const QPixmap& CachedPixmap(int picture);

    int m_picture;
};
