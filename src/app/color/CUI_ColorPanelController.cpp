/*
 * Builds the colour picker's tool window and passes messages between its controls and m_proxy. The
 * gradient and the marker selection are reached through m_proxy, and the two views fetch them
 * through this class when they paint or handle the mouse. The user's changes go out through
 * OnColorChange, OnGradientChange and OnGradientTypeChange, while SetCurrentColor and
 * RedrawGradient set the controls from outside. The dialog's colour signal is connected in Show
 * and dropped in Hide.
 */
#include "app/color/CUI_ColorPanelController.h"

#include "app/color/CUI_ColorPanelViews.h"
#include "app/color/CUI_ColorPickerQt.h"
#include "foundation/strings/UT_LoadString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace CUI_ColorPanelControllerDetail {

QString Text(char const* key)
{
    return UT_LoadString(UT_String(key), "CUI_Strings").ToQString();
}

bool IsEscape(QEvent const* event)
{
    // The type test has to come first, as the cast below is valid for key events alone. Escape
    // with a modifier such as Shift does not count.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto const* key = static_cast<QKeyEvent const*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace CUI_ColorPanelControllerDetail

// The proxy is not owned and is used without a null test, so it must be valid and outlive the
// window's use of it. The window has no Qt parent that would delete it.
CUI_ColorPanelController::CUI_ColorPanelController(CUI_ColorPickerQt* proxy)
    : QWidget(nullptr, Qt::Tool), m_proxy(proxy)
{
    setObjectName(QStringLiteral("CUI_ColorPanel"));
    setWindowTitle(CUI_ColorPanelControllerDetail::Text("IDS_CUI_COLOR_PICKER"));
    auto* layout = new QVBoxLayout(this);
    m_colorPanel = new QColorDialog(this);
    // A dialog is a window of its own by default; Qt::Widget makes it an ordinary child that the
    // layout can place. That needs Qt's own dialog rather than the native one, and OK and Cancel
    // are dropped because changes are reported as they happen.
    m_colorPanel->setWindowFlags(Qt::Widget);
    m_colorPanel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_colorPanel->installEventFilter(this);
    layout->addWidget(m_colorPanel);
    // Has to run before EnableGradientControls, which dereferences the controls created there.
    m_extraPanel = BuildExtraPanel();
    layout->addWidget(m_extraPanel);
    // Matches m_wantGradient, which starts false; EnableGradientAndName returns early on the
    // assumption that the two agree.
    m_extraPanel->hide();
    EnableGradientControls(false);
}

CUI_ColorPanelController::~CUI_ColorPanelController() = default;

QWidget* CUI_ColorPanelController::BuildExtraPanel()
{
    using CUI_ColorPanelControllerDetail::Text;
    auto* extra = new QWidget(this);
    extra->setObjectName(QStringLiteral("m_extraPanel"));
    auto* column = new QVBoxLayout(extra);
    column->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout();
    m_colorType = new QCheckBox(Text("IDS_CUI_PICKER_GRADIENT"), extra);
    m_colorType->setObjectName(QStringLiteral("m_colorType"));
    m_linear = new QRadioButton(Text("IDS_CUI_PICKER_LINEAR"), extra);
    m_linear->setObjectName(QStringLiteral("linear"));
    m_radial = new QRadioButton(Text("IDS_CUI_PICKER_RADIAL"), extra);
    m_radial->setObjectName(QStringLiteral("radial"));
    // A button group is exclusive by default, so checking one button unchecks the other and
    // OnGradientTypeChange can read m_radial alone.
    m_gradientType = new QButtonGroup(extra);
    m_gradientType->addButton(m_linear, 0);
    m_gradientType->addButton(m_radial, 1);
    m_linear->setChecked(true);
    row->addWidget(m_colorType);
    row->addWidget(m_linear);
    row->addWidget(m_radial);
    column->addLayout(row);

    m_colorName = new QLineEdit(extra);
    m_colorName->setObjectName(QStringLiteral("m_colorName"));
    column->addWidget(m_colorName);
    m_colorRectView = new CUI_ColorRectView(this, extra);
    column->addWidget(m_colorRectView);
    m_gradientView = new CUI_GradientView(this, extra);
    column->addWidget(m_gradientView);

    // Only the user's clicks count: a colour pushed in sets the controls without reporting back.
    connect(m_colorType, &QCheckBox::clicked, this, [this] { OnGradientChange(); });
    connect(m_gradientType, &QButtonGroup::idClicked, this, [this] { OnGradientTypeChange(); });
    return extra;
}

// The check box and the name field are left out, so a gradient can still be switched on while the
// rest is disabled.
void CUI_ColorPanelController::EnableGradientControls(bool enable)
{
    m_colorRectView->setEnabled(enable);
    m_gradientView->setEnabled(enable);
    m_linear->setEnabled(enable);
    m_radial->setEnabled(enable);
}

void CUI_ColorPanelController::SetCurrentColor(CM_Color const& color, bool gradient)
{
    CM_Rgba const rgba = color.GetColor();
    m_colorPanel->setCurrentColor(QColor(rgba.r, rgba.g, rgba.b, rgba.a));
    // setChecked does not emit clicked, so OnGradientChange does not run and the enabled state has
    // to be set here.
    m_colorType->setChecked(gradient);
    EnableGradientControls(gradient);
    m_colorName->setText(color.GetName().ToQString());
}

void CUI_ColorPanelController::SetPickerEnabled(bool enable)
{
    if (!enable)
        Hide();
}

void CUI_ColorPanelController::EnableGradientAndName(bool enable)
{
    if (enable == m_wantGradient)
        return;
    {
        // Turning the alpha control on or off is no choice of the user's.
        QSignalBlocker const quiet(m_colorPanel);
        m_colorPanel->setOption(QColorDialog::ShowAlphaChannel, enable);
    }
    m_extraPanel->setVisible(enable);
    m_wantGradient = enable;
    // Without this the window would keep its height after the extra panel is hidden.
    adjustSize();
}

void CUI_ColorPanelController::Show()
{
    // A second Show without a Hide in between would otherwise add another connection and report
    // each change twice. Disconnecting an empty handle does nothing.
    disconnect(m_colorObserver);
    m_colorObserver = connect(m_colorPanel, &QColorDialog::currentColorChanged, this,
                              [this](QColor const& color) { OnColorChange(color); });
    // A dialog that once closed itself (a key it answers by hiding) comes back with its window.
    m_colorPanel->setVisible(true);
    show();
    raise();
    activateWindow();
}

void CUI_ColorPanelController::keyPressEvent(QKeyEvent* event)
{
    if (CUI_ColorPanelControllerDetail::IsEscape(event)) {
        Hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CUI_ColorPanelController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the dialog's own key handling, and returning true keeps the event
    // from it.
    if (watched == m_colorPanel && CUI_ColorPanelControllerDetail::IsEscape(event)) {
        Hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CUI_ColorPanelController::Hide()
{
    hide();
    disconnect(m_colorObserver);
}

void CUI_ColorPanelController::RedrawGradient()
{
    // A type other than radial checks the linear button. setChecked emits no idClicked, so this
    // does not come back through OnGradientTypeChange.
    if (m_proxy->GetColorType() == CM_Color::kRadialGradient)
        m_radial->setChecked(true);
    else
        m_linear->setChecked(true);
    m_colorRectView->update();
    m_gradientView->update();
}

// The result can be null, which the callers test for; they ask again for each event instead of
// keeping the pointer.
CM_Color* CUI_ColorPanelController::GetGrad()
{
    return m_proxy->GetGrad();
}

int CUI_ColorPanelController::GetSelectedMarkerID() const
{
    return m_proxy->GetSelectedMarkerID();
}

void CUI_ColorPanelController::SetSelectedMarker(int id)
{
    m_proxy->SetSelectedMarker(id);
}

void CUI_ColorPanelController::GetSelectedGradientData(CM_GradientData& out) const
{
    m_proxy->GetSelectedGradientData(out);
}

void CUI_ColorPanelController::OnColorChange(QColor const& color)
{
    // QColor gives these channels as 0 to 255, so the casts lose nothing.
    m_proxy->OnColorChange(CM_Rgba(static_cast<unsigned char>(color.red()), static_cast<unsigned char>(color.green()),
                                   static_cast<unsigned char>(color.blue()),
                                   static_cast<unsigned char>(color.alpha())));
}

void CUI_ColorPanelController::OnGradientChange()
{
    bool const on = m_colorType->isChecked();
    m_proxy->OnGradient(on);
    EnableGradientControls(on);
}

void CUI_ColorPanelController::OnGradientTypeChange()
{
    // CUI_GradientView also comes here after marker edits. The type is then set again from the
    // unchanged buttons, and NotifyCtrl is what passes the edit on.
    if (CM_Color* gradient = GetGrad())
        gradient->ChangeColorType(m_radial->isChecked() ? CM_Color::kRadialGradient : CM_Color::kLinearGradient);
    m_proxy->NotifyCtrl();
    m_gradientView->update();
    m_colorRectView->update();
}
