#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class DD_DropMode;
class QCheckBox;
class QWidget;

// The options of cut special, drag and drop with the special key, and paste special: which peg functions are taken,
// whether keyframes are made, whether drawings and their timing are taken, whether the exposure is extended, and
// whether colours are updated. The caller sets a drop mode, runs the dialog, and on OK reads the mode back.
class TL_PasteSpecialDlg : public UI_DialogController
{
    Q_OBJECT

public:
    enum Config : int
    {
        kCutSpecial = 0,
        kDragDropSpecial = 1,
        kPasteSpecial = 2,
    };

    TL_PasteSpecialDlg(Config config, QWidget* parent);

    void SetDropMode(const DD_DropMode& mode);
    // The defaults with the dialog's twelve options as the boxes show them.
    DD_DropMode GetDropMode() const;

public slots:
    void EnabledCheckboxes();

private:
    QCheckBox* Box(const char* name) const;

    QCheckBox* m_chMotion;
    QCheckBox* m_chRotation;
    QCheckBox* m_chScaling;
    QCheckBox* m_chPivotPath;
    QCheckBox* m_chVelocity;
    QCheckBox* m_chSkew;
    QCheckBox* m_chCreateKeyframe;
    QCheckBox* m_chDrawing;
    QCheckBox* m_chDrawingTiming;
    QCheckBox* m_chAutoExtendExposure;
    QCheckBox* m_chKeyFrameMode;
    QCheckBox* m_chUpdateColors;
    Config m_config;
};
