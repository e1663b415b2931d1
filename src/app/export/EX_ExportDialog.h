#pragma once

#include "app/export/EX_ExporterBase.h"
#include "foundation/files/PL_FileSpec.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <utility>
#include <vector>

class AS_SceneExportIterator;
class CAnimationSetObj;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SPO_SettingsMgr;

// File > Export's dialog: the file, the format of any exporter, which settings the exporter takes, what is exported
// (every scene, the current scene through its camera or as drawn) and which of its frames. It opens on the choices
// of the last export and stores them when it is accepted, never when it is cancelled.
class EX_ExportDialog : public UI_DialogController
{
    Q_OBJECT

public:
    // Export types, the ids of "exportType".
    enum Type
    {
        kProject = 0,
        kSceneThroughCamera = 1,
        kSceneAsDrawn = 2,
    };
    // Range choices, the ids of "exportRange".
    enum Range
    {
        kAllFrames = 0,
        kTypedRange = 1,
        kSelection = 2,
        kPlaybackRange = 3,
    };

    // The exporters are not owned; the playback range comes from the document's settings, none meaning frame 1 only.
    // Throws std::runtime_error when the form cannot be built.
    EX_ExportDialog(std::vector<EX_ExporterBase*> const& exporters, CAnimationSetObj* project,
                    SPO_SettingsMgr const* playback, QWidget* parent);

    // After acceptance.
    void GetFileSpec(PL_FileSpec& file) const { file = m_file; }
    void GetIterator(AS_SceneExportIterator& scenes) const;
    EX_ExporterBase::Settings GetExporterSettings() const;
    bool GetLaunchPlayer() const { return m_launchPlayer; }
    EX_ExporterBase* GetExporter() const { return m_exporter; }
    unsigned long GetFormat() const { return m_format; }

    // The typed range as it stands (1-based).
    int GetStartFrame() const { return m_start; }
    int GetEndFrame() const { return m_end; }

public slots:
    void OnBrowse();
    void OnExportFormatChange(int index);
    // "Custom settings..." opens the chosen format's settings at once; cancelling them goes back to the choice
    // before.
    void OnExportSettingsChange(int index);
    void UpdateInterface();
    void rangeFromChanged();
    void rangeToChanged();
    void filenameChanged();

protected slots:
    void Accept() override;

protected:
    // The fields' editingFinished does not come for a value their validator holds unfinished ("0", or past the
    // scene while typing): losing the focus takes the value all the same.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FindWidgets();
    void FillFormats(std::vector<EX_ExporterBase*> const& exporters);
    void InitFile();
    // The name typed in "filename", when it is one, in the file's folder with the format's extension.
    void TakeTypedName();
    void FillIterator(AS_SceneExportIterator& scenes, int type, int range) const;
    void initRange();
    void validateRange();
    void SetUserPath();
    void Check(QButtonGroup* group, int id);
    // The format at an index of the combined list, with its exporter; null past the list.
    std::pair<EX_ExporterBase*, EX_ExporterBase::FormatInfo const*> FormatAt(int index) const;
    int LastFrame() const;

    CAnimationSetObj* m_project = nullptr;
    SPO_SettingsMgr const* m_playback = nullptr;
    int m_start = 1;
    int m_end = 1;
    bool m_noAlternative = false;
    PL_FileSpec m_file;
    EX_ExporterBase* m_exporter = nullptr;
    unsigned long m_format = 0;
    int m_settings = 0;
    int m_settingsShown = 0; // the settings choice before "Custom settings..." was picked
    bool m_launchPlayer = false;
    int m_type = kProject;
    int m_range = kAllFrames;

    QLineEdit* m_filename = nullptr;
    QLabel* m_userPath = nullptr;
    QComboBox* m_exportFormat = nullptr;
    QComboBox* m_exportSettings = nullptr;
    QButtonGroup* m_exportType = nullptr;
    QButtonGroup* m_exportRange = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_launchPlayerBox = nullptr;
    QRadioButton* m_frameRange = nullptr;
    QRadioButton* m_selection = nullptr;
    QRadioButton* m_freeRange = nullptr;

    std::vector<std::pair<EX_ExporterBase*, std::vector<EX_ExporterBase::FormatInfo>>> m_exporters;
};
