#pragma once

#include "graphics/color/CM_Color.h"

#include <QMetaObject>
#include <QWidget>

class CUI_ColorPickerQt;
class CUI_ColorRectView;
class CUI_GradientView;
class QButtonGroup;
class QCheckBox;
class QColor;
class QColorDialog;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

// The colour picker's window: a Qt colour dialog and, for clients that allow gradients, the gradient controls under
// it (the gradient check box, linear or radial, the colour's name, a preview and the marker bar).
class CUI_ColorPanelController : public QWidget
{
    Q_OBJECT

public:
    explicit CUI_ColorPanelController(CUI_ColorPickerQt* proxy);
    ~CUI_ColorPanelController() override;

    // From the bridge.
    void SetCurrentColor(CM_Color const& color, bool gradient);
    // False hides the window; true leaves it as it is.
    void SetPickerEnabled(bool enable);
    void EnableGradientAndName(bool enable);
    void Show();
    void Hide();
    void RedrawGradient();

    // For the views.
    CM_Color* GetGrad();
    int GetSelectedMarkerID() const;
    void SetSelectedMarker(int id);
    void GetSelectedGradientData(CM_GradientData& out) const;
    void OnGradientTypeChange();

    QColorDialog* ColorPanel() const { return m_colorPanel; }
    QWidget* ExtraPanel() const { return m_extraPanel; }
    CUI_ColorRectView* ColorRectView() const { return m_colorRectView; }
    CUI_GradientView* GradientView() const { return m_gradientView; }
    QCheckBox* GradientCheckBox() const { return m_colorType; }
    QRadioButton* RadialButton() const { return m_radial; }
    QLineEdit* NameField() const { return m_colorName; }
    bool WantsGradient() const { return m_wantGradient; }

protected:
    // Escape closes the whole window, as it closes any tool window.
    void keyPressEvent(QKeyEvent* event) override;
    // The embedded colour dialog would answer Escape by hiding itself alone, leaving an empty window behind.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnColorChange(QColor const& color);
    void OnGradientChange();
    void EnableGradientControls(bool enable);
    QWidget* BuildExtraPanel();

    CUI_ColorPickerQt* m_proxy;
    QColorDialog* m_colorPanel = nullptr;
    QWidget* m_extraPanel = nullptr;
    CUI_ColorRectView* m_colorRectView = nullptr;
    CUI_GradientView* m_gradientView = nullptr;
    QButtonGroup* m_gradientType = nullptr;
    QRadioButton* m_linear = nullptr;
    QRadioButton* m_radial = nullptr;
    QCheckBox* m_colorType = nullptr;
    QLineEdit* m_colorName = nullptr;
    bool m_wantGradient = false;
    QMetaObject::Connection m_colorObserver;
};
