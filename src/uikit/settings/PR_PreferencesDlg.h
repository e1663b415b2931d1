/*
 * Declares a modal-style editor over two outside objects, a preferences object and a shortcut
 * table, which it reaches through raw pointers. Values cross between them and the widgets in
 * paired Load and Save methods, one pair for each page. Colours and flags go through lists of
 * bindings that join a widget to a preferences field, so both directions can work from the same
 * list. Shortcut edits gather in a map held by value, apart from the table itself.
 */
#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <map>
#include <utility>
#include <vector>

class PR_Preferences;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTextEdit;
class QWidget;
class UI_ColorLabel;
class UI_HotKeyButton;

// The preferences dialog: the members of the preferences and the shortcut table on six pages. Every value is copied
// into the widgets when the dialog is built and copied back, and written to the user's settings, only when the user
// confirms with OK; Cancel leaves both as they were. Shortcuts are edited on a working copy of the table.
class PR_PreferencesDlg : public UI_DialogController
{
    Q_OBJECT

public:
    PR_PreferencesDlg(PR_Preferences* preferences, UI_Accelerators* accelerators, QWidget* parent, char const* name);
    ~PR_PreferencesDlg() override;

public slots:
    void Accept() override;

protected slots:
    void OnPageChanged(QWidget* newPage);
    void OnGlobalLibraryBrowseButtonClicked();
    // The argument is a QButtonGroup id, a plain int. Qt gives buttons added without an id
    // negative numbers from -2 down, so it can stand for a mode only when ids were set explicitly.
    void OnModeChanged(int i_buttonId);
    void OnCategoryChanged(QString const& i_newText);
    // QListWidget reports a null current item once the list is emptied, so a connection to its
    // current-item signal can deliver null here.
    void OnCommandChanged(QListWidgetItem* i_listItem);
    void OnShortcutChanged();
    void OnRemoveButtonClicked();
    void OnResetAllButtonClicked();
    void OnShowAllTipsAgainButtonClicked();
    void OnCoordinateUnitsComboBoxActivated(int index);
    // The texture size and memory the Display sliders stand at, beside them.
    void ShowSliderValues();
    void OnFSAAClicked();

protected:
    void LoadGeneralPage();
    void LoadShortcutsPage();
    void LoadInterfacePage();
    void LoadLightTablePage();
    void LoadDisplayPage();
    void LoadScenePlanningPage();
    void SaveGeneralPage();
    void SaveShortcutsPage();
    void SaveInterfacePage();
    void SaveLightTablePage();
    void SaveDisplayPage();
    void SaveScenePlanningPage();
    // The Save methods return nothing and so cannot refuse an entry. Checks belong here, ahead of
    // the first Save, because a failure found between two of them would leave the earlier pages
    // already written.
    bool ValidatePages();
    bool ValidateScenePlanningPage();

private:
    // Joins a widget to a field without naming the object: the field is reached as
    // m_preferences->*color. Only a non-static member of exactly type unsigned int fits, and an
    // incomplete PR_Preferences is enough to declare it.
    struct ColorBinding
    {
        UI_ColorLabel* label;
        unsigned int PR_Preferences::*color;
    };
    struct FlagBinding
    {
        QCheckBox* box;
        bool PR_Preferences::*flag;
    };

    void FindWidgets();
    void ConnectWidgets();
    UI_Accelerators::Mode CurrentMode() const;
    QListWidgetItem* SelectedItem() const;
    // The first other command, in id order, that holds the keys in a mode that conflicts with the selected one's.
    QString ConflictingCommand(QString const& selectedId, QKeySequence const& keys) const;
    // Bindings hold copies of the widget pointers as they are at the time of the call, so a list
    // built before those members are assigned would carry nulls.
    std::vector<ColorBinding> InterfaceColors() const;
    std::vector<ColorBinding> LightTableColors() const;
    std::vector<FlagBinding> LightTableFlags() const;
    std::vector<FlagBinding> DisplayFlags() const;
    std::vector<FlagBinding> ScenePlanningFlags() const;
    // These float fields are edited as text and fit neither binding type, so Load and Save below
    // cannot carry them.
    std::vector<std::pair<QLineEdit*, float PR_Preferences::*>> SplineEdits() const;
    void Load(std::vector<ColorBinding> const& colors, std::vector<FlagBinding> const& flags) const;
    // The const covers the dialog's own members, not the object m_preferences points to, which is
    // why a const method can still write preferences.
    void Save(std::vector<ColorBinding> const& colors, std::vector<FlagBinding> const& flags) const;

    // Every widget pointer starts null, so code that dereferences one has to run after it has been
    // assigned.
    QTabWidget* m_tabWidget = nullptr;
    QPushButton* m_globalLibraryBrowseButton = nullptr;
    QLineEdit* m_userNameEdit = nullptr;
    QLineEdit* m_globalLibraryEdit = nullptr;
    PL_FileSpec m_globalLibraryFolder;
    QCheckBox* m_singleCellSelectionCheckBox = nullptr;
    QLineEdit* m_copyrightEdit = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_resetAllButton = nullptr;
    QButtonGroup* m_modeButtonGroup = nullptr;
    QRadioButton* m_globalRadio = nullptr;
    QRadioButton* m_drawingRadio = nullptr;
    QRadioButton* m_scenePlanningRadio = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QTextEdit* m_currentlyAssignedToTextEdit = nullptr;
    QListWidget* m_commandListBox = nullptr;
    QComboBox* m_categoryComboBox = nullptr;
    QLabel* m_currentKeyLabel = nullptr;
    UI_HotKeyButton* m_newShortcutButton = nullptr;
    QPushButton* m_showAllTipsAgainButton = nullptr;
    QComboBox* m_timeMeasurementComboBox = nullptr;
    UI_ColorLabel* m_drawingPixmap = nullptr;
    UI_ColorLabel* m_imagesPixmap = nullptr;
    UI_ColorLabel* m_soundsPixmap = nullptr;
    UI_ColorLabel* m_pegsPixmap = nullptr;
    UI_ColorLabel* m_effectParametersPixmap = nullptr;
    UI_ColorLabel* m_effectsPixmap = nullptr;
    UI_ColorLabel* m_camerasPixmap = nullptr;
    UI_ColorLabel* m_mediaPixmap = nullptr;
    UI_ColorLabel* m_timelinePixmap = nullptr;
    QLabel* m_timelineLabel = nullptr;
    UI_ColorLabel* m_drawingCameraPixmap = nullptr;
    QCheckBox* m_autoEnableShadeCheckBox = nullptr;
    QCheckBox* m_staticEnableShadeCheckBox = nullptr;
    QCheckBox* m_enableColorShadingCheckBox = nullptr;
    UI_ColorLabel* m_previousDrawingColorPixmap = nullptr;
    UI_ColorLabel* m_nextDrawingColorPixmap = nullptr;
    QCheckBox* m_smoothTexturesCheckBox = nullptr;
    QCheckBox* m_useSmallTilesCheckBox = nullptr;
    QCheckBox* m_smoothPegsCheckBox = nullptr;
    QCheckBox* m_useFSAACheckBox = nullptr;
    QComboBox* m_rendererType = nullptr;
    QCheckBox* m_d3dDisableHardwareAcceleration = nullptr;
    QCheckBox* m_d3dDisableOverlay = nullptr;
    QSlider* m_texturesImagesSlider = nullptr;
    QSlider* m_memoryUsageSlider = nullptr;
    // What each slider stands at, in its unit.
    QLabel* m_texturesImagesValue = nullptr;
    QLabel* m_memoryUsageValue = nullptr;
    QCheckBox* m_smoothToolsCheckBox = nullptr;
    QWidget* m_scenePlanningPage = nullptr;
    QLineEdit* m_defaultContinuityEdit = nullptr;
    QLineEdit* m_defaultTensionEdit = nullptr;
    QLineEdit* m_defaultBiasEdit = nullptr;
    QComboBox* m_coordinateUnitsComboBox = nullptr;
    QCheckBox* m_createConstantKeyFrameCheckBox = nullptr;
    QCheckBox* m_showUnitsCheckBox = nullptr;
    QCheckBox* m_useBoxHighlightingCheckBox = nullptr;
    QCheckBox* m_createLinearSplineCheckBox = nullptr;
    QCheckBox* m_selectionVisible = nullptr;
    QComboBox* m_language = nullptr;

    // Both objects must outlive the dialog, since confirming writes back through these pointers.
    PR_Preferences* m_preferences;
    UI_Accelerators* m_accelerators;
    // The two maps run in opposite directions, so entries belong in pairs: if position 1 shows
    // type 3, this one holds 1 to 3 and the next 3 to 1. Both are int to int, so the compiler will
    // not notice a swap, and operator[] on a missing key would insert 0.
    std::map<int, int> m_rendererIndexToType;
    std::map<int, int> m_rendererTypeToIndex;
    UI_Accelerators::KeySequenceMap m_keySequences;
};
