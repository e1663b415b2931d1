#pragma once

#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <QString>

#include <stdexcept>

class CAnimationSetObj;
class GUT_Angle;
class GUT_Coordinate;
class GUT_NumericalData;
class GUT_Number;
class QLabel;
class QLineEdit;
class UT_Command;
class UT_String;

// What the camera, element, peg and motion-point tabs of the property bar share: the project they edit, the lookup
// of their form's widgets, the unit preferences of their fields and the way an edit reaches the undo list.
class SP_ScenePanelDlg : public GUT_BasePanelDlg
{
    Q_OBJECT

public:
    // A typed value counts as a change only beyond this, so that retyping what is shown records nothing.
    static constexpr double kChangeTolerance = 0.001;

    SP_ScenePanelDlg(QWidget* parent, const char* name);

    void Initialize(CAnimationSetObj* project) { m_AnimationSet = project; }
    CAnimationSetObj* GetAnimationSet() const { return m_AnimationSet; }

    // The property bar's binder of the four scene-planning panels.
    static void Bind(GUT_BasePanelDlg& panel, CAnimationSetObj* project);

    static bool Differs(double before, double after)
    {
        return after - before > kChangeTolerance || before - after > kChangeTolerance;
    }
    static int UnitPreference(const char* entry, int fallback);
    // The text of a key of the scene-planning panels' string table.
    static QString PanelText(const char* key);

protected:
    // The named child of the form, of any class; a form without it cannot be used.
    template <class T> T* FormChild(const char* name) const
    {
        T* child = findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr)
            throw std::runtime_error(std::string("The panel's form lacks \"") + name + "\".");
        return child;
    }

    // The form's fields do not decide how small the property bar may be: the window keeps the size its layout
    // gives it, and the user enlarges it to see a long form whole.
    void KeepOutOfTheWindowSize() { setMinimumSize(1, 1); }
    // The axis icon ("NS", "EW" or "FB") faded against the colour of the panel's brush.
    void SetAxisIcon(QLabel* label, const char* axis, bool backgroundBrush) const;
    // "angleUnit": 0 degrees, 1 radians; other values keep the unit unless anyOtherIsRadians.
    static void ApplyAngleUnit(GUT_Angle& field, bool anyOtherIsRadians);
    // "coordinateUnit": 0 to 2 for every field, 3 the field unit of the field's own axis.
    static void ApplyCoordinateUnit(GUT_Coordinate& field, int axisFieldUnit);
    // A rotation in degrees with its unit shown and two plain scales, each showing 0.00 until a value comes.
    static void InitRotationAndScales(GUT_Angle& rotation, GUT_Number& scaleEW, GUT_Number& scaleNS);

    // true: every edit's text into its value field; false: every field's value into its edit, silently.
    virtual void UpdateData(bool fromWidgets) = 0;
    // Reads the edits and tells whether the field's value moved beyond the tolerance from what its edit showed.
    // The comparison is with the shown text rather than the held value, so that a value the edit rounds is not
    // taken for a change when the user presses Return on it.
    template <class Field, class Value> bool ChangedOnRead(Field& field, Value value)
    {
        Field shown = field;
        shown.InputValue(field.OutputValue());
        UpdateData(true);
        return Differs(value(shown), value(field));
    }

    static void ShowField(QLineEdit* edit, const GUT_NumericalData& field);
    static void ReadField(QLineEdit* edit, GUT_NumericalData& field);

    // Executes the command through the project's undo list under its label; the panel deletes the command after.
    void Execute(UT_Command& command, const UT_String& label) const;

    CAnimationSetObj* m_AnimationSet = nullptr;
};
