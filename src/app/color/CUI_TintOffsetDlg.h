#pragma once

#include "graphics/color/CM_Rgba.h"
#include "graphics/color/CM_TintOffsetParam.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <memory>

class CM_Palette;
class CUI_TintBlendDlgInterface;
class CUI_TintOffsetDlgInterface;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

// The tint dialog of a palette, in one of two modes chosen by the owner it is given: offset (shift every colour by
// RGB or HSV offsets, with an alpha offset and a strength) or blend (blend every colour toward a tint by a
// percentage). It keeps a copy of the palette as it was at opening and tells its owner every change of its controls
// at once, so the owner can re-tint the live palette from the copy for a live preview; OK tells the final values,
// Cancel neutral ones that give the palette back its colours.
//
// A palette that cannot be copied opens no dialog: the user is told once and Exec returns 0 at once.
class CUI_TintOffsetDlg : public UI_DialogController
{
    Q_OBJECT

public:
    CUI_TintOffsetDlg(QWidget* parent, CUI_TintOffsetDlgInterface* owner, CM_Palette* palette);
    CUI_TintOffsetDlg(QWidget* parent, CUI_TintBlendDlgInterface* owner, CM_Palette* palette);
    ~CUI_TintOffsetDlg() override;

    // Takes a deep copy of the palette; none when it cannot be copied.
    void SetPalette(CM_Palette* palette);
    // The copy taken at opening, or null.
    CM_Palette* GetSnapshot() const { return m_palette.get(); }
    CM_Rgba GetTint() const { return m_rgba; }
    bool IsRgbMode() const { return m_rgbMode; }

protected slots:
    void Accept() override;
    void Reject() override;

public slots:
    void OnRGBRedSlider(int value);
    void OnRGBGreenSlider(int value);
    void OnRGBBlueSlider(int value);
    void OnRGBRedLineEdit(QString const& text);
    void OnRGBGreenLineEdit(QString const& text);
    void OnRGBBlueLineEdit(QString const& text);
    void OnHSVHSlider(int value);
    void OnHSVSSlider(int value);
    void OnHSVVSlider(int value);
    void OnHSVHLineEdit(QString const& text);
    void OnHSVSLineEdit(QString const& text);
    void OnHSVVLineEdit(QString const& text);
    void OnAlphaSlider(int value);
    void OnAlphaLineEdit(QString const& text);
    void OnBlendingSlider(int value);
    void OnBlendingLineEdit(QString const& text);
    void OnRGBHSVSwitch(int index);

private:
    // Which group of controls a change belongs to.
    enum class Group
    {
        Rgb,
        Hsv,
        AlphaBlending,
    };

    void InitInterface(QWidget* parent);
    void SetUpControl(QSlider* slider, QLineEdit* edit, int minimum, int maximum, int start, bool setStart);
    void Reset();
    void SetCurrentParam(CM_TintOffsetParam& param) const;
    void UpdateColor(CM_TintOffsetParam const& param);
    bool NotifyParent(CM_TintOffsetParam& param, bool final);
    void NotifyNeutral();
    void OnRgbChange();
    void OnHsvChange();
    void SliderMoved(QSlider* slider, QLineEdit* edit, Group group);
    void LineEdited(QSlider* slider, QString const& text, Group group);
    void AfterChange(Group group);
    // Runs a change of a control; whatever goes wrong gives the palette back its colours and is reported.
    template <class Change> void Guarded(Change&& change);

    QLabel* m_colorBox = nullptr;
    QSlider* m_alphaSlider = nullptr;
    QSlider* m_blendingSlider = nullptr;
    QLineEdit* m_alphaLineEdit = nullptr;
    QLineEdit* m_blendingLineEdit = nullptr;
    QSlider* m_rgbSliders[3] = {};
    QLineEdit* m_rgbLineEdits[3] = {};
    QSlider* m_hsvSliders[3] = {};
    QLineEdit* m_hsvLineEdits[3] = {};
    std::unique_ptr<CM_Palette> m_palette;
    CUI_TintOffsetDlgInterface* m_offsetInterface = nullptr;
    CUI_TintBlendDlgInterface* m_blendInterface = nullptr;
    CM_Rgba m_rgba{0, 0, 0, 255};
    bool m_rgbMode = true;
};
