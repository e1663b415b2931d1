/*
 * Supplies the working parts that the scene tabs inherit. Bind hands a panel its project, which
 * Execute later uses to reach the undo list. Value fields and line edits are kept apart: ShowField
 * copies a field's text into its edit, and ReadField takes the edit's text back. Unit choices are
 * looked up in the user preferences each time one of the Apply methods runs.
 */
#include "app/scenepanels/SP_ScenePanelDlg.h"

#include "app/views/signalBlocker.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"
#include "uikit/fields/GUT_Number.h"
#include "uikit/resources/RM_GetResource.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

SP_ScenePanelDlg::SP_ScenePanelDlg(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}

void SP_ScenePanelDlg::Bind(GUT_BasePanelDlg& panel, CAnimationSetObj* project)
{
    // A panel of another type fails the cast and is left alone, so callers need not sort the
    // panels first.
    if (auto* scenePanel = dynamic_cast<SP_ScenePanelDlg*>(&panel))
        scenePanel->Initialize(project);
}

int SP_ScenePanelDlg::UnitPreference(const char* entry, int fallback)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String("UIUnits"), UT_String(entry), fallback);
}

QString SP_ScenePanelDlg::PanelText(const char* key)
{
    return UT_LoadString(UT_String(key), "SceneUI_Strings").ToQString();
}

void SP_ScenePanelDlg::SetAxisIcon(QLabel* label, const char* axis, bool backgroundBrush) const
{
    const QPalette::ColorRole role = backgroundBrush ? QPalette::Window : QPalette::Button;
    // A QRgb carries alpha in its top byte; the mask drops it, so 0xFFF0F0F0 becomes 0xF0F0F0.
    const unsigned colour = palette().color(role).rgb() & 0xFFFFFFu;
    const UT_String path(QStringLiteral("icons/SceneUILib/%1_on.png").arg(QString::fromLatin1(axis)));
    label->setPixmap(QPixmap::fromImage(RM_LoadFadeWhiteImage(path, RM_FadeNormal, colour)));
}

void SP_ScenePanelDlg::InitRotationAndScales(GUT_Angle& rotation, GUT_Number& scaleEW, GUT_Number& scaleNS)
{
    rotation.SetUnit(UT_Angle::eDegrees);
    rotation.ShowUnit(true);
    rotation.InputValue(UT_String("0.00"));
    for (GUT_Number* scale : {&scaleEW, &scaleNS}) {
        scale->SetUnit(UT_Number::eDecimalNumber);
        scale->InputValue(UT_String("0.00"));
    }
}

void SP_ScenePanelDlg::ApplyAngleUnit(GUT_Angle& field, bool anyOtherIsRadians)
{
    const int unit = UnitPreference("angleUnit", 0);
    if (unit == 0)
        field.SetUnit(UT_Angle::eDegrees);
    else if (unit == 1 || anyOtherIsRadians)
        field.SetUnit(UT_Angle::eRadians);
}

void SP_ScenePanelDlg::ApplyCoordinateUnit(GUT_Coordinate& field, int axisFieldUnit)
{
    const int unit = UnitPreference("coordinateUnit", 3);
    // The range check keeps an unknown preference from being cast to a unit: 4 or -1 leaves the
    // field's unit as it is.
    if (unit >= 0 && unit <= 2)
        field.SetUnit(static_cast<UT_Coordinate::Units>(unit));
    else if (unit == 3)
        field.SetUnit(static_cast<UT_Coordinate::Units>(axisFieldUnit));
}

void SP_ScenePanelDlg::ShowField(QLineEdit* edit, const GUT_NumericalData& field)
{
    // The blocker must live until setText returns, or the edit would signal the new text to its
    // listeners.
    const auto blocker = signalBlocker(edit);
    edit->setText(field.OutputValue().ToQString().trimmed());
}

void SP_ScenePanelDlg::ReadField(QLineEdit* edit, GUT_NumericalData& field)
{
    field.InputValue(UT_String(edit->text()));
}

void SP_ScenePanelDlg::Execute(UT_Command& command, const UT_String& label) const
{
    // Without a project or its undo manager the command is not run.
    if (m_AnimationSet != nullptr && m_AnimationSet->GetUndoRedoManager() != nullptr)
        m_AnimationSet->GetUndoRedoManager()->ExecuteCommand(&command, label);
}
