#pragma once

#include "graphics/imagecodec/QT_AtomContainer.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

// A movie format's settings: codec, depth, quality, key frames, frame rate, size, whether video and sound are
// written, over a preview of the export's first picture. It edits a copy of the format's settings atoms; only the
// atoms the format has are offered.
class EX_MovieSettingsDialog : public UI_DialogController
{
    Q_OBJECT

public:
    // Throws std::runtime_error when the form cannot be built.
    EX_MovieSettingsDialog(unsigned long subtype, QT_AtomContainer const& settings, QImage const& preview,
                           QWidget* parent);

    // The settings with the dialog's values, after acceptance.
    QT_AtomContainer const& GetSettings() const { return m_settings; }

protected slots:
    void Accept() override;

private:
    void ShowSettings();
    void ShowWrittenSize();
    void ShowDvRate();
    void Store();

    unsigned long m_subtype;
    QT_AtomContainer m_settings;
    QComboBox* m_codec = nullptr;
    QComboBox* m_depth = nullptr;
    QSlider* m_quality = nullptr;
    QLineEdit* m_keyFrames = nullptr;
    QLineEdit* m_frameRate = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_video = nullptr;
    QCheckBox* m_sound = nullptr;
    QLabel* m_preview = nullptr;
};
