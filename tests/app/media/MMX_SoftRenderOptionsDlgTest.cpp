// The software renderer's options: texture anti-aliasing for the run and the texture memory in megabytes.
#include "app/media/MMX_SoftRenderOptionsDlg.h"
#include "document/media/MMX_SoftRenderOptions.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// The cases work on process-wide state, the preferences singleton and the anti-aliasing flag, so
// each sets the values it depends on before it builds a dialog.
class MMX_SoftRenderOptionsDlgTest : public ::testing::Test
{
protected:
    // The first test leaves the flag false, and it also expects a checked box on opening. Setting
    // it back to true keeps the tests independent of their order.
    void TearDown() override { MMX_SoftRenderOptions_SetTextureUseAA(true); }

    ScratchHome m_home;
};

TEST_F(MMX_SoftRenderOptionsDlgTest, ShowsAndStoresMegabytesAndTheFlag)
{
    // Ties the renderer's hook to the option for this scope, so the last check sees the unchecked
    // box through the call the renderer offers and not just through the option's own getter.
    const UT_Hook<std::function<bool()>>::ScopedOverride installed(SR_BitMapRenderer::TextureAntialiasingHook(),
                                                                   &MMX_SoftRenderOptions_TextureUseAA);
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    // Set before the dialog is built, since the text is checked right after construction. 100 <<
    // 20 is 104857600 bytes, shown as 100.
    preferences->SetTextureMemoryBufferSize(100 << 20);
    MMX_SoftRenderOptionsDlg dialog(nullptr);
    auto* size = dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_leTextureCacheSize"));
    auto* antialias = dialog.Dialog()->findChild<QCheckBox*>(QStringLiteral("m_chTextureUseAA"));
    auto* suggested = dialog.Dialog()->findChild<QLabel*>(QStringLiteral("m_lTextureSuggested"));
    EXPECT_EQ(size->text(), QStringLiteral("100"));
    EXPECT_TRUE(antialias->isChecked());
    EXPECT_EQ(suggested->text(), QString::number(PR_Preferences::GetDefaultTextureMemoryBufferSize() >> 20));

    size->setText(QStringLiteral("64"));
    antialias->setChecked(false);
    QMetaObject::invokeMethod(&dialog, "Accept");
    EXPECT_EQ(preferences->GetTextureMemoryBufferSize(), 64 << 20);
    EXPECT_FALSE(MMX_SoftRenderOptions_TextureUseAA());
    EXPECT_FALSE(SR_BitMapRenderer::TextureAntialiasingHook().Get()());
}

// Past 2047 megabytes the bytes would not fit the preference: the field refuses such sizes, and the largest it takes
// is stored whole.
TEST_F(MMX_SoftRenderOptionsDlgTest, TheSizeStaysWithinWhatThePreferenceHolds)
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    preferences->SetTextureMemoryBufferSize(100 << 20);
    // 2047 << 20 is 2146435072, just under the int limit of 2147483647, while 2048 << 20 would be
    // 2147483648. The refused inputs expect the 100 megabytes stored beforehand.
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"2047", 2047 << 20}, {"2048", 100 << 20}, {"0", 100 << 20}, {"abc", 100 << 20}};
    for (const auto& c : cases) {
        // Reset for each case: the first one stores 2047 megabytes, which the refused ones would
        // otherwise find in place of 100.
        preferences->SetTextureMemoryBufferSize(100 << 20);
        MMX_SoftRenderOptionsDlg dialog(nullptr);
        auto* size = dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_leTextureCacheSize"));
        size->setText(QString::fromLatin1(c.typed));
        QMetaObject::invokeMethod(&dialog, "Accept");
        EXPECT_EQ(preferences->GetTextureMemoryBufferSize(), c.stored) << c.typed;
    }
}
