#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The software renderer's settings: whether textures are anti-aliased (for this run) and the texture memory of the
// preferences, in megabytes (1 to 2047), with the default size suggested beside it.
class MMX_SoftRenderOptionsDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit MMX_SoftRenderOptionsDlg(QWidget* parent);

protected slots:
    void Accept() override;

private:
    QCheckBox* m_chTextureUseAA = nullptr;
    QLineEdit* m_leTextureCacheSize = nullptr;
    QLabel* m_lTextureSuggested = nullptr;
};
