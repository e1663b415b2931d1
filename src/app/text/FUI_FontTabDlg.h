#pragma once

#include "graphics/font/FUI_FontPropObserverInterface.h"
#include "graphics/font/FontManager.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <QColor>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The text panel of the property bar: font, size, bold and italic, script, alignment, kerning, indent, line spacing
// and margins of the text, shown from and written to the current font properties (FUI_GlobalFontPropObservable()).
// Built from "forms/FUI_FontDlgForm.ui"; FinishCreate finds the controls and wires them.
//
// Bold and italic follow the faces of the chosen family: a style the family lacks is disabled, a family without a
// regular face always shows one of the two on, and choosing a family without a bold italic face while both are on
// keeps only one; from then on, turning one on turns the other off.
class FUI_FontTabDlg : public GUT_BasePanelDlg, public FUI_FontPropObserverInterface
{
    Q_OBJECT

public:
    FUI_FontTabDlg(QWidget* parent, const char* name);
    ~FUI_FontTabDlg() override;

    void FinishCreate() override;
    void Refresh() override {}
    void OnUpdateFontProperties(const OB_FontPropUpdateData& data) override;

    // Shows family font and brings bold and italic in line with its faces.
    void SetCurrentFontStyle(int font);
    void SetSubscript(int script);
    void SetAlignment(int alignment);
    void SendAlignment();

    int GetAlignment() const { return m_alignment; }
    int GetScript() const { return m_script; }

public slots:
    void OnFontSelChanged(int font);
    void OnSizeChanged(int size);
    void OnBold();
    void OnItalic();
    void OnSubscriptSelChanged(int index);
    void OnLeftAlign();
    void OnRightAlign();
    void OnCenterAlign();
    void OnJustifyAlign();
    void OnKernChanged(int kerning);
    void OnAutoKern();
    void OnIndentChanged(int indent);
    void OnLineSpacingChanged(int spacing);
    void OnLeftMarginChanged(int margin);
    void OnRightMarginChanged(int margin);
    void OnOutlineColor(const QColor& colour);

private:
    bool HasStyle(FontManager::FontStyle_ style) const { return (m_fontStyles & style) != 0; }
    // Tells every other observer of the font properties; what they throw is reported, never passed to Qt.
    void Publish(int32_t kind);
    void ChooseAlignment(int alignment);
    bool IsOn(const QAbstractButton* button) const;
    void SetOn(QAbstractButton* button, bool on);
    void ShowValue(QSpinBox* spin, int value);

    bool m_exclusiveStyles = false;
    unsigned m_fontStyles = 0;
    QComboBox* m_fontCombo = nullptr;
    QSpinBox* m_sizeSpin = nullptr;
    QAbstractButton* m_boldB = nullptr;
    QAbstractButton* m_italicB = nullptr;
    QComboBox* m_subscriptCombo = nullptr;
    int m_script = 0;
    QAbstractButton* m_leftB = nullptr;
    QAbstractButton* m_centerB = nullptr;
    QAbstractButton* m_rightB = nullptr;
    QAbstractButton* m_justifyB = nullptr;
    int m_alignment = 0;
    QSpinBox* m_kernSpin = nullptr;
    QCheckBox* m_autoKernCB = nullptr;
    QSpinBox* m_indentSpin = nullptr;
    QSpinBox* m_lineSpacingSpin = nullptr;
    QSpinBox* m_leftMarginSpin = nullptr;
    QSpinBox* m_rightMarginSpin = nullptr;
    const FontManager::FontList* m_fonts = nullptr;
    bool m_observing = false;
};

// Registers the text panel with the form loader.
void RegisterFontTabWidgets();
