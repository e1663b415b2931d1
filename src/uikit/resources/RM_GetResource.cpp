/*
 * Finds named resources and turns them into images, icons and cursors. A name is checked and
 * resolved to a path, the image is read from it, and the icon functions then fade, shadow and add
 * it once per mode and state. Failure travels as an empty value: a rejected or unknown name gives
 * an empty path, that gives a null image, and most icon functions answer it with an empty icon.
 * Large icons also pull in a small variant found by name, which gets the same treatment.
 */
#include "uikit/resources/RM_GetResource.h"

#include "uikit/painting/GUT_ImageTools.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace {

struct FadeGreys
{
    unsigned int first;
    unsigned int second;
};

// Indexed directly by the RM_Fade value, so the rows must stay in the order of that enumeration.
FadeGreys const kFadeGreys[] = {
    {0xff424242, 0xff676767}, // active
    {0xff6e6e6e, 0xffd0d0d0}, // normal
    {0xffbfbfbf, 0xffe3e3e3}, // disabled
};

bool NamesSomethingInside(QString const& name)
{
    if (name.isEmpty() || name.startsWith(u'/')) {
        return false;
    }
    // Whole segments are compared, so "a/../b.png" is refused while "a..b.png" is allowed.
    return !name.split(u'/').contains(QStringLiteral(".."));
}

// The found path, or empty.
QString Existing(QString const& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

RM_IconSize SizeOf(QImage const& image)
{
    if (image.width() == 32 && image.height() == 32) {
        return RM_IconLarge;
    }
    if (image.width() == 24 && image.height() == 24) {
        return RM_IconSmall;
    }
    // Other sizes are not an error; they only mean that no small variant is looked for.
    return RM_IconAutomatic;
}

QImage const& Shadow(int side)
{
    // Loaded on first use and shared by every two-state icon of the process.
    static QImage const s_shadow24 = RM_LoadImage(UT_String("shadow24x24.png"));
    static QImage const s_shadow32 = RM_LoadImage(UT_String("shadow32x32.png"));
    return side == 24 ? s_shadow24 : s_shadow32;
}

// Adds the ".small" variant of a large image with the same treatment as the image.
template <class Add> void AddSmallVariant(RM_IconSize storedAs, UT_String const& name, Add add)
{
    if (storedAs != RM_IconLarge) {
        return;
    }
    // A name without a dot gives an empty variant name, which resolves to no path and so to a null
    // image; the icon then simply has no small size.
    QImage small = RM_LoadImage(RM_VariantName(name, UT_String(".small")));
    if (!small.isNull()) {
        add(small);
    }
}

} // namespace

UT_String RM_GetResourcePath(UT_String const& name)
{
    QString const relative = name.ToQString();
    if (!NamesSomethingInside(relative)) {
        return UT_String();
    }
    // The variable is read at each lookup. The folder may hold just some of the files: a name not
    // found there falls through to the resources built into the program under ":/".
    QString const overrideFolder = qEnvironmentVariable(kResourceDirVariable);
    if (!overrideFolder.isEmpty()) {
        QString const found = Existing(QDir(overrideFolder).absoluteFilePath(relative));
        if (!found.isEmpty()) {
            return UT_String(found);
        }
    }
    return UT_String(Existing(QStringLiteral(":/") + relative));
}

QImage RM_LoadImage(UT_String const& name)
{
    UT_String const path = RM_GetResourcePath(name);
    if (path.empty()) {
        return QImage();
    }
    QImageReader reader(path.ToQString());
    // An unreadable file gives a null image as well, so callers need only one check for missing
    // and broken files.
    return reader.read();
}

UT_String RM_VariantName(UT_String const& name, UT_String const& suffix)
{
    std::size_t const dot = name.rfind(u'.');
    if (dot == UT_String::npos) {
        return UT_String();
    }
    UT_String variant = name;
    // Inserting at the last dot keeps the extension: "brush.png" with ".small" becomes
    // "brush.small.png".
    variant.insert(dot, suffix);
    return variant;
}

void RM_FadeWhiteImage(QImage& image, RM_Fade const& fade, unsigned int const&)
{
    // The value indexes the table of greys, so anything outside the three fades must stop here.
    if (fade < RM_FadeActive || fade > RM_FadeDisabled) {
        return;
    }
    FadeGreys const& greys = kFadeGreys[fade];
    GUT_FadeImage(image, greys.first, greys.second);
}

QImage RM_LoadFadeWhiteImage(UT_String const& name, RM_Fade const& fade, unsigned int const& colour)
{
    QImage image = RM_LoadImage(name);
    RM_FadeWhiteImage(image, fade, colour);
    return image;
}

void RM_ToggleImage(QImage& image)
{
    // Shadows exist for sides 24 and 32 only. A null image has side 0 and leaves here too.
    if (image.width() != image.height() || (image.width() != 24 && image.width() != 32)) {
        return;
    }
    GUT_BlendImage(image, Shadow(image.width()));
}

QImage RM_LoadFadeToggleWhiteImage(UT_String const& name, RM_Fade const& fade, unsigned int const& colour)
{
    QImage image = RM_LoadFadeWhiteImage(name, fade, colour);
    // Here the shadow goes onto the faded image, whereas the toggle icon sets shadow first and
    // fade afterwards, so the two can give different tones.
    RM_ToggleImage(image);
    return image;
}

// Adds the active, normal and disabled looks for one state. The caller's image is used up: it
// holds the disabled look on return, so anyone who still needs the original must copy it first.
RM_IconSize fadeWhiteIconSet(QIcon& icon, QImage& image, unsigned int const& colour, QIcon::State const& state)
{
    RM_IconSize const size = SizeOf(image);
    struct Look
    {
        RM_Fade fade;
        QIcon::Mode mode;
    };
    for (Look const look : {Look{RM_FadeActive, QIcon::Active}, Look{RM_FadeNormal, QIcon::Normal}}) {
        // Each look starts from a fresh copy, because fading an already faded image would apply
        // both mappings.
        QImage copy = image.copy();
        RM_FadeWhiteImage(copy, look.fade, colour);
        icon.addPixmap(QPixmap::fromImage(copy), look.mode, state);
    }
    // The disabled look comes last and fades the image itself, which saves a copy but would spoil
    // the other looks if done earlier.
    RM_FadeWhiteImage(image, RM_FadeDisabled, colour);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Disabled, state);
    return size;
}

QIcon RM_LoadFadeWhiteIconSet(UT_String const& name, unsigned int const& colour)
{
    QIcon icon;
    QImage image = RM_LoadImage(name);
    if (image.isNull()) {
        return icon;
    }
    RM_IconSize const size = fadeWhiteIconSet(icon, image, colour, QIcon::Off);
    AddSmallVariant(size, name, [&](QImage& small) { fadeWhiteIconSet(icon, small, colour, QIcon::Off); });
    return icon;
}

namespace {

// The on state from a shadowed copy, the off state from the image itself; answers the size of the on image.
RM_IconSize AddToggleLooks(QIcon& icon, QImage& image, unsigned int const& colour)
{
    // The copy must be taken before the off state is added, since that call overwrites the image.
    QImage on = image.copy();
    RM_ToggleImage(on);
    RM_IconSize const size = fadeWhiteIconSet(icon, on, colour, QIcon::On);
    fadeWhiteIconSet(icon, image, colour, QIcon::Off);
    return size;
}

} // namespace

QIcon RM_LoadFadeToggleWhiteIconSet(UT_String const& name, unsigned int const& colour)
{
    QIcon icon;
    QImage image = RM_LoadImage(name);
    if (image.isNull()) {
        return icon;
    }
    RM_IconSize const size = AddToggleLooks(icon, image, colour);
    AddSmallVariant(size, name, [&](QImage& small) { AddToggleLooks(icon, small, colour); });
    return icon;
}

QIcon RM_LoadFadeToggleWhiteIconSet(UT_String const& offName, UT_String const& onName, unsigned int const& colour)
{
    QIcon icon;
    QImage off = RM_LoadImage(offName);
    QImage on = RM_LoadImage(onName);
    // Both images are required; an icon with just one of its states is never returned.
    if (off.isNull() || on.isNull()) {
        return icon;
    }
    RM_IconSize const offSize = fadeWhiteIconSet(icon, off, colour, QIcon::Off);
    RM_IconSize const onSize = fadeWhiteIconSet(icon, on, colour, QIcon::On);
    // Each state looks for its small variant under its own name and by its own size, so one state
    // may have a small image and the other none.
    AddSmallVariant(offSize, offName, [&](QImage& small) { fadeWhiteIconSet(icon, small, colour, QIcon::Off); });
    AddSmallVariant(onSize, onName, [&](QImage& small) { fadeWhiteIconSet(icon, small, colour, QIcon::On); });
    return icon;
}

QIcon RM_LoadIconSet(UT_String const& name, unsigned int const& colour)
{
    QIcon icon;
    QImage const image = RM_LoadImage(name);
    // The normal look is the image as loaded, without a fade; only the disabled look is derived
    // from it.
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    QImage disabled = image.copy();
    RM_FadeWhiteImage(disabled, RM_FadeDisabled, colour);
    icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, QIcon::Off);
    // For "lock.png" this looks for "lock_on.png". Without such a file the icon gets no pixmap of
    // its own for the on state.
    QImage const on = RM_LoadImage(RM_VariantName(name, UT_String("_on")));
    if (!on.isNull()) {
        icon.addPixmap(QPixmap::fromImage(on), QIcon::Normal, QIcon::On);
    }
    return icon;
}

QCursor RM_LoadCursor(UT_String const& name, int hotX, int hotY)
{
    // The folder is put in front before the name is checked, so the check for ".." covers the
    // whole path.
    QImage const image = RM_LoadImage(UT_String("cursors/macos/") + name);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}
