#pragma once

#include "app/sceneplanning/SP_SplinePointClipboard.h"
#include "uikit/dialogs/UI_DialogController.h"

class AS_PegLevelObj;
class QCheckBox;
class QWidget;

// Asks which components of a copied motion-path point a paste special applies to the selected point. Rotation,
// pivot and scale are keys of their own functions at the point's frame, so they are offered only for a point locked
// in time; the pivot is offered beside rotation or beside scale, as the peg's pivot applies. The last choice is
// kept for the rest of the run, also when the dialog is cancelled.
class CPasteSpecialDlg : public UI_DialogController
{
    Q_OBJECT

public:
    CPasteSpecialDlg(SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg, bool lockedInTime, QWidget* parent);

    // At least one box is checked.
    bool IsDataValid() const;
    void AdjustControls();
    void saveIntoStatic();
    void OutputData();

    static bool m_shouldPasteMotionX;
    static bool m_shouldPasteMotionY;
    static bool m_shouldPasteMotionZ;
    static bool m_shouldPasteTension;
    static bool m_shouldPasteContinuity;
    static bool m_shouldPasteBias;
    static bool m_shouldPastePivotPoint;
    static bool m_shouldPasteRotation;
    static bool m_shouldPasteScaleX;
    static bool m_shouldPasteScaleY;

public slots:
    void onChClicked();
    void Accept() override;
    void Reject() override;

private:
    QCheckBox* Box(char const* name, char const* whatsThisKey);
    bool PivotAppliesToScaling() const;

    QCheckBox* m_chMotionEW;
    QCheckBox* m_chMotionNS;
    QCheckBox* m_chMotionFB;
    QCheckBox* m_chMotionTension;
    QCheckBox* m_chMotionContinuity;
    QCheckBox* m_chMotionBias;
    QCheckBox* m_chRotationAngle;
    QCheckBox* m_chRotationPivot;
    QCheckBox* m_chScaleNS;
    QCheckBox* m_chScaleEW;
    QCheckBox* m_chScalePivot;
    class UI_OKCancelButtons* m_buttons = nullptr;
    AS_PegLevelObj* m_peg;
    bool m_lockedInTime;
    SP_SplinePointPasteSpec& m_spec;
};
