#pragma once

#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Number.h"

class AS_PegLevelObj;
class QButtonGroup;
class QCheckBox;

// The property bar's tab of the current peg: its name, range and loop, and the part of its transformation that does
// not change with the frame (static scales, rotation and skew) with its settings. Every edit is one peg command.
class CPegTabDlg : public SP_ScenePanelDlg
{
    Q_OBJECT

public:
    // Static scales are kept within this magnitude.
    static constexpr double kScaleLimit = 9999.0;

    CPegTabDlg(QWidget* parent, const char* name);

    // Registers the tab with the form loader.
    static void RegisterWidget();

    void FinishCreate() override;
    void Refresh() override;
    void OnEditLostFocus() override;

    void UpdateData(bool fromWidgets) override;
    void UpdateFieldUnits();
    bool IsDataChanged(const QString& name);

    AS_PegLevelObj* GetPeg() const { return m_Peg; }

public slots:
    void OnPropScaling(bool on);
    void OnChangeScaleNS(const QString& text);
    void OnGroupOnExport(bool on);
    void OnAddCompositeForGroup(bool on);
    void OnTogglePivotAppliesToScaling(int id);
    void OnConstantZ();

private:
    void ExecutePegCommand(DC_UpdatePegCommand::enPegDataType kind, double value, bool flag);
    void ShowLoop();

    AS_PegLevelObj* m_Peg = nullptr;
    GUT_Angle m_Rotation;
    GUT_Angle m_Skew;
    GUT_Number m_ScaleEW;
    GUT_Number m_ScaleNS;
    int m_StartFrame = 0;
    int m_Duration = 0;

    QLineEdit* m_scaleNSEdit = nullptr;
    QLineEdit* m_scaleEWEdit = nullptr;
    QLineEdit* m_rotationEdit = nullptr;
    QLineEdit* m_skewEdit = nullptr;
    QCheckBox* m_propScale = nullptr;
    QCheckBox* m_constantZ = nullptr;
    QCheckBox* m_groupOnExport = nullptr;
    QCheckBox* m_addCompositeForGroup = nullptr;
    QButtonGroup* m_pivotApplyToScaling = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_loopedLabel = nullptr;
};
