#pragma once

#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"

class AS_CameraLevelObj;
class QButtonGroup;

// The property bar's tab of the current camera: its name and resolution, its position, and its field of view,
// either one static angle or the camera's animated function. Every edit is one camera command.
class CCameraTabDlg : public SP_ScenePanelDlg
{
    Q_OBJECT

public:
    CCameraTabDlg(QWidget* parent, const char* name);

    static void RegisterWidget();

    void FinishCreate() override;
    void Refresh() override;
    void OnEditLostFocus() override;

    void UpdateData(bool fromWidgets) override;
    void UpdateFieldUnits();
    bool IsDataChanged(const QString& name);

    void SetName(const UT_String& name);
    void SetResolution(int width, int height);
    double GetOffsetNS();
    double GetOffsetEW();
    double GetOffsetFB();
    double GetStaticAngle();
    void SetOffsetNS(double value);
    void SetOffsetEW(double value);
    void SetOffsetFB(double value);
    void SetStaticAngle(double degrees);

    AS_CameraLevelObj* GetCamera() const { return m_Camera; }

public slots:
    void OnChangeFOVType(int id);

private:
    double GetOffset(GUT_Coordinate& field);
    void SetOffset(GUT_Coordinate& field, double value);
    // A zoom record: the angle and mode given, with a copy of the camera's function so that undo restores it.
    DC_UpdateCameraCommand::stCAMERA_DATA_t ZoomRecord(double degrees, bool staticAngle) const;
    void ExecuteCameraCommand(DC_UpdateCameraCommand::enCameraDataType kind,
                              const DC_UpdateCameraCommand::stCAMERA_DATA_t& record, const UT_String* label);

    AS_CameraLevelObj* m_Camera = nullptr;
    GUT_Coordinate m_OffsetEW;
    GUT_Coordinate m_OffsetFB;
    GUT_Coordinate m_OffsetNS;
    GUT_Angle m_StaticFOV;

    QLineEdit* m_offsetNSEdit = nullptr;
    QLineEdit* m_offsetEWEdit = nullptr;
    QLineEdit* m_offsetFBEdit = nullptr;
    QLineEdit* m_staticFOVEdit = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_resolutionLabel = nullptr;
};
