#pragma once

#include "foundation/strings/UT_String.h"

#include <QCursor>
#include <QIcon>
#include <QImage>

// Every file the application reads from its own installation is a resource named by a relative path with "/" as
// separator, such as "icons/SceneUILib/NS_on.png" or "actions.xml". The resources are compiled into the program;
// a folder named by the environment variable QD_RESOURCE_DIR, when set, is searched first, so that art can be tried
// out (and tests can bring their own) without a rebuild. A name that is empty, begins with "/" or holds a ".."
// component names nothing.
//
// From one icon image the loaders derive the looks that actions and tool bars show: tones faded toward white for
// the active, normal and disabled states, a shadow for the on state of two-state buttons, and a ".small" variant of
// 32 by 32 icons. Nothing fails loudly: a missing resource gives an empty path, a null image or an empty icon.

// The fade steps; a higher step gives a lighter image.
enum RM_Fade : int
{
    RM_FadeActive = 0,
    RM_FadeNormal = 1,
    RM_FadeDisabled = 2,
};

// The size under which an icon image is kept, from its pixel size.
enum RM_IconSize : int
{
    RM_IconAutomatic = 0,
    RM_IconSmall = 1, // 24 by 24
    RM_IconLarge = 2, // 32 by 32
};

// The environment variable naming a folder searched before the compiled-in resources.
inline constexpr char kResourceDirVariable[] = "QD_RESOURCE_DIR";

// The path of the resource, which Qt's file and image classes open; empty when there is none of that name.
UT_String RM_GetResourcePath(UT_String const& name);
// The image, its format recognised from the content; null when missing or unreadable.
QImage RM_LoadImage(UT_String const& name);
// The name with a suffix inserted before its last "." ("_on", ".small"); empty for a name without one.
UT_String RM_VariantName(UT_String const& name, UT_String const& suffix);

// The colour arguments are the caller's button colour (0xAARRGGBB); the looks use fixed greys and do not depend on
// it. Only 32-bit images are faded or shadowed; others pass unchanged.
void RM_FadeWhiteImage(QImage& image, RM_Fade const& fade, unsigned int const& colour);
QImage RM_LoadFadeWhiteImage(UT_String const& name, RM_Fade const& fade, unsigned int const& colour);
// Blends the shadow of the image's size (24 or 32 pixels square) into it; other sizes stay as they are.
void RM_ToggleImage(QImage& image);
// Loads, fades, then shadows.
QImage RM_LoadFadeToggleWhiteImage(UT_String const& name, RM_Fade const& fade, unsigned int const& colour);

// Adds the image faded three ways (active, normal, disabled) to the icon for the state; the image is left faded for
// the disabled look. Answers the size it was kept under.
RM_IconSize fadeWhiteIconSet(QIcon& icon, QImage& image, unsigned int const& colour, QIcon::State const& state);
// A plain action's icon, with the ".small" variant of a 32 by 32 image when there is one.
QIcon RM_LoadFadeWhiteIconSet(UT_String const& name, unsigned int const& colour);
// A two-state action's icon whose on state is the same image with the shadow.
QIcon RM_LoadFadeToggleWhiteIconSet(UT_String const& name, unsigned int const& colour);
// A two-state action's icon from separate off and on images; empty unless both exist.
QIcon RM_LoadFadeToggleWhiteIconSet(UT_String const& offName, UT_String const& onName, unsigned int const& colour);
// The image as is, a faded disabled look, and the "_on" variant for the on state when there is one.
QIcon RM_LoadIconSet(UT_String const& name, unsigned int const& colour);

// A cursor of the image "cursors/macos/" + name with the hot spot given.
QCursor RM_LoadCursor(UT_String const& name, int hotX, int hotY);
