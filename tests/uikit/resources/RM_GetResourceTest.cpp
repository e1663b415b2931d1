/*
 * Covers the way from a resource name to a finished image, icon or cursor. A ResourceFolder
 * supplies files for the length of a test, and names not found there fall back to the compiled-in
 * art. Expected pictures are mostly built by applying the fade and shadow functions by hand to the
 * same source, then compared with what the loaders return. The order of those steps matters, since
 * shadow then fade differs from fade then shadow.
 */
#include "uikit/resources/RM_GetResource.h"
#include "uikit/painting/GUT_ImageTools.h"

#include "uikit/resources/ResourceFolder.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

UT_String S(char const* text)
{
    return UT_String(text);
}

// The ratio of 1.0 keeps the result at the requested pixel size on any screen. The conversion
// matters because QImage's comparison treats images of different formats as unequal.
QImage Look(QIcon const& icon, int side, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(QSize(side, side), 1.0, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A 32-bit icon with a few tones, so that fades and shadows show.
QImage ToneIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Red runs from 0 in the first column to 255 in the last, with blue the other way. For
            // a side of 16 each column adds 17. The side must be at least 2, or the division is by
            // zero.
            int const tone = (x * 255) / (side - 1);
            image.setPixel(x, y, qRgba(tone, 128, 255 - tone, 255));
        }
    }
    return image;
}

} // namespace

TEST(RM_GetResourceTest, NamesResolveInTheFolderTreeOrToNothing)
{
    ResourceFolder folder;
    folder.Put("actions.xml", Square(2, 0xff000000));
    folder.Put("icons/SceneUILib/NS_on.png", Square(2, 0xff000000));
    // This file really exists outside the root, so the empty results below mean that the name was
    // refused, not that the file was missing.
    QImage const secret = Square(2, 0xffff0000);
    ASSERT_TRUE(secret.save(folder.Outside() + "/secret.png"));

    struct Case
    {
        char const* name;
        QString expected;
    };
    // A name may point to a file or a folder below the root. Names that climb out are refused even
    // when they start inside, and so are the root itself, reached as icons/.., an absolute path
    // and an empty name.
    Case const cases[] = {
        {"actions.xml", folder.Root() + "/actions.xml"},
        {"icons/SceneUILib/NS_on.png", folder.Root() + "/icons/SceneUILib/NS_on.png"},
        {"icons/SceneUILib", folder.Root() + "/icons/SceneUILib"},
        {"missing.png", QString()},
        {"icons/missing.png", QString()},
        {"", QString()},
        {"../secret.png", QString()},
        {"icons/../../secret.png", QString()},
        {"icons/..", QString()},
        {"/etc/hostname", QString()},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(RM_GetResourcePath(S(c.name)).ToQString(), c.expected) << c.name;
    }
    EXPECT_TRUE(RM_LoadImage(S("../secret.png")).isNull());
    EXPECT_TRUE(RM_LoadImage(S("missing.png")).isNull());
    EXPECT_EQ(RM_LoadImage(S("icons/SceneUILib/NS_on.png")).size(), QSize(2, 2));
}

TEST(RM_GetResourceTest, TheCompiledInArtIsFoundAndTheTestFolderComesFirst)
{
    EXPECT_EQ(RM_GetResourcePath(S("cursors/macos/select.png")), S(":/cursors/macos/select.png"));
    QImage const cursor = RM_LoadImage(S("cursors/macos/select.png"));
    EXPECT_EQ(cursor.size(), QSize(16, 16));
    EXPECT_TRUE(cursor.hasAlphaChannel());
    for (int side : {24, 32}) {
        // The pattern uses %1 twice and arg() replaces both, giving shadow24x24.png and
        // shadow32x32.png.
        QImage const shadow = RM_LoadImage(UT_String(QStringLiteral("shadow%1x%1.png").arg(side)));
        EXPECT_EQ(shadow.size(), QSize(side, side));
        EXPECT_EQ(shadow.depth(), 8) << "the blend takes 8-bit masks only";
    }
    EXPECT_FALSE(RM_LoadImage(S("qds_splash.png")).isNull());

    // From here on a file of the same name in the folder hides the compiled-in one, for that name
    // alone.
    ResourceFolder folder;
    QString const mine = folder.Put("cursors/macos/select.png", Square(16, 0xffff0000));
    EXPECT_EQ(RM_GetResourcePath(S("cursors/macos/select.png")).ToQString(), mine);
    EXPECT_EQ(RM_GetResourcePath(S("shadow24x24.png")), S(":/shadow24x24.png")) << "others still compiled in";
}

TEST(RM_GetResourceTest, VariantNamesGoBeforeTheLastDot)
{
    EXPECT_EQ(RM_VariantName(S("icons/ResetZoom.png"), S("_on")), S("icons/ResetZoom_on.png"));
    EXPECT_EQ(RM_VariantName(S("icons/ResetZoom.png"), S(".small")), S("icons/ResetZoom.small.png"));
    // The dot in the folder name and the first one in the file name are both passed over. Without
    // a dot there is no place for the suffix, and the result is empty.
    EXPECT_EQ(RM_VariantName(S("a.b/c.d.png"), S("_on")), S("a.b/c.d_on.png"));
    EXPECT_EQ(RM_VariantName(S("noextension"), S("_on")), UT_String());
}

TEST(RM_GetResourceTest, FadesUseTheirFixedGreysWhateverTheColour)
{
    QImage const original = ToneIcon(16);
    struct Case
    {
        int step;
        unsigned int first;
        unsigned int second;
    };
    // Each step stands for a fixed pair of greys handed to the three-band fade. Two very different
    // colours are then passed in, and both must give the same picture.
    Case const cases[] = {{0, 0xff424242, 0xff676767}, {1, 0xff6e6e6e, 0xffd0d0d0}, {2, 0xffbfbfbf, 0xffe3e3e3}};
    for (Case const& c : cases) {
        QImage expected = original.copy();
        GUT_FadeImage(expected, c.first, c.second);
        for (unsigned int colour : {0xffececec, 0xff102030}) {
            QImage image = original.copy();
            RM_FadeWhiteImage(image, RM_Fade(c.step), colour);
            EXPECT_EQ(image, expected) << c.step;
        }
    }
    // The values just outside the range of steps leave the image as it was.
    for (int step : {-1, 3}) {
        QImage image = original.copy();
        RM_FadeWhiteImage(image, RM_Fade(step), 0);
        EXPECT_EQ(image, original) << step;
    }
}

TEST(RM_GetResourceTest, ShadowsGoOnTwentyFourAndThirtyTwoPixelIconsOnly)
{
    for (int side : {16, 24, 32, 48}) {
        QImage image = ToneIcon(side);
        RM_ToggleImage(image);
        // ToneIcon gives the same pixels on each call, so a new one serves as the untouched
        // original.
        EXPECT_EQ(image != ToneIcon(side), side == 24 || side == 32) << side;
    }
}

TEST(RM_GetResourceTest, IconSetsTakeTheSizesTheirImagesHave)
{
    ResourceFolder folder;
    folder.Put("icons/small.png", ToneIcon(16));
    folder.Put("icons/large.png", ToneIcon(32));
    // The plain name holds the large image and the .small variant the small one. An icon with a
    // single file offers just the size of that file, whichever it is.
    folder.Put("icons/both.png", ToneIcon(32));
    folder.Put("icons/both.small.png", ToneIcon(24));

    QIcon const small = RM_LoadFadeWhiteIconSet(S("icons/small.png"), 0);
    EXPECT_EQ(small.availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(RM_LoadFadeWhiteIconSet(S("icons/large.png"), 0).availableSizes(), QList<QSize>{QSize(32, 32)});
    QList<QSize> both = RM_LoadFadeWhiteIconSet(S("icons/both.png"), 0).availableSizes();
    // The order of availableSizes() is not part of what is tested, so the sizes are sorted before
    // the comparison.
    std::sort(both.begin(), both.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(both, (QList<QSize>{QSize(24, 24), QSize(32, 32)}));
    EXPECT_TRUE(RM_LoadFadeWhiteIconSet(S("icons/missing.png"), 0).isNull());

    // The three looks of a plain icon.
    QImage normal = ToneIcon(16);
    RM_FadeWhiteImage(normal, RM_FadeNormal, 0);
    QImage disabled = ToneIcon(16);
    RM_FadeWhiteImage(disabled, RM_FadeDisabled, 0);
    // The Normal look is faded as well, not the raw image, and Disabled uses its own fade step.
    EXPECT_EQ(Look(small, 16, QIcon::Normal, QIcon::Off), normal);
    EXPECT_EQ(Look(small, 16, QIcon::Disabled, QIcon::Off), disabled);

    // A 16-pixel two-state icon has no shadow: on and off look the same.
    QIcon const toggle = RM_LoadFadeToggleWhiteIconSet(S("icons/small.png"), 0);
    EXPECT_EQ(Look(toggle, 16, QIcon::Normal, QIcon::On), Look(toggle, 16, QIcon::Normal, QIcon::Off));
}

TEST(RM_GetResourceTest, TwoStateIconsShadowBeforeFadingAndTheLoaderAfter)
{
    ResourceFolder folder;
    // The size of 24 is needed here: at 16 no shadow is applied, and the on and off looks would be
    // equal.
    folder.Put("icons/toggle.png", ToneIcon(24));
    QIcon const icon = RM_LoadFadeToggleWhiteIconSet(S("icons/toggle.png"), 0);
    QImage const on = Look(icon, 24, QIcon::Normal, QIcon::On);
    EXPECT_NE(on, Look(icon, 24, QIcon::Normal, QIcon::Off));

    // Repeats the icon set's steps by hand, shadow first and then fade.
    // RM_LoadFadeToggleWhiteImage works the other way round, so its result cannot stand in for the
    // On look of an icon set.
    QImage shadowedFirst = ToneIcon(24);
    RM_ToggleImage(shadowedFirst);
    RM_FadeWhiteImage(shadowedFirst, RM_FadeNormal, 0);
    EXPECT_EQ(on, shadowedFirst);
    QImage const fadedFirst = RM_LoadFadeToggleWhiteImage(S("icons/toggle.png"), RM_FadeNormal, 0);
    EXPECT_NE(fadedFirst, shadowedFirst) << "the two orders give different pixels";
}

TEST(RM_GetResourceTest, TwoImageIconsNeedBothImages)
{
    ResourceFolder folder;
    folder.Put("icons/play.png", ToneIcon(24));
    folder.Put("icons/stop.png", Square(24, 0xff808080));
    // Each side is left out in turn. One image alone gives a null icon rather than an icon with
    // one state.
    EXPECT_TRUE(RM_LoadFadeToggleWhiteIconSet(S("icons/play.png"), S("icons/missing.png"), 0).isNull());
    EXPECT_TRUE(RM_LoadFadeToggleWhiteIconSet(S("icons/missing.png"), S("icons/stop.png"), 0).isNull());

    // The on image has a size that could take a shadow, so equality with the merely faded square
    // shows that none was added.
    QIcon const icon = RM_LoadFadeToggleWhiteIconSet(S("icons/play.png"), S("icons/stop.png"), 0);
    QImage stop = Square(24, 0xff808080);
    RM_FadeWhiteImage(stop, RM_FadeNormal, 0);
    EXPECT_EQ(Look(icon, 24, QIcon::Normal, QIcon::On), stop) << "no shadow on a separate on image";
}

TEST(RM_GetResourceTest, ClassicIconSetsKeepTheImageAndAddTheOnVariant)
{
    ResourceFolder folder;
    QImage const image = ToneIcon(16);
    folder.Put("icons/ResetZoom.png", image);
    folder.Put("icons/ResetZoom_on.png", Square(16, 0xff204060));
    QIcon const icon = RM_LoadIconSet(S("icons/ResetZoom.png"), 0);
    // Unlike the fading sets, this one shows the Normal image unchanged; only the Disabled look is
    // faded.
    EXPECT_EQ(Look(icon, 16, QIcon::Normal, QIcon::Off), image);
    QImage disabled = image.copy();
    RM_FadeWhiteImage(disabled, RM_FadeDisabled, 0);
    EXPECT_EQ(Look(icon, 16, QIcon::Disabled, QIcon::Off), disabled);
    EXPECT_EQ(Look(icon, 16, QIcon::Normal, QIcon::On), Square(16, 0xff204060));

    // No Plain_on.png is put in the folder, so this covers the case where the variant is missing.
    folder.Put("icons/Plain.png", image);
    QIcon const plain = RM_LoadIconSet(S("icons/Plain.png"), 0);
    EXPECT_EQ(Look(plain, 16, QIcon::Normal, QIcon::On), image) << "without an on image the off one serves";
}

TEST(RM_GetResourceTest, PaletteIconsAreKeptUnfaded)
{
    ResourceFolder folder;
    QImage palette(24, 24, QImage::Format_Indexed8);
    palette.setColorTable({0xff304050, 0xffa0b0c0});
    palette.fill(0);
    folder.Put("icons/palette.png", palette);
    QImage const loaded = RM_LoadImage(S("icons/palette.png"));
    // Makes sure that the saved file came back with fewer than 32 bits per pixel; otherwise the
    // comparison below would not be about palette images.
    ASSERT_LT(loaded.depth(), 32);
    // The image is 24 pixels wide, a size that takes a shadow, so equality shows that both the
    // shadow and the fade were skipped.
    QImage faded = RM_LoadFadeToggleWhiteImage(S("icons/palette.png"), RM_FadeNormal, 0);
    EXPECT_EQ(faded, loaded);
}

TEST(RM_GetResourceTest, CursorsComeFromTheCursorFolderWithTheirHotSpot)
{
    // The name is given without a folder; the loader adds the path to the cursors itself.
    QCursor const cursor = RM_LoadCursor(S("zoomin.png"), 6, 6);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 6));
    EXPECT_EQ(cursor.pixmap().size(), QSize(16, 16));
}
