#pragma once

#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "document/commands/DC_SplineCommand.h"
#include "foundation/strings/UT_String.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"
#include "uikit/fields/GUT_Number.h"

#include <array>
#include <vector>

class AS_PegLevelObj;
class C3DFunction;
class C3DFunctionPoint;
class CCatmullPoint;
class QCheckBox;
class QSlider;
class QToolButton;

// The property bar's tab of the selected motion-path point. It shows the point's frame and what the peg has there
// (position, rotation, pivot, scales) with the point's shape and locks. Position and shape edits change the point;
// rotation, pivot and scale edits key the peg's functions at the point's frame. The frame field selects the point
// nearest to the typed frame; the sliders preview the shape live and record one command on release.
class CSplineTabDlg : public SP_ScenePanelDlg
{
    Q_OBJECT

public:
    using PointKind = DC_UpdateSplinePointCommand::enSplinePointDataType;
    using PointRecord = DC_UpdateSplinePointCommand::splinePointData_t;

    // Neither slider nor field has shown a value yet, so the first refresh always shows the point's.
    static constexpr float kNoShapeYet = -2.0f;
    static constexpr int kSliderRange = 1000;

    CSplineTabDlg(QWidget* parent, const char* name);

    static void RegisterWidget();

    void FinishCreate() override;
    void Refresh() override;
    void OnEditLostFocus() override;

    void UpdateData(bool fromWidgets) override;
    void UpdateFieldUnits();
    bool IsDataChanged(const QString& name);

    // The typed or shown frame, counted from 1 in the scene.
    double GetFrame();
    UT_String GetFrameStr();
    void SetFrame(double frame);
    void SetName(const UT_String& name);
    // Selects the point of the motion path at, or else nearest to, the scene frame (counted from 0); a tie goes
    // to the later point.
    void SetNewFrame(double frame);

    // Positions in world units, the rotation in degrees; a getter reads the edits first.
    double GetOffsetNS() { return ReadCoordinate("offsetNS"); }
    double GetOffsetEW() { return ReadCoordinate("offsetEW"); }
    double GetOffsetFB() { return ReadCoordinate("offsetFB"); }
    double GetPivPntNS() { return ReadCoordinate("pivotNS"); }
    double GetPivPntEW() { return ReadCoordinate("pivotEW"); }
    void SetOffsetNS(double value) { ShowCoordinate("offsetNS", value); }
    void SetOffsetEW(double value) { ShowCoordinate("offsetEW", value); }
    void SetOffsetFB(double value) { ShowCoordinate("offsetFB", value); }
    void SetPivPntNS(double value) { ShowCoordinate("pivotNS", value); }
    void SetPivPntEW(double value) { ShowCoordinate("pivotEW", value); }
    double GetRotationAngle();
    void SetRotationAngle(double degrees);
    double GetScaleNS();
    double GetScaleEW();
    void SetScaleNS(double value);
    void SetScaleEW(double value);

    float GetTension();
    float GetContinuity();
    float GetBias();
    void SetTension(float value);
    void SetContinuity(float value);
    void SetBias(float value);
    bool GetLockInTime() const;
    bool GetConstantKeyFrame() const;
    void SetLockInTime(bool on);
    void SetConstantKeyframe(bool on);

    // Warns and answers false when the value lies outside minimum..maximum.
    static bool IsValidEntry(float value, float minimum, float maximum);
    // The slider position of a shape value in -1..1, and back.
    static int SliderPosition(float value);
    static float SliderValue(int position);

    // Switches the running drag between the selected point and every point of the path as Shift is held.
    void CheckForMultiPointSlider(PointKind kind);
    // Records the drag's or click's outcome as one command, from the values the points had before it.
    void OnReleaseSlider(PointKind kind, PointRecord record);
    // Adds a point on the path at the scene frame; answers its number, -1 when none was added.
    short AddControlPoint(const C3DPoint& position, double frame, bool lockedInTime);
    void LockInTime(short pointNumber, double frame, bool lock);

    AS_PegLevelObj* GetPeg() const { return m_Peg; }

public slots:
    void OnRemoveControlPoint();
    void OnNextControlPoint();
    void OnPreviousControlPoint();

    void OnTensionSliderChange(int position);
    void OnContinuitySliderChange(int position);
    void OnBiasSliderChange(int position);
    void OnTensionSliderPressed();
    void OnContinuitySliderPressed();
    void OnBiasSliderPressed();
    void OnTensionSliderMoved(int position);
    void OnContinuitySliderMoved(int position);
    void OnBiasSliderMoved(int position);
    void OnTensionSliderReleased();
    void OnContinuitySliderReleased();
    void OnBiasSliderReleased();

    void OnAddControlPoint();
    void OnLockInTime(bool on);
    void OnConstantKeyFrame(bool on);

private:
    struct Coordinate
    {
        const char* name;
        UT_Coordinate::Units axisUnit;
        GUT_Coordinate field;
        QLineEdit* edit = nullptr;
    };
    // One of tension, continuity and bias: its slider, its field, the value shown and the value before the edit.
    struct Shape
    {
        const char* name;
        const char* sliderName;
        PointKind kind;
        GUT_Number field;
        QLineEdit* edit = nullptr;
        QSlider* slider = nullptr;
        float cached = kNoShapeYet;
        float saved = kNoShapeYet;
    };
    enum ShapeIndex
    {
        kTension,
        kContinuity,
        kBias,
    };

    Coordinate* FindCoordinate(const QString& name);
    Shape* FindShape(const QString& name);
    double CoordinateValue(const char* name) const;
    void SetCoordinate(const char* name, double worldUnits);
    double ReadCoordinate(const char* name);
    void ShowCoordinate(const char* name, double worldUnits);
    void ShowShape(Shape& shape, float value);

    C3DFunction* MotionPath() const;
    C3DFunctionPoint* SelectedPoint() const;
    // The selected point when the path is a Catmull curve, whose points carry tension, continuity and bias.
    CCatmullPoint* SelectedShapedPoint() const;
    double SceneFrameOf(const C3DFunctionPoint& point) const;
    void EnableByPoint(const C3DFunctionPoint& point);
    void SelectPoint(short number);

    void CommitRotation(const C3DFunctionPoint& point, int frame);
    void CommitOffsets(const C3DFunctionPoint& point);
    void CommitPivot(int frame);
    void CommitScale(bool northSouth, int frame);
    void CommitShape(Shape& shape, const C3DFunctionPoint& point);
    void RefuseShape(Shape& shape, CCatmullPoint& point);
    void ExecuteSplineCommand(DC_UpdateSplineCommand::enSplineDataType kind,
                              const DC_UpdateSplineCommand::unSplineData_t& record);
    void ExecutePointCommand(PointKind kind, bool allPoints, const PointRecord& record);
    void NotifyPathChanged();

    void SliderPressed();
    void SliderMoved(Shape& shape, int position);
    void SliderReleased(Shape& shape);
    void SliderChanged(Shape& shape, int position);
    void RunActionOnPoint(const char* actionId);
    // Whether the path has a key at the frame (counted from the peg's start) other than the point numbered number.
    bool HasOtherKeyAt(double frame, short number) const;

    AS_PegLevelObj* m_Peg = nullptr;
    // Offsets N-S, E-W, F-B, pivot N-S, E-W.
    std::array<Coordinate, 5> m_coordinates;
    GUT_Angle m_Rotation;
    GUT_Number m_ScaleEW;
    GUT_Number m_ScaleNS;
    std::array<Shape, 3> m_shapes;
    UT_String m_FrameText;

    int m_SliderDown = 0;
    // Set while a slider's value is being committed: the refresh that the preview causes must not take the previewed
    // value for the point's value before the edit, or the command could not be undone.
    bool m_committingSlider = false;
    bool m_MultiPointEdit = false;
    std::vector<DC_UpdateSplinePointCommand::singleSplinePointData_t> m_SavedPointParams;

    QLineEdit* m_rotationEdit = nullptr;
    QLineEdit* m_scaleNSEdit = nullptr;
    QLineEdit* m_scaleEWEdit = nullptr;
    QLineEdit* m_frameEdit = nullptr;
    QToolButton* m_addPoint = nullptr;
    QToolButton* m_removePoint = nullptr;
    QToolButton* m_nextPoint = nullptr;
    QToolButton* m_previousPoint = nullptr;
    QCheckBox* m_lockInTime = nullptr;
    QCheckBox* m_constantKeyFrame = nullptr;
    QLabel* m_nameLabel = nullptr;
};
