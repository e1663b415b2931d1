/*
 * Turns a predefined picture number into a shared pixmap. CachedPixmap looks the number up in a
 * constant table and, on first use, has BitmapQTLoad read the image, fade or mask it as the table
 * says, and fill the cache slot. The size and pixmap getters go through the same cache, so bitmap
 * objects hold just their number. The cache and the load counter are unlocked globals, and the
 * palette must be available when a picture is first loaded.
 */
#include "app/timeline/toolkit/TL_BitmapQT.h"

#include "uikit/resources/RM_GetResource.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <array>
#include <memory>

namespace {
// The two faded modes blend the image with the button colour, at normal or disabled strength; the
// other two load it unchanged.
enum class BitmapQTLoading
{
    kAsIs,
    kFaded1,
    kFaded2,
    kMasked,
};

struct BitmapQTPicture
{
    int value;
    const char* image;
    BitmapQTLoading loading;
    // Null for a picture without a mask. BitmapQTLoad decides on masking by this pointer, not by
    // the loading mode.
    const char* mask;
};

using BitmapQTPredefined = TL_BitmapImplementation;
// One row for each predefined value. The array size must grow with the rows: too many rows do not
// compile, while too few leave zeroed rows with a null image name. Two rows may share an image and
// differ in fading, as kDelete and kDeleteDisabled do.
constexpr std::array<BitmapQTPicture, 27> kBitmapQTPictures{{
    {BitmapQTPredefined::kImageElement, "icons/element/image_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kPegElement, "icons/element/peg_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kCameraElement, "icons/element/camera_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kEye, "icons/TimelineLib/eye.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kMagnifier, "icons/magnifier.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kSeparateView, "icons/TimelineLib/separate_view.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kEyeRight, "icons/TimelineLib/eye_right.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kSoundElement, "icons/element/sound_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kCellAnnotation, "icons/cell_annot.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kVectorElement, "icons/element/vector_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kMediaElement, "icons/element/media_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kRadioDown, "timeline/radio_down.bmp", BitmapQTLoading::kMasked,
     "timeline/radio_down_mask.bmp"},
    {BitmapQTPredefined::kRadioUp, "timeline/radio_up.bmp", BitmapQTLoading::kMasked, "timeline/radio_up_mask.bmp"},
    {BitmapQTPredefined::kAdd, "icons/add.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kDelete, "icons/delete.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kAddPeg, "icons/TimelineLib/add_peg.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kRadioSemiDown, "timeline/radio_semi_down.bmp", BitmapQTLoading::kMasked,
     "timeline/radio_semi_down_mask.bmp"},
    {BitmapQTPredefined::kContext, "icons/context.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kSoloOff, "icons/TimelineLib/solo_off.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kSoloOn, "icons/TimelineLib/solo_on.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kScene, "icons/scene.png", BitmapQTLoading::kFaded1, nullptr},
    {BitmapQTPredefined::kSoloOffDisabled, "icons/TimelineLib/solo_off.png", BitmapQTLoading::kFaded2, nullptr},
    {BitmapQTPredefined::kDeleteDisabled, "icons/delete.png", BitmapQTLoading::kFaded2, nullptr},
    {BitmapQTPredefined::kEffectElement, "icons/element/effect_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kEffectParamElement, "icons/element/effectparam_element.png", BitmapQTLoading::kAsIs, nullptr},
    {BitmapQTPredefined::kAddEffect, "timeline/addfx.bmp", BitmapQTLoading::kMasked, "timeline/addfx_mask.bmp"},
    {BitmapQTPredefined::kAddPegReparent, "icons/TimelineLib/add_peg_reparent.png", BitmapQTLoading::kFaded1, nullptr},
}};

// One more than the highest predefined value.
constexpr int kBitmapQTCacheSize = TL_BitmapImplementation::kAddPegReparent + 1;

int g_bitmapQTLoadCount = 0;

const BitmapQTPicture* BitmapQTFind(int value)
{
    // Matches by value because the numbers have gaps and cannot serve as row indexes:
    // kDeleteDisabled is 43 in a table of 27 rows.
    for (const BitmapQTPicture& picture : kBitmapQTPictures) {
        if (picture.value == value)
            return &picture;
    }
    return nullptr;
}

QPixmap BitmapQTLoad(const BitmapQTPicture& picture)
{
    // Counted before the image is read, so an attempt that yields no image counts too.
    ++g_bitmapQTLoadCount;
    QImage image;
    // The button colour is taken at load time and becomes part of the cached pixels, so a later
    // palette change does not alter faded pictures already loaded.
    const unsigned int button = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    switch (picture.loading) {
    case BitmapQTLoading::kFaded1:
        image = RM_LoadFadeWhiteImage(picture.image, RM_FadeNormal, button);
        break;
    case BitmapQTLoading::kFaded2:
        image = RM_LoadFadeWhiteImage(picture.image, RM_FadeDisabled, button);
        break;
    case BitmapQTLoading::kAsIs:
    case BitmapQTLoading::kMasked:
        image = RM_LoadImage(picture.image);
        break;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // An image that failed to load is left null and its mask is not even looked up.
    if (picture.mask && !pixmap.isNull()) {
        const QBitmap mask = TL_BitmapQT::LoadMask(picture.mask);
        // QPixmap::setMask needs a mask of the pixmap's own size. A missing mask has size zero and
        // fails this test too, so the picture is then shown unmasked.
        if (mask.size() == pixmap.size())
            pixmap.setMask(mask);
    }
    return pixmap;
}
} // namespace

TL_BitmapQT::TL_BitmapQT(Predefined picture) : m_picture(picture)
{
    // Loads the picture now, so the first bitmap of a picture bears the cost and later ones find
    // it cached.
    CachedPixmap(m_picture);
}

int TL_BitmapQT::GetWidth() const
{
    return CachedPixmap(m_picture).width();
}

int TL_BitmapQT::GetHeight() const
{
    return CachedPixmap(m_picture).height();
}

QPixmap TL_BitmapQT::GetPixmap() const
{
    return CachedPixmap(m_picture);
}

QBitmap TL_BitmapQT::LoadMask(const UT_String& name)
{
    const UT_String path = RM_GetResourcePath(name);
    // An unknown resource gives a null bitmap, which BitmapQTLoad skips by its size test.
    if (path.empty())
        return QBitmap();
    return QBitmap::fromImage(QImage(path.ToQString()).convertToFormat(QImage::Format_Mono));
}

int TL_BitmapQT::GetLoadCount()
{
    return g_bitmapQTLoadCount;
}

const QPixmap& TL_BitmapQT::CachedPixmap(int picture)
{
    // Kept to the end of the run on purpose: every bitmap of a picture shares these pixels.
    static auto* cache = new std::array<std::unique_ptr<QPixmap>, kBitmapQTCacheSize>();
    static const QPixmap empty;
    // The lookup also guards the index below: only table values pass, and they lie between 0 and
    // 51 in a cache of 52 slots. A value such as 44 fits the range but has no row, so it gets the
    // empty pixmap.
    const BitmapQTPicture* known = BitmapQTFind(picture);
    if (!known)
        return empty;
    std::unique_ptr<QPixmap>& slot = (*cache)[static_cast<size_t>(picture)];
    // A failed load also fills the slot, with a null pixmap, so a missing image is not tried
    // again.
    if (!slot)
        slot = std::make_unique<QPixmap>(BitmapQTLoad(*known));
    return *slot;
}
