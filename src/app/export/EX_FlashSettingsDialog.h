#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

// The SWF exporter's settings: the JPEG quality of bitmaps (a slider and a field that follow each other), media
// as movie clips, the palette tag and compression. The movie's frame rate and stage size are the project's, set in
// Animation Settings: the dialog says so, with their values.
class EX_FlashSettingsDialog : public UI_DialogController
{
    Q_OBJECT

public:
    // What the movie takes from the project's Animation Settings.
    struct Stage
    {
        int frameRate = 0;
        int width = 0;
        int height = 0;
    };

    // Throws std::runtime_error when the form cannot be built.
    EX_FlashSettingsDialog(int jpegQuality, bool exportClip, bool exportPalette, bool compress, Stage const& stage,
                           QWidget* parent);

    int GetJpegQuality() const;
    bool GetExportClip() const;
    bool GetExportPalette() const;
    bool GetKompress() const;

public slots:
    void onSLJpegQualitySliderMoved(int value);
    void onLEJpegQualityKillFocus();

protected slots:
    void Accept() override;

protected:
    // The field's editingFinished does not come for a value its validator holds unfinished ("", or above 100 while
    // typing): losing the focus takes the value all the same.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_stage = nullptr;
    QCheckBox* m_exportClip = nullptr;
    QCheckBox* m_exportPalette = nullptr;
    QCheckBox* m_compress = nullptr;
    QSlider* m_jpegQualitySlider = nullptr;
    QLineEdit* m_jpegQualityField = nullptr;
};
