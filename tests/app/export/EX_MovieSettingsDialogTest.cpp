// A movie format's settings dialog over its form: it shows the format's atoms, offers only the codecs of the format,
// disables what the format lacks, and writes back what the user chose.
#include "app/export/EX_MovieSettingsDialog.h"
#include "app/export/EX_MovieSettingsAtoms.h"
#include "app/export/EX_MovieWriter.h"
#include "app/export/EX_QuickTimeExporter.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using MovieSettingsDialogTest_Q = EX_QuickTimeExporter;

// Reads `bytes` bytes at offset `at` of the atom that Find answers for these types and this size.
// A null answer is recorded as a failure and read as 0, so where a caller expects 0, as for the
// sound switched off, it is that record which tells an absent atom from a cleared one.
std::uint32_t MovieSettingsDialogTest_Read(QT_AtomContainer const& settings, QT_OSType outer, QT_OSType inner, int size,
                                           int at, int bytes)
{
    QByteArray const* data = EX_MovieSettingsAtoms::Find(settings, outer, inner, size);
    EXPECT_NE(data, nullptr);
    return data ? EX_MovieSettingsAtoms::GetBig(*data, at, bytes) : 0;
}

// findChild matches both the object name and the class, so T has to be the widget's class or a
// base of it. Callers use the result at once: a name passed here must exist in the form.
template <class T> T* MovieSettingsDialogTest_Widget(EX_MovieSettingsDialog& dialog, char const* name)
{
    T* widget = dialog.Dialog()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST(MovieSettingsDialogTest, ShowsTheSettingsAndWritesBackTheChoices)
{
    using Q = MovieSettingsDialogTest_Q;
    QT_AtomContainer settings = EX_QuickTimeExporter::DefaultComponentSettings(EX_MovieWriter::s_quickTimeMovie);
    // The size goes into the atoms before the dialog is built from them: the 320 in the width
    // field comes from here, the 12 in the rate field from the format's defaults.
    EX_QuickTimeExporter::TrySetVideoSize(settings, UT_Size(320, 240));
    QImage preview(320, 240, QImage::Format_RGB32);
    preview.fill(Qt::red);
    EX_MovieSettingsDialog dialog(EX_MovieWriter::s_quickTimeMovie, settings, preview, nullptr);
    dialog.Show();
    auto* codec = MovieSettingsDialogTest_Widget<QComboBox>(dialog, "m_cbCodec");
    EXPECT_EQ(codec->currentText(), QStringLiteral("Animation"));
    EXPECT_EQ(codec->count(), 3);
    EXPECT_EQ(MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leWidth")->text(), QStringLiteral("320"));
    EXPECT_EQ(MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leFrameRate")->text(), QStringLiteral("12"));
    EXPECT_FALSE(MovieSettingsDialogTest_Widget<QLabel>(dialog, "m_lbPreview")->pixmap().isNull());

    codec->setCurrentIndex(codec->findText(QStringLiteral("Cinepak")));
    // Chosen by position, not by text: entry 1 has to be the depth that is read back as 32 below.
    MovieSettingsDialogTest_Widget<QComboBox>(dialog, "m_cbDepth")->setCurrentIndex(1);
    MovieSettingsDialogTest_Widget<QSlider>(dialog, "m_slQuality")->setValue(0x200);
    // setText emits textChanged but not editingFinished, so these values must reach the settings
    // without an end-of-editing signal.
    MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leKeyFrames")->setText(QStringLiteral("30"));
    MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leFrameRate")->setText(QStringLiteral("15"));
    MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leHeight")->setText(QStringLiteral("200"));
    // A click toggles, so this switches the sound off because the default settings start with it
    // on.
    MovieSettingsDialogTest_Widget<QCheckBox>(dialog, "m_chSound")->click();
    MovieSettingsDialogTest_Widget<UI_OKCancelButtons>(dialog, "m_OKCancelButtons")->OKButton()->click();

    QT_AtomContainer const& chosen = dialog.GetSettings();
    // The offsets follow the atom's layout: the codec at 0, the depth at 8 and the quality at 10,
    // whose four bytes end the 14.
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, Q::s_video, Q::s_spatial, 14, 0, 4), 0x63766964u);
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, Q::s_video, Q::s_spatial, 14, 8, 2), 32u);
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, Q::s_video, Q::s_spatial, 14, 10, 4), 0x200u);
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, Q::s_video, Q::s_temporal, 12, 8, 4), 30u);
    // The rate is 16.16 fixed point: 15 frames a second is 15 x 65536 = 983040.
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, Q::s_time, Q::s_frameRate, 4, 0, 4), 15u << 16);
    // 200 is a multiple of 4, so Cinepak's rounding leaves the typed height alone.
    EXPECT_EQ(EX_QuickTimeExporter::TryGetVideoSize(chosen, UT_Size()).height, 200);
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, 0, Q::s_soundEnabled, 1, 0, 1), 0u);
    EXPECT_EQ(MovieSettingsDialogTest_Read(chosen, 0, Q::s_videoEnabled, 1, 0, 1), 1u);
}

// An image sequence has no sound and a DV stream no size of its own: their controls are off.
TEST(MovieSettingsDialogTest, WhatAFormatLacksIsDisabled)
{
    struct Case
    {
        unsigned long subtype;
        bool sound;
        bool size;
        char const* codec;
    };
    // The two rows are opposite in both flags, so a dialog that switched sound and size together,
    // or ignored the format, would fail on one of them.
    Case const cases[] = {
        {EX_MovieWriter::s_imageSequence, false, true, "PNG"},
        {EX_MovieWriter::s_dvStream, true, false, "DV - PAL"},
    };
    for (Case const& each : cases) {
        EX_MovieSettingsDialog dialog(each.subtype, EX_QuickTimeExporter::DefaultComponentSettings(each.subtype),
                                      QImage(), nullptr);
        EXPECT_EQ(MovieSettingsDialogTest_Widget<QCheckBox>(dialog, "m_chSound")->isEnabled(), each.sound);
        EXPECT_EQ(MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leWidth")->isEnabled(), each.size);
        EXPECT_EQ(MovieSettingsDialogTest_Widget<QComboBox>(dialog, "m_cbCodec")->currentText(),
                  QString::fromLatin1(each.codec));
    }
}

// The size fields show the size written: Cinepak takes multiples of 4, the other codecs the size as it is.
TEST(MovieSettingsDialogTest, TheSizeShownIsTheSizeTheCodecWrites)
{
    // One format opens on Cinepak and the other on another codec, so the rounding is seen both on
    // opening and on a change of codec.
    for (unsigned long const subtype : {EX_MovieWriter::s_avi, EX_MovieWriter::s_quickTimeMovie}) {
        QT_AtomContainer settings = EX_QuickTimeExporter::DefaultComponentSettings(subtype);
        EX_QuickTimeExporter::TrySetVideoSize(settings, UT_Size(500, 375));
        EX_MovieSettingsDialog dialog(subtype, settings, QImage(), nullptr);
        auto* codec = MovieSettingsDialogTest_Widget<QComboBox>(dialog, "m_cbCodec");
        auto* width = MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leWidth");
        auto* height = MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leHeight");
        bool const cinepak = codec->currentText() == QLatin1String("Cinepak");
        EXPECT_EQ(width->text(), QStringLiteral("500"));
        // 500 is 4 x 125 and stays. 375 lies between 372 and 376 and goes to the nearer, 376.
        EXPECT_EQ(height->text(), cinepak ? QStringLiteral("376") : QStringLiteral("375"));
        if (!cinepak) {
            codec->setCurrentIndex(codec->findText(QStringLiteral("Cinepak")));
            EXPECT_EQ(height->text(), QStringLiteral("376"));
        }
        height->setText(QStringLiteral("241"));
        // setText does not emit editingFinished, so the test does it in the user's place. 241 then
        // goes down to 240, as 375 went up to 376: the rounding is to the nearest multiple and not
        // in one direction.
        emit height->editingFinished();
        EXPECT_EQ(height->text(), QStringLiteral("240"));
    }
}

// A DV stream's rate is its standard's: 25 for PAL, 29.97 for NTSC, shown and not editable, whatever the project's.
TEST(MovieSettingsDialogTest, DvShowsTheStandardsFrameRate)
{
    QT_AtomContainer settings = EX_QuickTimeExporter::DefaultComponentSettings(EX_MovieWriter::s_dvStream);
    // A rate that neither DV standard has, so a dialog that showed the stored rate would show 12
    // and fail.
    EX_QuickTimeExporter::TrySetFrameRate(settings, 12);
    EX_MovieSettingsDialog dialog(EX_MovieWriter::s_dvStream, settings, QImage(), nullptr);
    auto* rate = MovieSettingsDialogTest_Widget<QLineEdit>(dialog, "m_leFrameRate");
    auto* codec = MovieSettingsDialogTest_Widget<QComboBox>(dialog, "m_cbCodec");
    EXPECT_EQ(rate->text(), QStringLiteral("25"));
    EXPECT_FALSE(rate->isEnabled());
    // The change of codec alone must replace the rate shown: nothing else is touched between the
    // two readings.
    codec->setCurrentIndex(codec->findText(QStringLiteral("DV - NTSC")));
    EXPECT_EQ(rate->text(), QStringLiteral("29.97"));
    EXPECT_FALSE(rate->isEnabled());
}
