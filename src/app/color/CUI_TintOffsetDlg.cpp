/*
 * Runs a dialog whose sliders and edits pick an RGB or HSV tint, and passes it to the owner
 * together with a private copy of the palette. A slot goes through SliderMoved or LineEdited,
 * which bring the partner control into line with signals blocked, then through AfterChange to
 * NotifyParent, which calls the offset or the blend owner. Whether m_offsetInterface is null
 * decides the mode, for ranges and start values as well as for that call. The copy has to exist
 * before InitInterface runs, as that already calls the owner.
 */
#include "app/color/CUI_TintOffsetDlg.h"

#include "app/color/CUI_DrawHelperQt.h"
#include "app/color/CUI_TintBlendDlgInterface.h"
#include "app/color/CUI_TintOffsetDlgInterface.h"
#include "app/views/signalBlocker.h"
#include "foundation/colorspace/UT_ColorSpace.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Palette.h"

#include <QDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QTabWidget>

#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace CUI_TintOffsetDlgDetail {

constexpr char kForm[] = "forms/CUI_OffsetTintDlg.ui";

// Throws when the form has no control of that name and type, so the members InitInterface fills
// are non-null once it is through.
template <class T> T* FindControl(QDialog* dialog, char const* name)
{
    T* const control = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!control)
        throw std::runtime_error(std::string("The tint dialog's form lacks the control ") + name);
    return control;
}

UT_String CuiString(char const* key)
{
    return UT_LoadString(UT_String(key), "CUI_Strings");
}

} // namespace CUI_TintOffsetDlgDetail

// The owner must not be null: the mode is read from m_offsetInterface, and a null there lays the
// dialog out for blending with nobody to call. The bare pointer is kept, so the owner has to
// outlive the dialog.
CUI_TintOffsetDlg::CUI_TintOffsetDlg(QWidget* parent, CUI_TintOffsetDlgInterface* owner, CM_Palette* palette)
    : UI_DialogController(parent, "CUI_TintOffsetDlg"), m_offsetInterface(owner)
{
    SetPalette(palette);
    if (m_palette)
        InitInterface(parent);
    else
        UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                      CUI_TintOffsetDlgDetail::CuiString("IDS_CUI_TINT_NO_COPY"));
}

// Leaves m_offsetInterface null, which stands for blend mode. The owner gets its first call before
// this constructor returns and must be ready for it.
CUI_TintOffsetDlg::CUI_TintOffsetDlg(QWidget* parent, CUI_TintBlendDlgInterface* owner, CM_Palette* palette)
    : UI_DialogController(parent, "CUI_TintOffsetDlg"), m_blendInterface(owner)
{
    SetPalette(palette);
    if (m_palette)
        InitInterface(parent);
    else
        UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                      CUI_TintOffsetDlgDetail::CuiString("IDS_CUI_TINT_NO_COPY"));
}

// Defined here, where CM_Palette is complete: the header merely declares it, and unique_ptr needs
// the full type to delete the copy.
CUI_TintOffsetDlg::~CUI_TintOffsetDlg() = default;

void CUI_TintOffsetDlg::SetPalette(CM_Palette* palette)
{
    // Dropped first, so that a null palette leaves no copy of an earlier one behind. Pointers
    // handed out before this call dangle after it.
    m_palette.reset();
    if (!palette)
        return;
    try {
        CM_Palette* copy = nullptr;
        DB_CopyObject<CM_Palette>(palette, copy, nullptr);
        m_palette.reset(copy);
    } catch (std::exception const&) {
        // No copy: the dialog does not open, so the live palette is never tinted from nothing.
        m_palette.reset();
    }
}

// With setStart false the slider keeps the form's value, moved into the new range if it lies
// outside, and start is ignored.
void CUI_TintOffsetDlg::SetUpControl(QSlider* slider, QLineEdit* edit, int minimum, int maximum, int start,
                                     bool setStart)
{
    // setRange and setValue can both emit valueChanged; unblocked, a slot could call the owner
    // while other controls are half set up.
    auto const blockedSlider = signalBlocker(slider);
    auto const blockedEdit = signalBlocker(edit);
    slider->setRange(minimum, maximum);
    edit->setValidator(new QIntValidator(minimum, maximum, edit));
    if (setStart)
        slider->setValue(start);
    // Read back from the slider, so the text shows the clamped value: 300 in a range up to 255
    // reads 255.
    edit->setText(QString::number(slider->value()));
}

// The controls must all be found before Reset and SetCurrentParam run, as these use the pointers
// untested.
void CUI_TintOffsetDlg::InitInterface(QWidget* parent)
{
    using CUI_TintOffsetDlgDetail::FindControl;
    LoadDialog(CUI_TintOffsetDlgDetail::kForm, parent, true);
    QDialog* const dialog = Dialog();
    m_colorBox = FindControl<QLabel>(dialog, "colorBox");
    m_alphaSlider = FindControl<QSlider>(dialog, "alphaSlider");
    m_blendingSlider = FindControl<QSlider>(dialog, "blendingSlider");
    m_alphaLineEdit = FindControl<QLineEdit>(dialog, "alphaLineEdit");
    m_blendingLineEdit = FindControl<QLineEdit>(dialog, "blendingLineEdit");
    char const* const rgbSliders[] = {"rSlider", "gSlider", "bSlider"};
    char const* const rgbEdits[] = {"rLineEdit", "gLineEdit", "bLineEdit"};
    char const* const hsvSliders[] = {"hSlider", "sSlider", "vSlider"};
    char const* const hsvEdits[] = {"hLineEdit", "sLineEdit", "vLineEdit"};
    for (int i = 0; i < 3; ++i) {
        m_rgbSliders[i] = FindControl<QSlider>(dialog, rgbSliders[i]);
        m_rgbLineEdits[i] = FindControl<QLineEdit>(dialog, rgbEdits[i]);
        m_hsvSliders[i] = FindControl<QSlider>(dialog, hsvSliders[i]);
        m_hsvLineEdits[i] = FindControl<QLineEdit>(dialog, hsvEdits[i]);
    }
    {
        auto const blocked = signalBlocker(m_blendingLineEdit);
        // The slider of this pair gets no range here and keeps the form's.
        m_blendingLineEdit->setValidator(new QIntValidator(0, 100, m_blendingLineEdit));
    }

    bool const offset = m_offsetInterface != nullptr;
    dialog->setWindowTitle(
        CUI_TintOffsetDlgDetail::CuiString(offset ? "IDS_CUI_TINT_OFFSET" : "IDS_CUI_TINT_BLEND").ToQString());
    m_colorBox->setVisible(!offset);
    // Offsets shift both ways, -255 to 255; a tint's channels are plain colours from 0 to 255.
    int const colourLow = offset ? -255 : 0;
    SetUpControl(m_alphaSlider, m_alphaLineEdit, colourLow, 255, offset ? 0 : 255, true);
    {
        auto const blockedSlider = signalBlocker(m_blendingSlider);
        auto const blockedEdit = signalBlocker(m_blendingLineEdit);
        m_blendingSlider->setValue(offset ? 100 : 50);
        m_blendingLineEdit->setText(QString::number(m_blendingSlider->value()));
    }
    // The red, green, blue and hue start values are the form's.
    for (int i = 0; i < 3; ++i)
        SetUpControl(m_rgbSliders[i], m_rgbLineEdits[i], colourLow, 255, 0, false);
    // Hue is in degrees, up to a full turn either way for offsets. Saturation and value are
    // percentages.
    SetUpControl(m_hsvSliders[0], m_hsvLineEdits[0], offset ? -360 : 0, 360, 0, false);
    for (int i = 1; i < 3; ++i)
        SetUpControl(m_hsvSliders[i], m_hsvLineEdits[i], offset ? -100 : 0, 100, offset ? 0 : 100, true);

    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
    // Unlike the controls above, the tab widget may be missing. Its signal is blocked so that the
    // switch to RGB is handled once, by the direct call below.
    if (auto* const modes = dialog->findChild<QTabWidget*>(QStringLiteral("rgbHsvSwitch"))) {
        auto const blocked = signalBlocker(modes);
        modes->setCurrentIndex(0);
    }
    // Makes the first call to the owner under Guarded. The NotifyParent that ends this method is
    // not guarded, so an exception from it leaves the constructor.
    OnRGBHSVSwitch(0);
    Reset();
    CM_TintOffsetParam param;
    SetCurrentParam(param);
    NotifyParent(param, false);
}

// Puts alpha and strength back to the start values InitInterface uses; a change to them has to be
// made in both places. The RGB and HSV sliders keep their values.
void CUI_TintOffsetDlg::Reset()
{
    bool const offset = m_offsetInterface != nullptr;
    {
        auto const blockedAlpha = signalBlocker(m_alphaSlider);
        auto const blockedAlphaEdit = signalBlocker(m_alphaLineEdit);
        auto const blockedBlending = signalBlocker(m_blendingSlider);
        auto const blockedBlendingEdit = signalBlocker(m_blendingLineEdit);
        m_alphaSlider->setValue(offset ? 0 : 255);
        m_alphaLineEdit->setText(offset ? QStringLiteral("0") : QStringLiteral("255"));
        m_blendingSlider->setValue(offset ? 100 : 50);
        m_blendingLineEdit->setText(offset ? QStringLiteral("100") : QStringLiteral("50"));
    }
    if (!offset) {
        CM_TintOffsetParam param;
        SetCurrentParam(param);
        UpdateColor(param);
    }
}

// Reads the sliders, not the edits, so half-typed text cannot get in. Hue stays in degrees while
// percentages become fractions: HSV sliders at 120, 75 and 50 with a strength of 40 give 120,
// 0.75, 0.5 and 0.4.
void CUI_TintOffsetDlg::SetCurrentParam(CM_TintOffsetParam& param) const
{
    float const strength = static_cast<float>(m_blendingSlider->value()) / 100.0f;
    int const alpha = m_alphaSlider->value();
    if (m_rgbMode)
        param = CM_TintOffsetParam::RgbOffsets(m_rgbSliders[0]->value(), m_rgbSliders[1]->value(),
                                               m_rgbSliders[2]->value(), alpha, strength);
    else
        param = CM_TintOffsetParam::HsvOffsets(static_cast<float>(m_hsvSliders[0]->value()),
                                               static_cast<float>(m_hsvSliders[1]->value()) / 100.0f,
                                               static_cast<float>(m_hsvSliders[2]->value()) / 100.0f, alpha, strength);
}

void CUI_TintOffsetDlg::UpdateColor(CM_TintOffsetParam const& param)
{
    // Values of 0 to 255 pass the mask unchanged. A negative offset would wrap, -1 becoming 255,
    // so this method is for blend mode.
    auto const alpha = static_cast<std::uint8_t>(param.m_alphaOffset & 0xFF);
    if (param.m_mode == 0) {
        m_rgba = CM_Rgba(static_cast<std::uint8_t>(param.IntOffset(0) & 0xFF),
                         static_cast<std::uint8_t>(param.IntOffset(1) & 0xFF),
                         static_cast<std::uint8_t>(param.IntOffset(2) & 0xFF), alpha);
    } else {
        // The packed colour has red in its low byte: 0x204060 gives red 0x60, green 0x40 and blue
        // 0x20.
        std::uint32_t packed = 0;
        HSVtoRGB(HSV{param.FloatOffset(0), param.FloatOffset(1), param.FloatOffset(2)}, packed);
        m_rgba = CM_Rgba(static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                         static_cast<std::uint8_t>((packed >> 16) & 0xFF), alpha);
    }
    // A pixmap of empty size cannot be painted on. m_rgba is already set by now, so the owner gets
    // the right tint even without a preview.
    QSize const size = m_colorBox->contentsRect().size();
    if (size.isEmpty())
        return;
    QPixmap preview(size);
    {
        // The painter has to end before setPixmap takes the pixmap it draws on.
        QPainter painter(&preview);
        CUI_DrawHelperQt::DrawSolidColorRect(QRect(QPoint(0, 0), size), painter, m_rgba);
    }
    m_colorBox->setPixmap(preview);
}

// The snapshot is lent to the owner, which must leave it unchanged or later previews would start
// from altered colours. The result is true in every case; an owner's failure arrives as an
// exception.
bool CUI_TintOffsetDlg::NotifyParent(CM_TintOffsetParam& param, bool final)
{
    if (m_offsetInterface) {
        m_offsetInterface->OnTintOffset(m_palette.get(), param, final);
    } else if (m_blendInterface) {
        UpdateColor(param);
        // Rounded: the strength is the slider's whole percent over 100, which single precision cannot always hold
        // exactly (29 / 100 times 100 falls just short of 29).
        int const percent = static_cast<int>(std::lround(param.m_strength * 100.0f));
        m_blendInterface->OnTintBlend(m_palette.get(), m_rgba, percent, final);
    }
    return true;
}

void CUI_TintOffsetDlg::NotifyNeutral()
{
    // Zero offsets shift nothing even at full strength, whereas a blend needs a share of 0 percent
    // to keep its black tint out. The sliders stay as they are, but in blend mode m_rgba and the
    // preview do turn to that black.
    float const strength = m_offsetInterface ? 1.0f : 0.0f;
    CM_TintOffsetParam neutral = CM_TintOffsetParam::RgbOffsets(0, 0, 0, 0, strength);
    NotifyParent(neutral, false);
}

void CUI_TintOffsetDlg::OnRgbChange()
{
    CM_TintOffsetParam param =
        CM_TintOffsetParam::RgbOffsets(m_rgbSliders[0]->value(), m_rgbSliders[1]->value(), m_rgbSliders[2]->value(),
                                       m_alphaSlider->value(), static_cast<float>(m_blendingSlider->value()) / 100.0f);
    NotifyParent(param, false);
}

// Has to scale the sliders as SetCurrentParam does, or OK would send other values than the last
// preview.
void CUI_TintOffsetDlg::OnHsvChange()
{
    CM_TintOffsetParam param = CM_TintOffsetParam::HsvOffsets(
        static_cast<float>(m_hsvSliders[0]->value()), static_cast<float>(m_hsvSliders[1]->value()) / 100.0f,
        static_cast<float>(m_hsvSliders[2]->value()) / 100.0f, m_alphaSlider->value(),
        static_cast<float>(m_blendingSlider->value()) / 100.0f);
    NotifyParent(param, false);
}

// Keeps a std::exception thrown by a slot's work from escaping into Qt's event loop, which does
// not support that. Exceptions of other types still pass through.
template <class Change> void CUI_TintOffsetDlg::Guarded(Change&& change)
{
    try {
        change();
    } catch (std::exception const& error) {
        // The owner re-tints from the copy taken at opening: neutral values give the palette back its colours.
        try {
            // The owner that has just failed may fail again; the second exception is dropped so
            // that the first is still reported.
            NotifyNeutral();
        } catch (std::exception const&) {
        }
        UT_MessageBox(
            UT_MessageHandler::kError, UT_String(),
            UT_FormatMessage(CUI_TintOffsetDlgDetail::CuiString("IDS_CUI_TINT_FAILED"), UT_String(error.what())));
    }
}

// Alpha and strength serve both tabs, so their group picks the sliders by m_rgbMode; the other two
// groups name theirs directly.
void CUI_TintOffsetDlg::AfterChange(Group group)
{
    switch (group) {
    case Group::Rgb:
        OnRgbChange();
        break;
    case Group::Hsv:
        OnHsvChange();
        break;
    case Group::AlphaBlending: {
        CM_TintOffsetParam param;
        SetCurrentParam(param);
        NotifyParent(param, false);
        break;
    }
    }
}

void CUI_TintOffsetDlg::SliderMoved(QSlider* slider, QLineEdit* edit, Group group)
{
    Guarded([&] {
        {
            // Keeps the new text from coming back through LineEdited and setting the slider again.
            auto const blocked = signalBlocker(edit);
            edit->setText(QString::number(slider->value()));
        }
        AfterChange(group);
    });
}

// Leaves the edit as typed: a lone minus sign on the way to -5 stays on show while the value
// counts as 0.
void CUI_TintOffsetDlg::LineEdited(QSlider* slider, QString const& text, Group group)
{
    Guarded([&] {
        {
            bool parsed = false;
            int const value = text.toInt(&parsed);
            auto const blocked = signalBlocker(slider);
            // Text that is no number counts as 0; the slider holds the value to its range.
            slider->setValue(parsed ? value : 0);
        }
        AfterChange(group);
    });
}

// The int is ignored here and in the other slider slots, since SliderMoved reads the slider
// itself. Index 0 is red, 1 green and 2 blue.
void CUI_TintOffsetDlg::OnRGBRedSlider(int)
{
    SliderMoved(m_rgbSliders[0], m_rgbLineEdits[0], Group::Rgb);
}

void CUI_TintOffsetDlg::OnRGBGreenSlider(int)
{
    SliderMoved(m_rgbSliders[1], m_rgbLineEdits[1], Group::Rgb);
}

void CUI_TintOffsetDlg::OnRGBBlueSlider(int)
{
    SliderMoved(m_rgbSliders[2], m_rgbLineEdits[2], Group::Rgb);
}

void CUI_TintOffsetDlg::OnRGBRedLineEdit(QString const& text)
{
    LineEdited(m_rgbSliders[0], text, Group::Rgb);
}

void CUI_TintOffsetDlg::OnRGBGreenLineEdit(QString const& text)
{
    LineEdited(m_rgbSliders[1], text, Group::Rgb);
}

void CUI_TintOffsetDlg::OnRGBBlueLineEdit(QString const& text)
{
    LineEdited(m_rgbSliders[2], text, Group::Rgb);
}

// Index 0 is hue, 1 saturation and 2 value, the order in which HsvOffsets takes them.
void CUI_TintOffsetDlg::OnHSVHSlider(int)
{
    SliderMoved(m_hsvSliders[0], m_hsvLineEdits[0], Group::Hsv);
}

void CUI_TintOffsetDlg::OnHSVSSlider(int)
{
    SliderMoved(m_hsvSliders[1], m_hsvLineEdits[1], Group::Hsv);
}

void CUI_TintOffsetDlg::OnHSVVSlider(int)
{
    SliderMoved(m_hsvSliders[2], m_hsvLineEdits[2], Group::Hsv);
}

void CUI_TintOffsetDlg::OnHSVHLineEdit(QString const& text)
{
    LineEdited(m_hsvSliders[0], text, Group::Hsv);
}

void CUI_TintOffsetDlg::OnHSVSLineEdit(QString const& text)
{
    LineEdited(m_hsvSliders[1], text, Group::Hsv);
}

void CUI_TintOffsetDlg::OnHSVVLineEdit(QString const& text)
{
    LineEdited(m_hsvSliders[2], text, Group::Hsv);
}

void CUI_TintOffsetDlg::OnAlphaSlider(int)
{
    SliderMoved(m_alphaSlider, m_alphaLineEdit, Group::AlphaBlending);
}

void CUI_TintOffsetDlg::OnAlphaLineEdit(QString const& text)
{
    LineEdited(m_alphaSlider, text, Group::AlphaBlending);
}

void CUI_TintOffsetDlg::OnBlendingSlider(int)
{
    SliderMoved(m_blendingSlider, m_blendingLineEdit, Group::AlphaBlending);
}

void CUI_TintOffsetDlg::OnBlendingLineEdit(QString const& text)
{
    LineEdited(m_blendingSlider, text, Group::AlphaBlending);
}

void CUI_TintOffsetDlg::OnRGBHSVSwitch(int index)
{
    Guarded([&] {
        // Set before Reset, which reads the sliders by this mode when blending. Index 0 is the RGB
        // tab, any other the HSV one.
        m_rgbMode = index == 0;
        Reset();
        CM_TintOffsetParam param;
        SetCurrentParam(param);
        NotifyParent(param, false);
    });
}

void CUI_TintOffsetDlg::Accept()
{
    Guarded([&] {
        CM_TintOffsetParam param;
        SetCurrentParam(param);
        NotifyParent(param, true);
    });
    UI_DialogController::Accept();
}

void CUI_TintOffsetDlg::Reject()
{
    // Cancel is told with final false, so the owner sees one more preview, a neutral one, and no
    // final call.
    Guarded([&] { NotifyNeutral(); });
    UI_DialogController::Reject();
}
