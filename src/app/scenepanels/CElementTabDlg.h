#pragma once

#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"
#include "uikit/fields/GUT_Number.h"

#include <array>

class AS_BaseLevelElement;
class QCheckBox;
class QComboBox;

// The property bar's tab of the current element: its name, first frame and length, and its placement (position,
// rotation, the rotation and scaling pivots, the scales, kept proportions and the element type). Every edit is one
// element command; proportional scaling copies magnitudes, so a mirrored element stays mirrored.
class CElementTabDlg : public SP_ScenePanelDlg
{
    Q_OBJECT

public:
    static constexpr double kScaleLimit = 9999.0;

    CElementTabDlg(QWidget* parent, const char* name);

    static void RegisterWidget();

    void FinishCreate() override;
    void Refresh() override;
    void OnEditLostFocus() override;

    void UpdateData(bool fromWidgets) override;
    void UpdateFieldUnits();
    bool IsDataChanged(const QString& name);
    // False for a vector drawing under a peg whose pivot follows the drawing: the peg places it.
    static bool CanBeTransformed(AS_BaseLevelElement* element);

    AS_BaseLevelElement* GetElement() const { return m_Element; }

public slots:
    void OnSelchangeElemType(int index);
    void OnPropScaling(bool on);

private:
    // One coordinate edit: its field, its axis' field unit and the command kind that commits it.
    struct Coordinate
    {
        const char* name;
        UT_Coordinate::Units axisUnit;
        DC_UpdateElementCommand::enElementDataType kind;
        GUT_Coordinate field;
        QLineEdit* edit = nullptr;
    };
    Coordinate* FindCoordinate(const QString& name);
    void ExecuteElementCommand(DC_UpdateElementCommand::enElementDataType kind,
                               const DC_UpdateElementCommand::stElementData_t& record);

    AS_BaseLevelElement* m_Element = nullptr;
    // Offsets N-S, E-W, F-B, rotation pivot E-W, N-S, scaling pivot E-W, N-S.
    std::array<Coordinate, 7> m_coordinates;
    GUT_Angle m_Rotation;
    GUT_Number m_ScaleEW;
    GUT_Number m_ScaleNS;

    QLineEdit* m_rotationEdit = nullptr;
    QLineEdit* m_scaleNSEdit = nullptr;
    QLineEdit* m_scaleEWEdit = nullptr;
    QCheckBox* m_propScale = nullptr;
    QComboBox* m_elementType = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
};
