// The SWF settings dialog over its form: the quality's slider and field follow each other and stay in 0..100, and
// the dialog answers what its widgets show.
#include "app/export/EX_FlashSettingsDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FlashSettingsDialogTest : public ::testing::Test
{
protected:
    FlashSettingsDialogTest() : m_dialog(42, true, false, true, {15, 720, 405}, nullptr)
    {
        m_dialog.Show();
        m_dialog.Dialog()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.Dialog()));
        m_slider = m_dialog.Dialog()->findChild<QSlider*>(QStringLiteral("m_slJpegQuality"));
        m_field = m_dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_leJpegQuality"));
    }
    ~FlashSettingsDialogTest() override { m_dialog.Hide(); }

    // Types into the field as a user does, then moves the focus away.
    void TypeQuality(QString const& text)
    {
        m_field->setFocus();
        m_field->selectAll();
        QTest::keyClick(m_field, Qt::Key_Backspace);
        QTest::keyClicks(m_field, text);
        m_slider->setFocus();
        QApplication::processEvents();
    }

    EX_FlashSettingsDialog m_dialog;
    QSlider* m_slider = nullptr;
    QLineEdit* m_field = nullptr;
};

} // namespace

TEST_F(FlashSettingsDialogTest, OpensOnTheValuesItIsGiven)
{
    ASSERT_TRUE(m_slider && m_field);
    EXPECT_EQ(m_slider->value(), 42);
    EXPECT_EQ(m_field->text(), QStringLiteral("42"));
    EXPECT_EQ(m_dialog.GetJpegQuality(), 42);
    EXPECT_TRUE(m_dialog.GetExportClip());
    EXPECT_FALSE(m_dialog.GetExportPalette());
    EXPECT_TRUE(m_dialog.GetKompress());
    m_dialog.Dialog()->findChild<QCheckBox*>(QStringLiteral("m_chExportPalette"))->click();
    EXPECT_TRUE(m_dialog.GetExportPalette());
}

// The movie's rate and stage are the project's: the dialog names where they come from and what they are.
TEST_F(FlashSettingsDialogTest, SaysTheFrameRateAndStageComeFromAnimationSettings)
{
    auto* stage = m_dialog.Dialog()->findChild<QLabel*>(QStringLiteral("m_lStage"));
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    EXPECT_TRUE(stage->text().contains(QStringLiteral("Animation Settings"))) << stage->text().toStdString();
    EXPECT_TRUE(stage->text().contains(QStringLiteral("15 frames a second"))) << stage->text().toStdString();
    EXPECT_TRUE(stage->text().contains(QStringLiteral("720 × 405 pixels"))) << stage->text().toStdString();
}

TEST_F(FlashSettingsDialogTest, TheSliderAndTheFieldFollowEachOther)
{
    m_slider->setFocus();
    QTest::keyClick(m_slider, Qt::Key_End);
    EXPECT_EQ(m_field->text(), QStringLiteral("100"));
    QTest::keyClick(m_slider, Qt::Key_PageDown);
    EXPECT_EQ(m_field->text(), QStringLiteral("90"));

    TypeQuality(QStringLiteral("7"));
    EXPECT_EQ(m_slider->value(), 7);
    EXPECT_EQ(m_dialog.GetJpegQuality(), 7);
}

// The field takes no more than 0..100; what reaches it otherwise is clamped, and an emptied field takes the
// slider's value back.
TEST_F(FlashSettingsDialogTest, TheQualityStaysWithin0To100)
{
    TypeQuality(QStringLiteral("150"));
    EXPECT_LE(m_slider->value(), 100);
    EXPECT_EQ(m_field->text(), QString::number(m_slider->value()));
    TypeQuality(QStringLiteral("-3"));
    EXPECT_GE(m_slider->value(), 0);
    EXPECT_EQ(m_field->text(), QString::number(m_slider->value()));

    struct Row
    {
        QString typed;
        int quality;
    };
    for (Row const& row : {Row{QStringLiteral("250"), 100}, Row{QStringLiteral("-9"), 0}, Row{QString(), 0},
                           Row{QStringLiteral("64"), 64}, Row{QString(), 64}}) {
        m_field->setText(row.typed);
        m_dialog.onLEJpegQualityKillFocus();
        EXPECT_EQ(m_slider->value(), row.quality) << row.typed.toStdString();
        EXPECT_EQ(m_field->text(), QString::number(row.quality));
    }
}
