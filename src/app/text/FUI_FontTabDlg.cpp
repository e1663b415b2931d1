/*
 * Keeps a panel of text controls and one shared set of font properties in step, in both
 * directions. A user's action runs a slot that stores the new value in the shared properties and
 * then publishes its kind to the observers. A notice from elsewhere arrives in
 * OnUpdateFontProperties, which reads the shared values and sets the controls without running the
 * slots for them. FinishCreate has to run first, because it finds the controls, connects them and
 * attaches the panel as an observer. A control the form lacks stays null, and the code works
 * around it.
 */
#include "app/text/FUI_FontTabDlg.h"

#include "graphics/font/FUI_FontPropObservable.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>

#include <exception>

namespace {

// Searches the whole tree below the parent and gives null when no child has both this name and
// this type, so callers test the result.
template <class Widget> Widget* FontTabChild(QWidget* parent, const char* name)
{
    return parent->findChild<Widget*>(QString::fromLatin1(name));
}

void Hide(QWidget* widget)
{
    if (widget)
        widget->hide();
}

FUI_FontPropObservable& Properties()
{
    return FUI_GlobalFontPropObservable();
}

// The icon's line work in one colour, its shape kept.
QImage Tinted(QImage const& glyph, QColor const& colour)
{
    // SourceIn paints the colour with the alpha already in the image, so smooth edges survive and
    // the original colours vanish. That needs a format with an alpha channel, hence the
    // conversion.
    QImage tinted = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), colour);
    return tinted;
}

// A button that is on: its line work light on a plate, so that the whole button tells it at a glance.
QImage OnPlate(QImage const& glyph, QColor const& plate, QColor const& ink)
{
    QImage image(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill they would show in the corners outside
    // the rounded plate.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    // The corner radius follows the icon size: a 24 pixel icon gets a radius of 4.
    painter.drawRoundedRect(QRectF(image.rect()), image.width() / 6.0, image.height() / 6.0);
    painter.drawImage(0, 0, Tinted(glyph, ink));
    return image;
}

// The looks of one of the panel's toggle buttons: off in the text colour, on as a plate of the selection colour, and
// both paler while the button cannot be used (a family without that face).
QIcon ToggleIcon(char const* name, QPalette const& palette)
{
    QIcon icon;
    QImage const glyph = RM_LoadImage(UT_String(name));
    // An image that did not load gives an empty icon, and the button stays usable without a
    // picture.
    if (glyph.isNull())
        return icon;
    QColor const usable = palette.color(QPalette::Active, QPalette::WindowText);
    QColor const unusable = palette.color(QPalette::Disabled, QPalette::WindowText);
    QPixmap const off = QPixmap::fromImage(Tinted(glyph, usable));
    QPixmap const on = QPixmap::fromImage(OnPlate(glyph, palette.color(QPalette::Active, QPalette::Highlight),
                                                  palette.color(QPalette::Active, QPalette::HighlightedText)));
    // Hovering and selection get the same pixmaps as the normal mode, so the look depends only on
    // whether the button is on and whether it is enabled.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addPixmap(off, mode, QIcon::Off);
        icon.addPixmap(on, mode, QIcon::On);
    }
    icon.addPixmap(QPixmap::fromImage(Tinted(glyph, unusable)), QIcon::Disabled, QIcon::Off);
    // A disabled button that is on keeps its plate, in the pale text colour, with the line work in
    // the window colour so that it still stands out.
    icon.addPixmap(QPixmap::fromImage(OnPlate(glyph, unusable, palette.color(QPalette::Active, QPalette::Window))),
                   QIcon::Disabled, QIcon::On);
    return icon;
}

// These numbers are stored in the shared m_alignment property, so they must agree with what the
// other observers of that property expect.
enum Alignment
{
    kLeft = 0,
    kCenter = 1,
    kRight = 2,
    kJustify = 3,
};

} // namespace

FUI_FontTabDlg::FUI_FontTabDlg(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}

FUI_FontTabDlg::~FUI_FontTabDlg()
{
    // Detaches only a panel that was attached, so that no notice reaches it once it is destroyed.
    if (m_observing)
        Properties().DetachObserver(this);
}

// The order matters: controls are found before they are connected, the font list is loaded before
// the default family is chosen, and the panel attaches itself only after its defaults are in
// place.
void FUI_FontTabDlg::FinishCreate()
{
    m_fontCombo = FontTabChild<QComboBox>(this, "m_fontCombo");
    m_sizeSpin = FontTabChild<QSpinBox>(this, "m_sizeSpin");
    m_boldB = FontTabChild<QAbstractButton>(this, "m_boldB");
    m_italicB = FontTabChild<QAbstractButton>(this, "m_italicB");
    m_subscriptCombo = FontTabChild<QComboBox>(this, "m_subscriptCombo");
    m_leftB = FontTabChild<QAbstractButton>(this, "m_leftB");
    m_centerB = FontTabChild<QAbstractButton>(this, "m_centerB");
    m_rightB = FontTabChild<QAbstractButton>(this, "m_rightB");
    m_justifyB = FontTabChild<QAbstractButton>(this, "m_justifyB");
    m_kernSpin = FontTabChild<QSpinBox>(this, "m_kernSpin");
    m_autoKernCB = FontTabChild<QCheckBox>(this, "m_autoKernCB");
    m_indentSpin = FontTabChild<QSpinBox>(this, "m_indentSpin");
    m_lineSpacingSpin = FontTabChild<QSpinBox>(this, "m_lineSpacingSpin");
    m_leftMarginSpin = FontTabChild<QSpinBox>(this, "m_leftMarginSpin");
    m_rightMarginSpin = FontTabChild<QSpinBox>(this, "m_rightMarginSpin");

    // The icons are drawn once, from the palette the panel has at this moment.
    for (auto [button, icon] :
         {std::pair{m_boldB, "icons/FontUI/toggle_Bold.png"}, std::pair{m_italicB, "icons/FontUI/toggle_Italic.png"},
          std::pair{m_leftB, "icons/FontUI/toggle_leftAlign.png"},
          std::pair{m_centerB, "icons/FontUI/toggle_CenterAlign.png"},
          std::pair{m_rightB, "icons/FontUI/toggle_RightAlign.png"},
          std::pair{m_justifyB, "icons/FontUI/toggle_JustifyAlign.png"}}) {
        if (button)
            button->setIcon(ToggleIcon(icon, palette()));
    }

    // Script and margins keep working from notices; the user does not see them.
    Hide(m_subscriptCombo);
    Hide(FontTabChild<QLabel>(this, "m_subscriptLB"));
    Hide(m_leftMarginSpin);
    Hide(m_rightMarginSpin);
    Hide(FontTabChild<QLabel>(this, "m_rightLB"));
    Hide(FontTabChild<QLabel>(this, "m_leftLB"));

    if (m_fontCombo)
        connect(m_fontCombo, &QComboBox::activated, this, &FUI_FontTabDlg::OnFontSelChanged);
    if (m_subscriptCombo)
        connect(m_subscriptCombo, &QComboBox::activated, this, &FUI_FontTabDlg::OnSubscriptSelChanged);
    // The signals differ in one way that matters: valueChanged also fires when code sets a spin
    // box, which is why ShowValue blocks it, while activated and clicked do not fire when code
    // changes the row or the checked state.
    for (auto [spin, slot] :
         {std::pair{m_sizeSpin, &FUI_FontTabDlg::OnSizeChanged}, std::pair{m_kernSpin, &FUI_FontTabDlg::OnKernChanged},
          std::pair{m_indentSpin, &FUI_FontTabDlg::OnIndentChanged},
          std::pair{m_lineSpacingSpin, &FUI_FontTabDlg::OnLineSpacingChanged},
          std::pair{m_leftMarginSpin, &FUI_FontTabDlg::OnLeftMarginChanged},
          std::pair{m_rightMarginSpin, &FUI_FontTabDlg::OnRightMarginChanged}}) {
        if (spin)
            connect(spin, &QSpinBox::valueChanged, this, slot);
    }
    for (auto [button, slot] :
         {std::pair<QAbstractButton*, void (FUI_FontTabDlg::*)()>{m_boldB, &FUI_FontTabDlg::OnBold},
          {m_italicB, &FUI_FontTabDlg::OnItalic},
          {m_leftB, &FUI_FontTabDlg::OnLeftAlign},
          {m_rightB, &FUI_FontTabDlg::OnRightAlign},
          {m_centerB, &FUI_FontTabDlg::OnCenterAlign},
          {m_justifyB, &FUI_FontTabDlg::OnJustifyAlign},
          {m_autoKernCB, &FUI_FontTabDlg::OnAutoKern}}) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, slot);
    }

    SetOn(m_autoKernCB, true);
    // The combo box is filled in list order, so a row number is also the index into m_fonts and
    // the value kept in the m_font property.
    FontManager::getAvailableFonts(m_fonts);
    if (m_fontCombo && m_fonts) {
        QStringList names;
        for (const auto& [name, styles] : *m_fonts)
            names.push_back(name.ToQString());
        m_fontCombo->addItems(names);
    }
    // The family text gets by default is the one the system gives it, not the first in the list.
    OnFontSelChanged(static_cast<int>(FontManager::getDefaultFontId()));
    // Matches m_alignment, which starts at 0, the value of kLeft. This default and the two below
    // are set without a notice to the observers.
    SetOn(m_leftB, true);
    Properties().m_kerning = true;
    Properties().m_size = 36;
    // Keeps a second call from attaching the panel twice, and tells the destructor that there is
    // something to detach.
    if (!m_observing) {
        Properties().AttachObserver(this);
        m_observing = true;
    }
    UI_DialogController::CorrectCustomFont(this);
}

bool FUI_FontTabDlg::IsOn(const QAbstractButton* button) const
{
    return button && button->isChecked();
}

// Changes only the button. setChecked emits toggled but not clicked, so a caller that wants the
// property changed as well must store and publish it or call the slot itself.
void FUI_FontTabDlg::SetOn(QAbstractButton* button, bool on)
{
    if (button)
        button->setChecked(on);
}

void FUI_FontTabDlg::ShowValue(QSpinBox* spin, int value)
{
    if (!spin)
        return;
    // Shown, not changed by the user: nothing goes back to the observers.
    const QSignalBlocker blocker(spin);
    // QSpinBox limits the value to its range. A property outside it is shown as the nearest limit,
    // while the property itself keeps its value because nothing is written back.
    spin->setValue(value);
}

void FUI_FontTabDlg::Publish(int32_t kind)
{
    // Qt does not support exceptions that leave a slot, so they end here. The value was stored
    // before this call, and a failing observer does not undo it.
    try {
        Properties().Notify(this, kind, 1);
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        GUT_ReportCommandFailure("The text could not take the font property.");
    }
}

// --- Fonts and styles --------------------------------------------------------------------------------------------

void FUI_FontTabDlg::OnFontSelChanged(int font)
{
    // Covers a font list that is not there as well as an index outside it; the panel and the
    // properties then stay as they were.
    if (!m_fonts || font < 0 || static_cast<std::size_t>(font) >= m_fonts->size())
        return;
    // Bold and italic are settled first, so their notices go out before the font notice and while
    // m_font still holds the previous family.
    SetCurrentFontStyle(font);
    Properties().m_font = static_cast<unsigned>(font);
    Publish(OB_FontPropUpdateData::kFont);
}

// The index must be valid and m_fonts must not be null; both callers here check that. The steps
// build on each other: styles the family lacks go off, then a pair that cannot be combined is
// split, then a family without a regular face gets a style turned on.
void FUI_FontTabDlg::SetCurrentFontStyle(int font)
{
    m_fontStyles = (*m_fonts)[static_cast<std::size_t>(font)].second;
    if (m_fontCombo)
        m_fontCombo->setCurrentIndex(font);

    // The user cannot click a disabled button, so a bold left on from the previous family has to
    // be cleared here, in the properties too, or the text would keep asking for a face that does
    // not exist.
    if (m_boldB) {
        m_boldB->setEnabled(HasStyle(FontManager::fsBold));
        if (IsOn(m_boldB) && !m_boldB->isEnabled()) {
            SetOn(m_boldB, false);
            Properties().m_bold = false;
            Publish(OB_FontPropUpdateData::kBold);
        }
    }
    if (m_italicB) {
        m_italicB->setEnabled(HasStyle(FontManager::fsItalic));
        if (IsOn(m_italicB) && !m_italicB->isEnabled()) {
            SetOn(m_italicB, false);
            Properties().m_italic = false;
            Publish(OB_FontPropUpdateData::kItalic);
        }
    }

    // Set only when both styles are still on after the step above. Going with both on to a family
    // that has regular, bold and italic faces but no bold italic sets the flag, turns bold off and
    // keeps italic. The flag then holds until a family is shown again, and OnBold and OnItalic act
    // on it.
    m_exclusiveStyles = !HasStyle(FontManager::fsBoldItalic) && IsOn(m_boldB) && IsOn(m_italicB);
    if (m_exclusiveStyles) {
        if (HasStyle(FontManager::fsItalic)) {
            SetOn(m_boldB, false);
            OnBold();
        } else if (HasStyle(FontManager::fsBold)) {
            SetOn(m_italicB, false);
            OnItalic();
        }
    }

    // A family without a regular face always shows bold or italic on.
    if (!HasStyle(FontManager::fsRegular)) {
        if (m_boldB && m_boldB->isEnabled() && !IsOn(m_boldB)) {
            SetOn(m_boldB, true);
            // SetOn changed only the look of the button; this call stores the state and tells the
            // observers.
            OnBold();
            return;
        }
        if (m_italicB && m_italicB->isEnabled() && !IsOn(m_italicB)) {
            SetOn(m_italicB, true);
            OnItalic();
        }
    }
}

// Called after the button has changed, by a click or by SetCurrentFontStyle, so IsOn gives the new
// state. It may correct either button before publishing.
void FUI_FontTabDlg::OnBold()
{
    // Italic is turned off and published first, so observers hear of it before they hear that bold
    // is on.
    if (m_exclusiveStyles && IsOn(m_boldB) && HasStyle(FontManager::fsItalic)) {
        SetOn(m_italicB, false);
        Properties().m_italic = IsOn(m_italicB);
        Publish(OB_FontPropUpdateData::kItalic);
    }
    // Without a regular face the last style cannot simply go off. Turning bold off switches italic
    // on if the family has it; in a family with only a bold face, bold is checked again and true
    // is published.
    if (!HasStyle(FontManager::fsRegular) && !IsOn(m_boldB) && !IsOn(m_italicB)) {
        if (HasStyle(FontManager::fsItalic)) {
            SetOn(m_italicB, true);
            Properties().m_italic = IsOn(m_italicB);
            Publish(OB_FontPropUpdateData::kItalic);
        } else if (HasStyle(FontManager::fsBold)) {
            SetOn(m_boldB, true);
        }
    }
    // Read back from the button, because the step above may have checked it again.
    Properties().m_bold = IsOn(m_boldB);
    Publish(OB_FontPropUpdateData::kBold);
}

// The mirror of OnBold, with the roles of the two styles swapped; a change to the rules in one
// belongs in the other. In a family with bold and italic but no regular face, turning italic off
// turns bold on.
void FUI_FontTabDlg::OnItalic()
{
    if (m_exclusiveStyles && IsOn(m_italicB) && HasStyle(FontManager::fsBold)) {
        SetOn(m_boldB, false);
        Properties().m_bold = IsOn(m_boldB);
        Publish(OB_FontPropUpdateData::kBold);
    }
    if (!HasStyle(FontManager::fsRegular) && !IsOn(m_boldB) && !IsOn(m_italicB)) {
        if (HasStyle(FontManager::fsBold)) {
            SetOn(m_boldB, true);
            Properties().m_bold = IsOn(m_boldB);
            Publish(OB_FontPropUpdateData::kBold);
        } else if (HasStyle(FontManager::fsItalic)) {
            SetOn(m_italicB, true);
        }
    }
    Properties().m_italic = IsOn(m_italicB);
    Publish(OB_FontPropUpdateData::kItalic);
}

// --- Script and alignment ----------------------------------------------------------------------------------------

void FUI_FontTabDlg::OnSubscriptSelChanged(int /*index*/)
{
    // The choice is recognised by its text, so the items in the form must carry exactly these
    // words. Any other text leaves m_script as it was, and that value is published again.
    if (m_subscriptCombo) {
        const QString text = m_subscriptCombo->currentText();
        if (text == QLatin1String("Normal"))
            m_script = 0;
        else if (text == QLatin1String("Superscript"))
            m_script = 2;
        else if (text == QLatin1String("Subscript"))
            m_script = 1;
    }
    Properties().m_script = m_script;
    Publish(OB_FontPropUpdateData::kScript);
}

// Only shows the value and publishes nothing. The script number is used as the row here, so the
// items must stand in the order Normal, Subscript, Superscript to agree with
// OnSubscriptSelChanged. A number other than 1 or 2 is remembered as 0.
void FUI_FontTabDlg::SetSubscript(int script)
{
    if (m_subscriptCombo && script >= 0 && script < m_subscriptCombo->count())
        m_subscriptCombo->setCurrentIndex(script);
    m_script = script == 1 || script == 2 ? script : 0;
}

void FUI_FontTabDlg::OnLeftAlign()
{
    ChooseAlignment(kLeft);
}

void FUI_FontTabDlg::OnCenterAlign()
{
    ChooseAlignment(kCenter);
}

void FUI_FontTabDlg::OnRightAlign()
{
    ChooseAlignment(kRight);
}

void FUI_FontTabDlg::OnJustifyAlign()
{
    ChooseAlignment(kJustify);
}

// All four buttons are set anew because a click may have unchecked the current one. Clicking left
// while left is on checks it again and publishes 0 once more.
void FUI_FontTabDlg::ChooseAlignment(int alignment)
{
    SetOn(m_leftB, alignment == kLeft);
    SetOn(m_centerB, alignment == kCenter);
    SetOn(m_rightB, alignment == kRight);
    SetOn(m_justifyB, alignment == kJustify);
    m_alignment = alignment;
    SendAlignment();
}

void FUI_FontTabDlg::SendAlignment()
{
    Properties().m_alignment = m_alignment;
    Publish(OB_FontPropUpdateData::kAlignment);
}

// The showing counterpart of ChooseAlignment: it publishes nothing. An unknown value such as 7
// lights the left button, but m_alignment keeps the 7, and a later SendAlignment would send it.
void FUI_FontTabDlg::SetAlignment(int alignment)
{
    m_alignment = alignment;
    SetOn(m_leftB, alignment != kCenter && alignment != kRight && alignment != kJustify);
    SetOn(m_centerB, alignment == kCenter);
    SetOn(m_rightB, alignment == kRight);
    SetOn(m_justifyB, alignment == kJustify);
}

// --- Values ------------------------------------------------------------------------------------------------------

void FUI_FontTabDlg::OnSizeChanged(int size)
{
    Properties().m_size = size;
    Publish(OB_FontPropUpdateData::kSize);
}

// The amount of kerning is a property of its own, apart from the on and off switch that OnAutoKern
// stores in m_kerning.
void FUI_FontTabDlg::OnKernChanged(int kerning)
{
    Properties().m_kerningValue = kerning;
    Publish(OB_FontPropUpdateData::kKerningValue);
}

void FUI_FontTabDlg::OnAutoKern()
{
    Properties().m_kerning = IsOn(m_autoKernCB);
    Publish(OB_FontPropUpdateData::kAutoKerning);
}

void FUI_FontTabDlg::OnIndentChanged(int indent)
{
    Properties().m_indent = indent;
    Publish(OB_FontPropUpdateData::kIndent);
}

void FUI_FontTabDlg::OnLineSpacingChanged(int spacing)
{
    Properties().m_lineSpacing = spacing;
    Publish(OB_FontPropUpdateData::kLineSpacing);
}

void FUI_FontTabDlg::OnLeftMarginChanged(int margin)
{
    Properties().m_leftMargin = margin;
    Publish(OB_FontPropUpdateData::kLeftMargin);
}

void FUI_FontTabDlg::OnRightMarginChanged(int margin)
{
    Properties().m_rightMargin = margin;
    Publish(OB_FontPropUpdateData::kRightMargin);
}

// The panel holds no control for this colour: the slot passes on what it is given, and
// OnUpdateFontProperties shows nothing for it.
void FUI_FontTabDlg::OnOutlineColor(const QColor& colour)
{
    Properties().m_outlineColor = colour;
    Publish(OB_FontPropUpdateData::kOutlineColor);
}

// --- Showing a change --------------------------------------------------------------------------------------------

void FUI_FontTabDlg::OnUpdateFontProperties(const OB_FontPropUpdateData& data)
{
    const int32_t kind = data.m_kind;
    // A notice of kind kAll passes every test below and so refreshes all the controls in one go.
    auto shows = [kind](int32_t own) { return kind == OB_FontPropUpdateData::kAll || kind == own; };
    const FUI_FontPropObservable& properties = Properties();

    // Comes before bold and italic because it enables their buttons and may correct m_bold and
    // m_italic in the shared properties, which are read only afterwards. It can also publish
    // notices of its own while this one is being handled.
    if (shows(OB_FontPropUpdateData::kFont) && m_fonts && properties.m_font < m_fonts->size())
        SetCurrentFontStyle(static_cast<int>(properties.m_font));
    if (shows(OB_FontPropUpdateData::kSize))
        ShowValue(m_sizeSpin, properties.m_size);
    if (shows(OB_FontPropUpdateData::kBold))
        SetOn(m_boldB, properties.m_bold);
    if (shows(OB_FontPropUpdateData::kItalic))
        SetOn(m_italicB, properties.m_italic);
    if (shows(OB_FontPropUpdateData::kScript))
        SetSubscript(properties.m_script);
    if (shows(OB_FontPropUpdateData::kAlignment))
        SetAlignment(properties.m_alignment);
    if (shows(OB_FontPropUpdateData::kKerningValue))
        ShowValue(m_kernSpin, properties.m_kerningValue);
    // toggle does not emit clicked, so OnAutoKern does not run and the notice is not sent back.
    if (shows(OB_FontPropUpdateData::kAutoKerning) && m_autoKernCB && m_autoKernCB->isChecked() != properties.m_kerning)
        m_autoKernCB->toggle();
    if (shows(OB_FontPropUpdateData::kIndent))
        ShowValue(m_indentSpin, properties.m_indent);
    if (shows(OB_FontPropUpdateData::kLineSpacing))
        ShowValue(m_lineSpacingSpin, properties.m_lineSpacing);
    if (shows(OB_FontPropUpdateData::kLeftMargin))
        ShowValue(m_leftMarginSpin, properties.m_leftMargin);
    if (shows(OB_FontPropUpdateData::kRightMargin))
        ShowValue(m_rightMarginSpin, properties.m_rightMargin);
}

void RegisterFontTabWidgets()
{
    // The creator only constructs the panel; its control pointers stay null until FinishCreate has
    // run.
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("FUI_FontTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new FUI_FontTabDlg(parent, name); });
}
