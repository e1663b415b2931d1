#pragma once

#include "uikit/dialogs/UI_DialogController.h"

#include <cstdint>

class AS_CellIterator;
class QButtonGroup;
class QLineEdit;
class QSpinBox;
class QWidget;
class UT_ComplexCommand;

// How an imported image is scaled in its element. The image import builds it without showing it and applies its
// settings to the first image it imports; the default mode leaves the element's scale alone.
class DS_ImportImageDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // The ids of the scaling buttons.
    enum ScaleMode
    {
        kKeepScale = 0,
        kScaleOne = 1,
        kScaleAspect = 2,
        kScaleDpi = 3,
        kScaleSize = 4,
    };
    // Sizes are measured against this many units: a horizontal size of 24 gives the factor 1.
    static constexpr double kFieldUnits = 24.0;

    explicit DS_ImportImageDlg(QWidget* parent);

    int GetScaleMode() const;
    // The numbers typed; 0 for a text that is not one.
    double GetScaleDpi() const;
    double GetScaleH() const;
    double GetScaleV() const;

    // Applies the settings to the image at the iterator's current cell; the inverse of the edits made, or none when
    // nothing changed (mode 0, no image there, an image of no size). The caller files it.
    UT_ComplexCommand* ExecuteWithCurrentSettings(const AS_CellIterator& cells);

    // The two factors (horizontal, vertical) the settings give an image of w by h pixels, starting from the
    // element's present ones.
    void ComputeScale(double width, double height, double& horizontal, double& vertical) const;

public slots:
    void OnScalingClicked(int id);

private:
    QButtonGroup* m_scalingButtonGroup = nullptr;
    QLineEdit* m_dpiEdit = nullptr;
    QLineEdit* m_hScaleEdit = nullptr;
    QLineEdit* m_vScaleEdit = nullptr;
};

// Asks for the threshold and the filter with which images are traced into drawings.
class DS_ImportVectorizeDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit DS_ImportVectorizeDlg(QWidget* parent);

    // The spin box's 0 to 100 as 0 to 255 (times 2.55, truncated).
    std::uint8_t GetThreshold() const;
    // The vectoriser's filter bit of the chosen button.
    unsigned int GetFilter() const;

protected slots:
    void Accept() override;

private:
    QButtonGroup* m_filtersGroup = nullptr;
    QSpinBox* m_thresholdEdit = nullptr;
};
