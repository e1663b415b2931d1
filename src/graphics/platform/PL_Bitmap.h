#pragma once

#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <memory>

class QPixmap;

// A shared handle of an off-screen display bitmap (a Qt pixmap). Copies share one pixmap; an owned pixmap goes with
// the last handle. Main thread only: the count is not atomic and pixmaps belong to the user interface thread.
class PL_Bitmap
{
public:
    enum Depth
    {
        Depth1 = 1,
        Depth8 = 8,
        Depth16 = 16,
        Depth24 = 24,
        Depth32 = 32,
    };

    class Shared : public UT_ShareBase
    {
    public:
        Shared(QPixmap* pixmap, bool ownsPixmap);
        ~Shared() override;

        QPixmap* GetPixmap() const { return m_pixmap; }
        // Bits per pixel; 1 without a pixmap.
        int GetDepth() const { return m_depth; }
        bool OwnsPixmap() const { return m_owned != nullptr; }

    private:
        std::unique_ptr<QPixmap> m_owned;
        QPixmap* m_pixmap;
        int m_depth;
    };

    PL_Bitmap() = default;
    // Shares the pixmap (which may be null); ownsPixmap hands it over to the handles.
    PL_Bitmap(QPixmap* pixmap, bool ownsPixmap);

    // An empty bitmap for a width or height of 0; otherwise one owning a new pixmap of that size, 1 bit deep when
    // Depth1 is asked for and of the screen's depth otherwise.
    static PL_Bitmap CreateDisplayBitmap(unsigned int width, unsigned int height, Depth depth);

    // 1 for an empty bitmap.
    int GetDepth() const;
    bool IsValid() const;
    QPixmap* GetQPixmap() const;

private:
    UT_SharedPtr<Shared> m_shared;
};
