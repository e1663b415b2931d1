/*
 * Runs two option dialogs whose widgets come from form files and are looked up by name. The image
 * dialog reads a scaling mode and up to three numbers, turns them into a horizontal and a vertical
 * factor, and applies these to a bitmap level through element commands whose inverses are gathered
 * into one. The vectorize dialog translates its controls into the threshold and filter values the
 * tracer takes. Both dialogs group their radio buttons through the same helper, so the button ids
 * follow the numbers in the form's widget names.
 */
#include "app/dopesheet/DS_ImportDialogs.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/import/IM_BmpVectorize.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace DS_ImportDialogsParts {

// The form's buttons "<prefix>0", "<prefix>1", ... in a group with those ids, the first checked.
QButtonGroup* GroupButtons(QDialog* dialog, const char* prefix, int count)
{
    // The dialog owns the group. count has to be at least 1, since button 0 is dereferenced below,
    // and the form must hold a button for each number: prefix "m_filter" with count 5 looks up
    // m_filter0 to m_filter4.
    auto* group = new QButtonGroup(dialog);
    for (int id = 0; id < count; ++id) {
        const std::string name = prefix + std::to_string(id);
        group->addButton(DS_DialogSupport::FormWidget<QAbstractButton>(dialog, name.c_str()), id);
    }
    group->button(0)->setChecked(true);
    return group;
}

QLineEdit* NumberEdit(QDialog* dialog, const char* name, const char* text)
{
    auto* edit = DS_DialogSupport::FormWidget<QLineEdit>(dialog, name);
    // The validator limits typing to non-negative numbers with up to three decimals and no
    // exponent. It still lets an empty or half-typed text stand, which is why NumberIn checks the
    // conversion itself.
    auto* validator = new QDoubleValidator(0.0, 2147483647.0, 3, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setText(QString::fromLatin1(text));
    return edit;
}

double NumberIn(const QLineEdit* edit)
{
    // A text that does not convert counts as 0, which ComputeScale treats as "not given".
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok ? value : 0.0;
}

// Executes one element edit and hands back its inverse, which the caller owns. The command object
// itself ends with this call; a null result means there is nothing to undo.
UT_Command* UpdateElement(CAnimationSetObj* project, DopeSheetLevelId level,
                          DC_UpdateElementCommand::enElementDataType kind, double value, const AS_DopeSheetId& scene)
{
    DC_UpdateElementCommand::stElementData_t data;
    data.value = value;
    DC_UpdateElementCommand command(project, level, kind, data, scene);
    return command.Execute();
}

} // namespace DS_ImportDialogsParts

// --- DS_ImportImageDlg -------------------------------------------------------------------------------------------

DS_ImportImageDlg::DS_ImportImageDlg(QWidget* parent) : UI_DialogController(nullptr, "Import Image Dialog")
{
    LoadDialog("forms/DS_ImportImageDlg.ui", parent, true);
    m_scalingButtonGroup = DS_ImportDialogsParts::GroupButtons(Dialog(), "m_scaleMode", 5);
    connect(m_scalingButtonGroup, &QButtonGroup::idClicked, this, &DS_ImportImageDlg::OnScalingClicked);
    m_dpiEdit = DS_ImportDialogsParts::NumberEdit(Dialog(), "m_dpiEdit", "150.0");
    m_hScaleEdit = DS_ImportDialogsParts::NumberEdit(Dialog(), "m_hScaleEdit", "24.0");
    m_vScaleEdit = DS_ImportDialogsParts::NumberEdit(Dialog(), "m_vScaleEdit", "24.0");
    // Checking a button from code does not emit idClicked, so the edits' enabled state is set here
    // by hand to match the first button.
    OnScalingClicked(kKeepScale);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

int DS_ImportImageDlg::GetScaleMode() const
{
    return m_scalingButtonGroup->checkedId();
}

double DS_ImportImageDlg::GetScaleDpi() const
{
    return DS_ImportDialogsParts::NumberIn(m_dpiEdit);
}

double DS_ImportImageDlg::GetScaleH() const
{
    return DS_ImportDialogsParts::NumberIn(m_hScaleEdit);
}

double DS_ImportImageDlg::GetScaleV() const
{
    return DS_ImportDialogsParts::NumberIn(m_vScaleEdit);
}

void DS_ImportImageDlg::OnScalingClicked(int id)
{
    m_dpiEdit->setEnabled(id == kScaleDpi);
    m_hScaleEdit->setEnabled(id == kScaleSize);
    m_vScaleEdit->setEnabled(id == kScaleSize);
}

// The factors are both input and output: a mode or a number that gives no result leaves them as
// the caller set them. Width and height must not be zero, since both end up in a divisor. For 1920
// by 1080 pixels the ratio is 4320 / 5760 = 0.75, so kScaleAspect gives 1 / 0.75, about 1.333, for
// both factors.
void DS_ImportImageDlg::ComputeScale(double width, double height, double& horizontal, double& vertical) const
{
    // The image's aspect against a 4:3 frame.
    const double ratio = (4.0 * height) / (3.0 * width);
    const double sizeH = GetScaleH();
    const double sizeV = GetScaleV();
    switch (GetScaleMode()) {
    case kScaleOne:
        horizontal = vertical = 1.0;
        break;
    case kScaleAspect:
        horizontal = vertical = 1.0 / ratio;
        break;
    case kScaleDpi:
        // An image 1800 pixels wide at 150 dpi gives 1800 / (150 * 24) = 0.5. A dpi of 0 would
        // divide by zero, so it changes nothing.
        if (GetScaleDpi() > 0.0)
            horizontal = vertical = width / (GetScaleDpi() * kFieldUnits);
        break;
    case kScaleSize:
        // Two sizes set the factors independently, while a single one sets both and so keeps the
        // proportions. With the ratio 0.75, sizes 24 and 24 give 1 horizontally and about 1.333
        // vertically; a lone horizontal 12 gives 0.5 for both.
        if (sizeH > 0.0 && sizeV > 0.0) {
            vertical = (sizeV / kFieldUnits) / ratio;
            horizontal = sizeH / kFieldUnits;
        } else if (sizeV > 0.0) {
            horizontal = vertical = (sizeV / kFieldUnits) / ratio;
        } else if (sizeH > 0.0) {
            horizontal = vertical = sizeH / kFieldUnits;
        }
        break;
    default:
        break;
    }
}

UT_ComplexCommand* DS_ImportImageDlg::ExecuteWithCurrentSettings(const AS_CellIterator& cells)
{
    if (GetScaleMode() == kKeepScale)
        return nullptr;
    auto* level = dynamic_cast<AS_BitmapLevelObj*>(cells.GetCurrentLevelPtr());
    // The frame is tested before the cast, because a negative one would become a huge unsigned
    // number.
    const AS_DopeSheetDrawingObj* drawing =
        level && cells.GetCurrentFrame() >= 0 ? level->GetDrawing(unsigned(cells.GetCurrentFrame())) : nullptr;
    const auto* picture = drawing ? dynamic_cast<const GR_BitmapDrawingObj*>(drawing->GetDrawingObj()) : nullptr;
    const BM_QDTBitmap* bitmap = picture ? picture->GetBitmap() : nullptr;
    // An empty bitmap has to stop here, as ComputeScale divides by the width and by a ratio that
    // is 0 when the height is.
    if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return nullptr;
    // Starting from the level's present factors makes a setting without a usable number write back
    // the same scale.
    double horizontal = level->GetScaleEW();
    double vertical = level->GetScaleNS();
    ComputeScale(double(bitmap->GetWidth()), double(bitmap->GetHeight()), horizontal, vertical);

    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const AS_DopeSheetId scene = cells.GetDopeSheet() ? cells.GetDopeSheet()->GetId() : AS_DopeSheetId();
    auto inverse = std::make_unique<UT_ComplexCommand>();
    using Kind = DC_UpdateElementCommand;
    // Proportions off first, so that each factor keeps the value it is given; the present horizontal factor rides
    // along so that switching them off changes nothing else.
    for (const auto& [kind, value] :
         std::array<std::pair<Kind::enElementDataType, double>, 3>{{{Kind::eKeepProportions, level->GetScaleEW()},
                                                                    {Kind::eHorizontalScale, horizontal},
                                                                    {Kind::eVerticalScale, vertical}}})
        if (UT_Command* undo = DS_ImportDialogsParts::UpdateElement(project, level->GetLevelId(), kind, value, scene))
            inverse->AddCommand(undo);
    // release() passes the ownership to the caller; an empty command is deleted here and reported
    // as null.
    return inverse->IsEmpty() ? nullptr : inverse.release();
}

// --- DS_ImportVectorizeDlg ---------------------------------------------------------------------------------------

DS_ImportVectorizeDlg::DS_ImportVectorizeDlg(QWidget* parent)
    : UI_DialogController(nullptr, "Import and Vectorize Dialog")
{
    LoadDialog("forms/DS_ImportVectorizeDlg.ui", parent, true);
    m_filtersGroup = DS_ImportDialogsParts::GroupButtons(Dialog(), "m_filter", 5);
    m_thresholdEdit = DS_DialogSupport::FormWidget<QSpinBox>(Dialog(), "m_thresholdEdit");
    m_thresholdEdit->setValue(70);
    m_thresholdEdit->setRange(0, 100);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

std::uint8_t DS_ImportVectorizeDlg::GetThreshold() const
{
    return IM_BmpVectorize::ThresholdOfPercentage(m_thresholdEdit->value());
}

unsigned int DS_ImportVectorizeDlg::GetFilter() const
{
    // The bits are not consecutive, so the id cannot simply be used as a shift: button 3 stands
    // for 32 and button 4 for 128. Button 0, and a group with nothing checked, give 1.
    switch (m_filtersGroup->checkedId()) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 32;
    case 4:
        return 128;
    default:
        return 1;
    }
}

void DS_ImportVectorizeDlg::Accept()
{
    UI_DialogController::Accept();
}
