/*
 * Shows the texture anti-aliasing switch and the texture memory size, and stores both when the
 * dialog is accepted. The constructor loads the form, finds its widgets and fills them from the
 * render options and the preferences; Accept reads the same widgets back. The preferences count
 * bytes and the field whole megabytes, so both directions shift by the same number of bits.
 */
#include "app/media/MMX_SoftRenderOptionsDlg.h"

#include "document/media/MMX_SoftRenderOptions.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/settings/PR_DialogWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>

namespace MMX_SoftRenderOptionsDlgParts {

// A shift by 20 converts between megabytes and bytes: 2047 << 20 is 2146435072, which fits a
// 32-bit int, while 2048 << 20 would not.
constexpr int kMegabyteShift = 20;
// The largest size in megabytes whose byte count the preference can hold.
constexpr int kMaxMegabytes = 2047;

} // namespace MMX_SoftRenderOptionsDlgParts

MMX_SoftRenderOptionsDlg::MMX_SoftRenderOptionsDlg(QWidget* parent)
    : UI_DialogController(parent, "Software Render Options")
{
    using namespace MMX_SoftRenderOptionsDlgParts;
    LoadDialog("forms/MMX_SoftRenderOptionsDlg.ui", parent, true);
    m_chTextureUseAA = PR_FindWidget<QCheckBox>(Dialog(), "m_chTextureUseAA");
    m_leTextureCacheSize = PR_FindWidget<QLineEdit>(Dialog(), "m_leTextureCacheSize");
    m_lTextureSuggested = PR_FindWidget<QLabel>(Dialog(), "m_lTextureSuggested");
    m_leTextureCacheSize->setValidator(new QIntValidator(1, kMaxMegabytes, m_leTextureCacheSize));
    InstallOKCancelButtons(u"m_OKCancelButtons");
    m_chTextureUseAA->setChecked(MMX_SoftRenderOptions_TextureUseAA());
    const PR_Preferences* preferences = PR_Preferences::GetInstance();
    // The shift below drops any part of a megabyte, so 1572864 bytes show as 1.
    const int bytes =
        preferences ? preferences->GetTextureMemoryBufferSize() : PR_Preferences::GetDefaultTextureMemoryBufferSize();
    m_leTextureCacheSize->setText(QString::number(bytes >> kMegabyteShift));
    m_lTextureSuggested->setText(
        QString::number(PR_Preferences::GetDefaultTextureMemoryBufferSize() >> kMegabyteShift));
}

void MMX_SoftRenderOptionsDlg::Accept()
{
    using namespace MMX_SoftRenderOptionsDlgParts;
    InsureFocusLoss();
    MMX_SoftRenderOptions_SetTextureUseAA(m_chTextureUseAA->isChecked());
    bool number = false;
    // Empty or non-numeric text leaves number false, which skips the size only: the anti-aliasing
    // choice is already stored and the base Accept still runs.
    const int megabytes = m_leTextureCacheSize->text().toInt(&number, 10);
    // A size out of the field's range keeps the preference as it was.
    if (PR_Preferences* preferences = PR_Preferences::GetInstance();
        preferences && number && megabytes >= 1 && megabytes <= kMaxMegabytes)
        preferences->SetTextureMemoryBufferSize(int(std::int64_t(megabytes) << kMegabyteShift));
    UI_DialogController::Accept();
}
