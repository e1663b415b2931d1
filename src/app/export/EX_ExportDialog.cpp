/*
 * Drives the export form and turns its widgets into values the caller reads after acceptance. The
 * constructor binds the widgets, lists the formats, picks a folder and restores the stored
 * choices, then lets UpdateInterface replace a range choice that is not possible now. While the
 * dialog is open, m_file and the range from m_start to m_end follow the fields, and corrected
 * values are written back with the fields' signals blocked. Accept stores the preferences and sets
 * m_exporter, m_format, m_settings, m_type and m_range, so the getters built on these are
 * meaningful only after it.
 */
#include "app/export/EX_ExportDialog.h"

#include "app/export/EX_FormWidget.h"

#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace EX_ExportDialogDetail {

constexpr char kForm[] = "forms/Export.ui";
constexpr char kSection[] = "Export";

template <class T> T* FindWidget(QDialog* dialog, char const* name)
{
    return EX_FormWidget<T>(dialog, "export", name);
}

// The form's buttons get the ids the dialog's choices use.
void NumberButtons(QDialog* dialog, QButtonGroup* group, std::initializer_list<char const*> names)
{
    int id = 0;
    for (char const* name : names) {
        auto* button = FindWidget<QAbstractButton>(dialog, name);
        group->removeButton(button);
        group->addButton(button, id++);
    }
}

PR_Preferences* Prefs()
{
    return PR_Preferences::GetInstance();
}

int LoadInt(char const* key, int defaultValue)
{
    return Prefs()->LoadUserPref(UT_String(kSection), UT_String(key), defaultValue);
}

void StoreInt(char const* key, int value)
{
    Prefs()->StoreUserPref(UT_String(kSection), UT_String(key), value);
}

// A field's text as a decimal number; 0 when it holds none.
int ReadInt(QLineEdit const* field)
{
    return field->text().toInt(nullptr, 10);
}

// The field's signals are blocked so that writing a corrected value does not come back as an edit.
void ShowInt(QLineEdit* field, int value)
{
    QSignalBlocker const blocked(field);
    field->setText(QString::asprintf("%i", value));
}

} // namespace EX_ExportDialogDetail

EX_ExportDialog::EX_ExportDialog(std::vector<EX_ExporterBase*> const& exporters, CAnimationSetObj* project,
                                 SPO_SettingsMgr const* playback, QWidget* parent)
    : UI_DialogController(parent, "EX_ExportDialog"), m_project(project), m_playback(playback)
{
    using namespace EX_ExportDialogDetail;
    LoadDialog(kForm, parent, true);
    FindWidgets();
    FillFormats(exporters);
    InitFile();
    Check(m_exportType, LoadInt("type", kProject));
    Check(m_exportRange, LoadInt("range", kAllFrames));
    m_launchPlayerBox->setChecked(LoadInt("launchPlayer", 1) != 0);
    // Has to come before the stored start and end are loaded, because the playback range it sets
    // is their default when no preference exists.
    initRange();
    m_start = LoadInt("start", m_start);
    m_end = LoadInt("end", m_end);
    // The stored range may come from a longer scene: with 48 frames here, a stored 100 to 200
    // becomes 48 to 48.
    validateRange();
    if (m_noAlternative && m_exportRange->checkedId() == kSelection)
        Check(m_exportRange, kAllFrames);
    UpdateInterface();
}

void EX_ExportDialog::FindWidgets()
{
    using EX_ExportDialogDetail::FindWidget;
    QDialog* dialog = Dialog();
    m_filename = FindWidget<QLineEdit>(dialog, "filename");
    m_userPath = FindWidget<QLabel>(dialog, "userPath");
    m_exportFormat = FindWidget<QComboBox>(dialog, "exportFormat");
    m_exportSettings = FindWidget<QComboBox>(dialog, "exportSettings");
    m_exportType = FindWidget<QButtonGroup>(dialog, "exportType");
    m_exportRange = FindWidget<QButtonGroup>(dialog, "exportRange");
    m_from = FindWidget<QLineEdit>(dialog, "from");
    m_to = FindWidget<QLineEdit>(dialog, "to");
    m_launchPlayerBox = FindWidget<QCheckBox>(dialog, "launchPlayer");
    m_frameRange = FindWidget<QRadioButton>(dialog, "frameRange");
    m_selection = FindWidget<QRadioButton>(dialog, "selection");
    m_freeRange = FindWidget<QRadioButton>(dialog, "freeRange");
    // Ids count up from 0 in the order of the names, so each list must follow its enum. In the
    // second one frameRange gets 1, which is kTypedRange, and freeRange gets 3, which is
    // kPlaybackRange.
    EX_ExportDialogDetail::NumberButtons(dialog, m_exportType, {"typeProject", "typeCamera", "typeDrawing"});
    EX_ExportDialogDetail::NumberButtons(dialog, m_exportRange, {"allFrames", "frameRange", "selection", "freeRange"});
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void EX_ExportDialog::FillFormats(std::vector<EX_ExporterBase*> const& exporters)
{
    // The preference holds the format's displayed name, not its id or position, so it is found
    // again only while that name stays the same. Otherwise the first format is selected.
    UT_String const stored = EX_ExportDialogDetail::Prefs()->LoadUserPref(UT_String(EX_ExportDialogDetail::kSection),
                                                                          UT_String("Format"), UT_String());
    int selected = -1;
    // Counts through the formats of all exporters together, the same numbering FormatAt takes
    // apart again.
    int index = 0;
    for (EX_ExporterBase* exporter : exporters) {
        std::vector<EX_ExporterBase::FormatInfo> formats;
        exporter->GetFormatsInfo(formats);
        for (EX_ExporterBase::FormatInfo const& format : formats) {
            m_exportFormat->addItem(format.name.ToQString());
            if (selected < 0 && format.name == stored)
                selected = index;
            ++index;
        }
        m_exporters.emplace_back(exporter, std::move(formats));
    }
    m_exportFormat->setCurrentIndex(selected < 0 ? 0 : selected);
}

void EX_ExportDialog::InitFile()
{
    // Accept stores this folder, so one that still exists marks an earlier export and selects
    // entry 1, the stored settings. Without it the dialog starts from entry 0, the defaults.
    PL_FileSpec folder = EX_ExportDialogDetail::Prefs()->LoadUserPathPref(UT_String(EX_ExportDialogDetail::kSection),
                                                                          UT_String("UserPath"), PL_FileSpec());
    if (folder.IsFolder()) {
        m_exportSettings->setCurrentIndex(1);
    } else {
        // Without a Movies folder the export goes to the home folder.
        if (folder.InitUserMoviesFolder() != 0)
            folder.InitUserFolder();
        m_exportSettings->setCurrentIndex(0);
    }
    m_settingsShown = m_exportSettings->currentIndex();
    m_file = folder;
    m_file.Add(UT_String("output"));
    // Called directly because a combo box sends no change signal when its index stays the same. It
    // gives "output" the extension of the format and fills the path label.
    OnExportFormatChange(m_exportFormat->currentIndex());
}

// An id that has no button, such as an unknown value in the preferences, falls back to button 0.
// This relies on NumberButtons having given each group an id 0.
void EX_ExportDialog::Check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
    else
        group->button(0)->setChecked(true);
}

// The last frame as a 1-based number: a GetMaxVisibleRange of 23 gives 24. Without a project or a
// current scene it is 1, so the range still has one valid frame.
int EX_ExportDialog::LastFrame() const
{
    CDopeSheetObj* scene = m_project ? m_project->GetCurrentDopeSheet() : nullptr;
    if (!scene)
        return 1;
    AS_CellIterator iterator(scene, scene->GetSPCompositionOrder());
    return iterator.GetMaxVisibleRange() + 1;
}

void EX_ExportDialog::initRange()
{
    int const last = LastFrame();
    for (QLineEdit* field : {m_from, m_to}) {
        // The field is the validator's parent and deletes it.
        field->setValidator(new QIntValidator(1, last, field));
        field->installEventFilter(this);
    }
    // Playback frames count from 0, the frames in the fields from 1.
    m_start = m_playback ? m_playback->GetPlaybackStartFrame() + 1 : 1;
    m_end = m_playback ? m_playback->GetPlaybackEndFrame() + 1 : 1;
    EX_ExportDialogDetail::ShowInt(m_from, m_start);
    EX_ExportDialogDetail::ShowInt(m_to, m_end);
}

// Corrects the range so that it starts at 1 or later, does not run backwards and ends within the
// scene, then shows it. The end is settled first because the start is pulled down to it: 10 to 5
// becomes 5 to 5, and an end of 0 becomes 1.
void EX_ExportDialog::validateRange()
{
    int const last = LastFrame();
    // Compared unsigned, so that a negative end goes to the last frame too.
    if (static_cast<unsigned>(m_end) > static_cast<unsigned>(last))
        m_end = last;
    if (m_start <= 0)
        m_start = 1;
    if (m_end <= 0)
        m_end = 1;
    if (m_start > m_end)
        m_start = m_end;
    EX_ExportDialogDetail::ShowInt(m_from, m_start);
    EX_ExportDialogDetail::ShowInt(m_to, m_end);
}

void EX_ExportDialog::rangeFromChanged()
{
    m_start = EX_ExportDialogDetail::ReadInt(m_from);
    validateRange();
}

void EX_ExportDialog::rangeToChanged()
{
    m_end = EX_ExportDialogDetail::ReadInt(m_to);
    validateRange();
}

bool EX_ExportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_from)
            rangeFromChanged();
        else if (watched == m_to)
            rangeToChanged();
    }
    // The event is only observed here; the base class decides whether it goes on to the field.
    return UI_DialogController::eventFilter(watched, event);
}

// Fits the range choice and the enabled buttons to the export type. The playback range belongs to
// the camera type and the selection to the drawn type, so a change of type trades one for the
// other, and m_noAlternative turns either into all frames. For example, going from the camera with
// kPlaybackRange to the drawn scene with one cell selected gives kSelection first and then
// kAllFrames.
void EX_ExportDialog::UpdateInterface()
{
    int const type = m_exportType->checkedId();
    int range = m_exportRange->checkedId();
    if (type == kSceneThroughCamera) {
        m_noAlternative = !(m_playback && m_playback->IsPlaybackFreeRange());
        m_selection->setEnabled(false);
        m_freeRange->setEnabled(!m_noAlternative);
        if (range == kSelection)
            range = kPlaybackRange;
    } else if (type == kSceneAsDrawn) {
        m_noAlternative =
            AS_GlobalCellIteratorObservable.IsOneCellSelection() || AS_GlobalCellIteratorObservable.IsEmptySelection();
        m_selection->setEnabled(!m_noAlternative);
        m_freeRange->setEnabled(false);
        if (range == kPlaybackRange)
            range = kSelection;
    } else {
        // FillIterator ignores the range for a whole project, so the buttons show the only choice
        // that fits.
        range = kAllFrames;
        m_freeRange->setEnabled(false);
        m_selection->setEnabled(false);
    }
    if (m_noAlternative && (range == kSelection || range == kPlaybackRange))
        range = kAllFrames;
    Check(m_exportRange, range);
    m_frameRange->setEnabled(type == kSceneThroughCamera || type == kSceneAsDrawn);
    bool const typed = range == kTypedRange;
    m_from->setEnabled(typed);
    m_to->setEnabled(typed);
}

// Takes each exporter's format count off the index until it falls inside a list. With lists of one
// and two formats, index 2 becomes 1 in the second list, its second format. The returned format
// points into m_exporters and stays valid as long as that vector is unchanged; only FillFormats
// adds to it.
std::pair<EX_ExporterBase*, EX_ExporterBase::FormatInfo const*> EX_ExportDialog::FormatAt(int index) const
{
    if (index < 0)
        return {nullptr, nullptr};
    for (auto const& [exporter, formats] : m_exporters) {
        if (static_cast<std::size_t>(index) < formats.size())
            return {exporter, &formats[static_cast<std::size_t>(index)]};
        index -= static_cast<int>(formats.size());
    }
    return {nullptr, nullptr};
}

void EX_ExportDialog::OnExportFormatChange(int index)
{
    // The typed name has to be taken before SetUserPath overwrites the field with the name in
    // m_file.
    TakeTypedName();
    auto const [exporter, format] = FormatAt(index);
    if (format) {
        m_file.SetExtension(format->extension);
        m_launchPlayerBox->setEnabled(format->player);
    }
    SetUserPath();
}

void EX_ExportDialog::filenameChanged()
{
    TakeTypedName();
    SetUserPath();
}

void EX_ExportDialog::TakeTypedName()
{
    UT_String const typed(m_filename->text());
    if (typed == m_file.GetName())
        return;
    // Done on a copy, so that a name refused by Up or Add leaves m_file as it was. Both callers
    // then run SetUserPath, which puts the old name back in the field.
    PL_FileSpec renamed = m_file;
    if (renamed.Up() == 0 && renamed.Add(typed) == 0) {
        m_file = renamed;
        if (auto const [exporter, format] = FormatAt(m_exportFormat->currentIndex()); format)
            m_file.SetExtension(format->extension);
    }
}

void EX_ExportDialog::OnExportSettingsChange(int index)
{
    if (index != EX_ExporterBase::kUserSettings) {
        m_settingsShown = index;
        return;
    }
    auto const [exporter, format] = FormatAt(m_exportFormat->currentIndex());
    if (!exporter || !format)
        return;
    rangeFromChanged();
    rangeToChanged();
    AS_SceneExportIterator scenes;
    // Reads the buttons themselves, because m_type and m_range are not set until the dialog is
    // accepted.
    FillIterator(scenes, m_exportType->checkedId(), m_exportRange->checkedId());
    if (exporter->CustomizeSettings(format->format, scenes, Dialog()))
        m_settingsShown = index;
    else
        m_exportSettings->setCurrentIndex(m_settingsShown);
}

void EX_ExportDialog::OnBrowse()
{
    PL_FileSpec folder = m_file;
    folder.Up();
    QString const chosen = QFileDialog::getExistingDirectory(Dialog(), QString(), folder.GetFilePath().ToQString(),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    // Only the folder changes. When the current name cannot be added to the chosen folder, m_file
    // stays where it was.
    PL_FileSpec moved{UT_String(chosen)};
    if (moved.Add(m_file.GetName()) == 0)
        m_file = moved;
    SetUserPath();
}

void EX_ExportDialog::SetUserPath()
{
    {
        QSignalBlocker const blocked(m_filename);
        m_filename->setText(m_file.GetName().ToQString());
    }
    PL_FileSpec folder = m_file;
    folder.Up();
    QString const full = folder.GetDisplayFilePath().ToQString();
    QFontMetrics const metrics(m_userPath->font());
    int const room = m_userPath->width() - 5;
    QString shown = full;
    // Cut from the middle, wider each try, until the path fits.
    for (int cut = 5; metrics.horizontalAdvance(shown) > room; cut += 3) {
        // Fewer than three characters of the path would be left beside the dots, so the dots stand
        // alone. This also ends the loop for a label too narrow for anything.
        if (full.size() < cut + 3) {
            shown = QStringLiteral("...");
            break;
        }
        // Each try starts again from the full path. With 40 characters the first drops 5 from
        // position 17 and leaves 38 including the dots; the second drops 8 from position 16 and
        // leaves 35.
        shown = full;
        shown.replace((full.size() - cut) / 2, cut, QStringLiteral("..."));
    }
    m_userPath->setText(shown);
}

void EX_ExportDialog::GetIterator(AS_SceneExportIterator& scenes) const
{
    FillIterator(scenes, m_type, m_range);
}

// Takes type and range as arguments so that it serves both the open dialog and the accepted
// choices. All frames are passed as -1 and -1, a typed or playback range as 1-based frames, and
// the selection of a drawn scene as 0 and -1, which no typed range can equal because its frames
// start at 1.
void EX_ExportDialog::FillIterator(AS_SceneExportIterator& scenes, int type, int range) const
{
    if (type == kProject) {
        scenes.InitIterator(m_project);
        return;
    }
    bool const camera = type == kSceneThroughCamera;
    int first = -1;
    int last = -1;
    if (range == kTypedRange) {
        first = m_start;
        last = m_end;
    } else if (range != kAllFrames) {
        if (camera) {
            first = m_playback ? m_playback->GetPlaybackStartFrame() + 1 : 1;
            last = m_playback ? m_playback->GetPlaybackEndFrame() + 1 : 1;
        } else {
            first = 0;
        }
    }
    scenes.InitIterator(m_project, camera, first, last);
}

// Entries 1 and 2 of the settings list have their own meaning; any other index, including the -1
// of a list with nothing selected, gives the defaults.
EX_ExporterBase::Settings EX_ExportDialog::GetExporterSettings() const
{
    if (m_settings == 1)
        return EX_ExporterBase::kStoredSettings;
    if (m_settings == 2)
        return EX_ExporterBase::kUserSettings;
    return EX_ExporterBase::kDefaultSettings;
}

void EX_ExportDialog::Accept()
{
    using namespace EX_ExportDialogDetail;
    // A name or frame typed without leaving its field counts.
    filenameChanged();
    rangeFromChanged();
    rangeToChanged();
    PL_FileSpec folder = m_file;
    folder.Up();
    Prefs()->StoreUserPathPref(UT_String(kSection), UT_String("UserPath"), folder);
    auto const [exporter, format] = FormatAt(m_exportFormat->currentIndex());
    // Null when no format is selected, which DoUserExport treats like a cancelled dialog.
    m_exporter = exporter;
    m_format = format ? format->format : 0;
    bool const player = format && format->player;
    Prefs()->StoreUserPref(UT_String(kSection), UT_String("Format"), UT_String(m_exportFormat->currentText()));
    m_settings = m_exportSettings->currentIndex();
    m_type = m_exportType->checkedId();
    StoreInt("type", m_type);
    m_range = m_exportRange->checkedId();
    StoreInt("range", m_range);
    m_start = ReadInt(m_from);
    m_end = ReadInt(m_to);
    StoreInt("start", m_start);
    StoreInt("end", m_end);
    m_launchPlayer = m_launchPlayerBox->isChecked();
    StoreInt("launchPlayer", m_launchPlayer ? 1 : 0);
    // Combined with the format's player flag only after the box's state was stored, so that
    // exporting a format without a player does not change the remembered choice.
    m_launchPlayer = m_launchPlayer && player;
    UI_DialogController::Accept();
}
