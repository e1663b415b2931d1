/*
 * Fills the pages of the preferences form from PR_Preferences and the shortcut table, and writes
 * them back on OK. The constructor loads the form, finds the widgets, connects them and then loads
 * page after page; Accept validates first, saves each page and stores the result. Tables that pair
 * a widget with a pointer to a preferences member drive the colours, flags and spline values in
 * both directions. Shortcuts are edited in m_keySequences, a map of the dialog's own that goes
 * back to the accelerators on OK.
 */
#include "uikit/settings/PR_PreferencesDlg.h"

#include "foundation/files/PL_FileName.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/settings/PR_CommandListItem.h"
#include "uikit/settings/PR_DialogWidgets.h"
#include "uikit/widgets/UI_ColorLabel.h"
#include "uikit/widgets/UI_HotKeyButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <set>

namespace {

// Renderer types as the preferences store them. The combo box counts rows 0 and 1 instead, and the
// two maps filled in the constructor translate.
constexpr int kQPainterRenderer = 13;
constexpr int kOpenGLRenderer = 14;
// A size is its unit shifted left by the slider step, so the steps end at 64 << 5 = 2048 for
// textures and 16 << 7 = 2048 for memory.
constexpr int kMaxTextureStep = 5;
constexpr int kMaxMemoryStep = 7;
constexpr int kTextureUnit = 64;
constexpr int kMemoryUnit = 16;
// Fields is the third row, index 2, but is stored as 3; no row is stored as 2.
constexpr int kFieldsIndex = 2;
constexpr int kFieldsUnit = 3;

QString PRString(char const* key)
{
    return UT_LoadString(UT_String(key), "PR_Strings").ToQString();
}

void ShowInformation(char const* caption, char const* text)
{
    UT_MessageBox(UT_MessageHandler::kInformation, caption ? UT_String(PRString(caption)) : UT_String(),
                  UT_String(PRString(text)));
}

// Red sits in the lowest byte, the reverse of QRgb: 0x00204080 gives red 0x80, green 0x40 and blue
// 0x20. The top byte is dropped.
QColor ToQColor(unsigned int color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

// Undoes ToQColor; alpha is not kept and the top byte comes out as 0.
unsigned int FromQColor(QColor const& color)
{
    return unsigned(color.red()) | (unsigned(color.green()) << 8) | (unsigned(color.blue()) << 16);
}

// The slider step of a size: the floor of the base-2 logarithm of size / unit, 0 when that is 0, at most the top.
int SizeToStep(int size, int unit, int top)
{
    // For 1000 and a unit of 64 the quotient is 15, which has a bit width of 4 and so gives step
    // 3. That step stands for 64 << 3 = 512, so a size between two steps is rounded down.
    int const quotient = size / unit;
    // Covers sizes below the unit as well as negative ones, which the cast to unsigned would turn
    // into the top step.
    if (quotient <= 0)
        return 0;
    return std::min(top, int(std::bit_width(unsigned(quotient))) - 1);
}

// Writes a dot as decimal separator in every locale, as the C-locale validator and the parsing on
// save expect: 0.5 becomes "0.50".
QString SplineText(float value)
{
    return QString::asprintf("%.2f", double(value));
}

// Drops the mnemonic markers, so "&Open" is listed as "Open".
QString DisplayText(GUT_Action const* action)
{
    QString text = action->menuText();
    return text.remove(QLatin1Char('&'));
}

// A global shortcut clashes with every mode; otherwise only equal modes clash, so drawing and
// scene planning may share a key.
bool ModesConflict(UI_Accelerators::Mode a, UI_Accelerators::Mode b)
{
    return a == UI_Accelerators::Global || b == UI_Accelerators::Global || a == b;
}

} // namespace

PR_PreferencesDlg::PR_PreferencesDlg(PR_Preferences* preferences, UI_Accelerators* accelerators, QWidget* parent,
                                     char const* name)
    : UI_DialogController(parent, name), m_preferences(preferences), m_accelerators(accelerators)
{
    LoadDialog("forms/PR_PreferencesDlg.ui", parent, true);
    FindWidgets();

    // Hidden widgets stay in use: m_globalRadio still decides the shortcut mode, and the FSAA box
    // is still loaded and saved, which keeps its stored value.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             m_globalRadio, m_drawingRadio, m_scenePlanningRadio, m_language,
             PR_FindWidget<QLabel>(Dialog(), "m_languageLabel"), PR_FindWidget<QLabel>(Dialog(), "m_langChangeLabel"),
             m_d3dDisableHardwareAcceleration, m_d3dDisableOverlay, m_useFSAACheckBox})
        hidden->hide();

    // Stored types stay as they always were: 13 is the 2D renderer, which here is the QPainter canvas.
    m_rendererType->addItem(QStringLiteral("QPainter"));
    m_rendererType->addItem(QStringLiteral("OpenGL"));
    // The rows must follow the order of the addItem calls above, and the two maps must mirror each
    // other.
    m_rendererIndexToType = {{0, kQPainterRenderer}, {1, kOpenGLRenderer}};
    m_rendererTypeToIndex = {{kQPainterRenderer, 0}, {kOpenGLRenderer, 1}};

    // A working copy, taken before the pages load because OnCommandChanged reads it and adds to
    // it.
    m_accelerators->GetKeySequenceMap(m_keySequences);

    ConnectWidgets();
    InstallOKCancelButtons(u"m_OKCancelButtons");

    LoadGeneralPage();
    LoadShortcutsPage();
    LoadInterfacePage();
    LoadLightTablePage();
    LoadDisplayPage();
    LoadScenePlanningPage();
}

PR_PreferencesDlg::~PR_PreferencesDlg() = default;

void PR_PreferencesDlg::FindWidgets()
{
    // findChild gives null for a name the form lacks. Apart from the two slider value labels the
    // pointers are used unchecked, so a widget renamed in the form must be renamed here too.
    QDialog* dialog = Dialog();
    m_tabWidget = PR_FindWidget<QTabWidget>(dialog, "m_tabWidget");
    m_globalLibraryBrowseButton = PR_FindWidget<QPushButton>(dialog, "m_globalLibraryBrowseButton");
    m_userNameEdit = PR_FindWidget<QLineEdit>(dialog, "m_userNameEdit");
    m_globalLibraryEdit = PR_FindWidget<QLineEdit>(dialog, "m_globalLibraryEdit");
    m_singleCellSelectionCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_singleCellSelectionCheckBox");
    m_copyrightEdit = PR_FindWidget<QLineEdit>(dialog, "m_copyrightEdit");
    m_removeButton = PR_FindWidget<QPushButton>(dialog, "m_removeButton");
    m_resetAllButton = PR_FindWidget<QPushButton>(dialog, "m_resetAllButton");
    m_modeButtonGroup = PR_FindWidget<QButtonGroup>(dialog, "m_modeButtonGroup");
    m_globalRadio = PR_FindWidget<QRadioButton>(dialog, "m_globalRadio");
    m_drawingRadio = PR_FindWidget<QRadioButton>(dialog, "m_drawingRadio");
    m_scenePlanningRadio = PR_FindWidget<QRadioButton>(dialog, "m_scenePlanningRadio");
    m_descriptionLabel = PR_FindWidget<QLabel>(dialog, "m_descriptionLabel");
    m_currentlyAssignedToTextEdit = PR_FindWidget<QTextEdit>(dialog, "m_currentlyAssignedToTextEdit");
    m_commandListBox = PR_FindWidget<QListWidget>(dialog, "m_commandListBox");
    m_categoryComboBox = PR_FindWidget<QComboBox>(dialog, "m_categoryComboBox");
    m_currentKeyLabel = PR_FindWidget<QLabel>(dialog, "m_currentKeyLabel");
    m_newShortcutButton = PR_FindWidget<UI_HotKeyButton>(dialog, "m_newShortcutButton");
    m_showAllTipsAgainButton = PR_FindWidget<QPushButton>(dialog, "m_showAllTipsAgainButton");
    m_timeMeasurementComboBox = PR_FindWidget<QComboBox>(dialog, "m_timeMeasurementComboBox");
    m_drawingPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_drawingPixmap");
    m_imagesPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_imagesPixmap");
    m_soundsPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_soundsPixmap");
    m_pegsPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_pegsPixmap");
    m_effectParametersPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_effectParametersPixmap");
    m_effectsPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_effectsPixmap");
    m_camerasPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_camerasPixmap");
    m_mediaPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_mediaPixmap");
    m_timelinePixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_timelinePixmap");
    m_timelineLabel = PR_FindWidget<QLabel>(dialog, "m_timelineLabel");
    m_drawingCameraPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_drawingCameraPixmap");
    m_autoEnableShadeCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_autoEnableShadeCheckBox");
    m_staticEnableShadeCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_staticEnableShadeCheckBox");
    m_enableColorShadingCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_enableColorShadingCheckBox");
    m_previousDrawingColorPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_previousDrawingColorPixmap");
    m_nextDrawingColorPixmap = PR_FindWidget<UI_ColorLabel>(dialog, "m_nextDrawingColorPixmap");
    m_smoothTexturesCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_smoothTexturesCheckBox");
    m_useSmallTilesCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_useSmallTilesCheckBox");
    m_smoothPegsCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_smoothPegsCheckBox");
    m_useFSAACheckBox = PR_FindWidget<QCheckBox>(dialog, "m_useFSAACheckBox");
    m_rendererType = PR_FindWidget<QComboBox>(dialog, "rendererType");
    m_d3dDisableHardwareAcceleration = PR_FindWidget<QCheckBox>(dialog, "m_d3dDisableHardwareAcceleration");
    m_d3dDisableOverlay = PR_FindWidget<QCheckBox>(dialog, "m_d3dDisableOverlay");
    m_texturesImagesSlider = PR_FindWidget<QSlider>(dialog, "m_texturesImagesSlider");
    m_memoryUsageSlider = PR_FindWidget<QSlider>(dialog, "m_memoryUsageSlider");
    m_texturesImagesValue = PR_FindWidget<QLabel>(dialog, "m_texturesImagesValue");
    m_memoryUsageValue = PR_FindWidget<QLabel>(dialog, "m_memoryUsageValue");
    m_smoothToolsCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_smoothToolsCheckBox");
    m_scenePlanningPage = PR_FindWidget<QWidget>(dialog, "m_scenePlanningPage");
    m_defaultContinuityEdit = PR_FindWidget<QLineEdit>(dialog, "m_defaultContinuityEdit");
    m_defaultTensionEdit = PR_FindWidget<QLineEdit>(dialog, "m_defaultTensionEdit");
    m_defaultBiasEdit = PR_FindWidget<QLineEdit>(dialog, "m_defaultBiasEdit");
    m_coordinateUnitsComboBox = PR_FindWidget<QComboBox>(dialog, "m_coordinateUnitsComboBox");
    m_createConstantKeyFrameCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_createConstantKeyFrameCheckBox");
    m_showUnitsCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_showUnitsCheckBox");
    m_useBoxHighlightingCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_useBoxHighlightingCheckBox");
    m_createLinearSplineCheckBox = PR_FindWidget<QCheckBox>(dialog, "m_createLinearSplineCheckBox");
    m_selectionVisible = PR_FindWidget<QCheckBox>(dialog, "m_selectionVisible");
    m_language = PR_FindWidget<QComboBox>(dialog, "m_language");

    // The form gives the group; the mode ids are the shortcut table's.
    m_modeButtonGroup->setId(m_globalRadio, UI_Accelerators::Global);
    m_modeButtonGroup->setId(m_drawingRadio, UI_Accelerators::DrawingMode);
    m_modeButtonGroup->setId(m_scenePlanningRadio, UI_Accelerators::ScenePlanningMode);
}

void PR_PreferencesDlg::ConnectWidgets()
{
    connect(m_tabWidget, &QTabWidget::currentChanged, this,
            [this](int index) { OnPageChanged(m_tabWidget->widget(index)); });
    connect(m_globalLibraryBrowseButton, &QPushButton::clicked, this,
            &PR_PreferencesDlg::OnGlobalLibraryBrowseButtonClicked);
    // idClicked and, further down, textActivated and activated report user actions only. Code that
    // changes these widgets has to call the handlers itself, as LoadShortcutsPage and
    // OnModeChanged do.
    connect(m_modeButtonGroup, &QButtonGroup::idClicked, this, &PR_PreferencesDlg::OnModeChanged);
    connect(m_categoryComboBox, &QComboBox::textActivated, this, &PR_PreferencesDlg::OnCategoryChanged);
    connect(m_commandListBox, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { OnCommandChanged(item); });
    connect(m_newShortcutButton, &UI_HotKeyButton::valueChanged, this, &PR_PreferencesDlg::OnShortcutChanged);
    connect(m_removeButton, &QPushButton::clicked, this, &PR_PreferencesDlg::OnRemoveButtonClicked);
    connect(m_resetAllButton, &QPushButton::clicked, this, &PR_PreferencesDlg::OnResetAllButtonClicked);
    connect(m_showAllTipsAgainButton, &QPushButton::clicked, this, &PR_PreferencesDlg::OnShowAllTipsAgainButtonClicked);
    connect(m_coordinateUnitsComboBox, &QComboBox::activated, this,
            &PR_PreferencesDlg::OnCoordinateUnitsComboBoxActivated);
    connect(m_texturesImagesSlider, &QSlider::valueChanged, this, &PR_PreferencesDlg::ShowSliderValues);
    connect(m_memoryUsageSlider, &QSlider::valueChanged, this, &PR_PreferencesDlg::ShowSliderValues);
}

void PR_PreferencesDlg::ShowSliderValues()
{
    // Step 3 shows 64 << 3 = 512 for both sides of the texture, and step 4 of the memory slider 16
    // << 4 = 256.
    int const side = kTextureUnit << m_texturesImagesSlider->value();
    if (m_texturesImagesValue)
        m_texturesImagesValue->setText(
            UT_FormatMessage(UT_String(PRString("IDS_PR_TEXTURE_SIZE_VALUE")), side, side).ToQString());
    if (m_memoryUsageValue)
        m_memoryUsageValue->setText(
            UT_FormatMessage(UT_String(PRString("IDS_PR_MEMORY_VALUE")), kMemoryUnit << m_memoryUsageSlider->value())
                .ToQString());
}

void PR_PreferencesDlg::Accept()
{
    // Checked before the first save, so a refused value leaves the preferences unchanged and the
    // dialog open.
    if (!ValidatePages())
        return;
    SaveGeneralPage();
    SaveShortcutsPage();
    SaveInterfacePage();
    SaveLightTablePage();
    SaveDisplayPage();
    SaveScenePlanningPage();
    // Written now rather than only at exit, so that a crash before then keeps what the user confirmed.
    m_preferences->StoreAllPreferences();
    // Has to follow SaveShortcutsPage, which hands the edited map to the accelerators.
    m_accelerators->SaveSettings();
    UI_DialogController::Accept();
}

// General page.

void PR_PreferencesDlg::LoadGeneralPage()
{
    m_userNameEdit->setText(m_preferences->m_templateName.ToQString());
    m_copyrightEdit->setText(m_preferences->m_templateCopyright.ToQString());
    // The folder is kept apart from the edit, which shows its display form; SaveGeneralPage stores
    // this member and does not read the edit.
    m_globalLibraryFolder = m_preferences->m_globalTemplatePath;
    m_globalLibraryEdit->setText(m_globalLibraryFolder.GetDisplayFilePath().ToQString());
    // The box means the opposite of the stored flag, so it is negated here and again on save.
    m_singleCellSelectionCheckBox->setChecked(!m_preferences->m_oldTimelineSelection);
}

void PR_PreferencesDlg::SaveGeneralPage()
{
    m_preferences->m_templateName = UT_String(m_userNameEdit->text());
    m_preferences->m_templateCopyright = UT_String(m_copyrightEdit->text());
    m_preferences->m_globalTemplatePath = m_globalLibraryFolder;
    m_preferences->m_oldTimelineSelection = m_singleCellSelectionCheckBox->checkState() == Qt::Unchecked;
}

void PR_PreferencesDlg::OnGlobalLibraryBrowseButtonClicked()
{
    QString const folder = QFileDialog::getExistingDirectory(
        Dialog(), QString(), m_globalLibraryFolder.GetFilePath().ToQString(), QFileDialog::ShowDirsOnly);
    // The file dialog answers an empty string when cancelled; the folder then stays as it was.
    if (folder.isEmpty())
        return;
    m_globalLibraryFolder = PL_FileSpec(PL_FileName::Locate(UT_String(folder)));
    m_globalLibraryEdit->setText(m_globalLibraryFolder.GetDisplayFilePath().ToQString());
    ShowInformation(nullptr, "IDS_NEED_RESTART_APPLICATION");
}

void PR_PreferencesDlg::OnShowAllTipsAgainButtonClicked()
{
    ShowMeAllAnnoyingMessageAgain();
}

// Interface and light table pages.

std::vector<PR_PreferencesDlg::ColorBinding> PR_PreferencesDlg::InterfaceColors() const
{
    // Read by both Load and Save, so a colour added here is covered in both directions.
    return {
        {m_drawingPixmap, &PR_Preferences::m_drawingColor},
        {m_imagesPixmap, &PR_Preferences::m_imageColor},
        {m_soundsPixmap, &PR_Preferences::m_soundColor},
        {m_pegsPixmap, &PR_Preferences::m_pegColor},
        {m_effectParametersPixmap, &PR_Preferences::m_paramGroupColor},
        {m_effectsPixmap, &PR_Preferences::m_effectColor},
        {m_camerasPixmap, &PR_Preferences::m_cameraColor},
        {m_mediaPixmap, &PR_Preferences::m_mediaColor},
        {m_timelinePixmap, &PR_Preferences::m_timelineBGColor},
        {m_drawingCameraPixmap, &PR_Preferences::m_drawingViewBGColor},
    };
}

std::vector<PR_PreferencesDlg::ColorBinding> PR_PreferencesDlg::LightTableColors() const
{
    return {
        {m_previousDrawingColorPixmap, &PR_Preferences::m_colorBefore},
        {m_nextDrawingColorPixmap, &PR_Preferences::m_colorAfter},
    };
}

std::vector<PR_PreferencesDlg::FlagBinding> PR_PreferencesDlg::LightTableFlags() const
{
    return {
        {m_enableColorShadingCheckBox, &PR_Preferences::m_enableOSShade},
        {m_staticEnableShadeCheckBox, &PR_Preferences::m_enableSLTShade},
        {m_autoEnableShadeCheckBox, &PR_Preferences::m_enableALTShade},
    };
}

std::vector<PR_PreferencesDlg::FlagBinding> PR_PreferencesDlg::DisplayFlags() const
{
    return {
        {m_smoothTexturesCheckBox, &PR_Preferences::m_smoothTextures},
        {m_smoothToolsCheckBox, &PR_Preferences::m_smoothTools},
        {m_smoothPegsCheckBox, &PR_Preferences::m_smoothPegs},
        {m_useFSAACheckBox, &PR_Preferences::m_openGLFSAA},
        {m_useSmallTilesCheckBox, &PR_Preferences::m_conservativeTextureManagement},
    };
}

std::vector<PR_PreferencesDlg::FlagBinding> PR_PreferencesDlg::ScenePlanningFlags() const
{
    return {
        {m_createConstantKeyFrameCheckBox, &PR_Preferences::m_createConstantKeyFrame},
        {m_showUnitsCheckBox, &PR_Preferences::m_showUnits},
        {m_useBoxHighlightingCheckBox, &PR_Preferences::m_useBoxHiliting},
        {m_createLinearSplineCheckBox, &PR_Preferences::m_useLinearSpline},
        {m_selectionVisible, &PR_Preferences::m_selectionAlwaysVisible},
    };
}

void PR_PreferencesDlg::Load(std::vector<ColorBinding> const& colors, std::vector<FlagBinding> const& flags) const
{
    for (ColorBinding const& binding : colors)
        binding.label->SetColor(ToQColor(m_preferences->*binding.color));
    for (FlagBinding const& binding : flags)
        binding.box->setChecked(m_preferences->*binding.flag);
}

void PR_PreferencesDlg::Save(std::vector<ColorBinding> const& colors, std::vector<FlagBinding> const& flags) const
{
    for (ColorBinding const& binding : colors)
        m_preferences->*binding.color = FromQColor(binding.label->GetColor());
    // A partly checked box counts as on.
    for (FlagBinding const& binding : flags)
        m_preferences->*binding.flag = binding.box->checkState() != Qt::Unchecked;
}

void PR_PreferencesDlg::LoadInterfacePage()
{
    Load(InterfaceColors(), {});
    // The timeline colour is hidden but remains in InterfaceColors, so its stored value is still
    // loaded and saved.
    m_timelinePixmap->hide();
    m_timelineLabel->hide();
    m_timeMeasurementComboBox->clear();
    for (char const* key : {"IDS_TIME_UNIT_FRAMES", "IDS_TIME_UNIT_FEET_AND_FRAMES"})
        m_timeMeasurementComboBox->addItem(UT_LoadString(UT_String(key), "UT_Strings").ToQString());
    // Stored units count from 1 and rows from 0: frames is unit 1 on row 0, feet and frames unit 2
    // on row 1.
    m_timeMeasurementComboBox->setCurrentIndex(m_preferences->m_timeMeasurementUnit - 1);
}

void PR_PreferencesDlg::SaveInterfacePage()
{
    Save(InterfaceColors(), {});
    m_preferences->m_timeMeasurementUnit = m_timeMeasurementComboBox->currentIndex() + 1;
}

void PR_PreferencesDlg::LoadLightTablePage()
{
    Load(LightTableColors(), LightTableFlags());
}

void PR_PreferencesDlg::SaveLightTablePage()
{
    Save(LightTableColors(), LightTableFlags());
}

// Display page.

void PR_PreferencesDlg::LoadDisplayPage()
{
    int const type = m_preferences->RendererType();
    // emplace leaves a known type's entry alone and gives an unknown one row 0, so a stored type
    // other than the two listed appears as QPainter and is saved as such on OK.
    auto const found = m_rendererTypeToIndex.emplace(type, 0).first;
    m_rendererType->setCurrentIndex(found->second);
    Load({}, DisplayFlags());
    m_texturesImagesSlider->setRange(0, kMaxTextureStep);
    m_texturesImagesSlider->setValue(SizeToStep(m_preferences->m_textureReductionSize, kTextureUnit, kMaxTextureStep));
    m_memoryUsageSlider->setRange(0, kMaxMemoryStep);
    m_memoryUsageSlider->setValue(SizeToStep(m_preferences->m_polygonCacheMemory, kMemoryUnit, kMaxMemoryStep));
    // A slider whose value does not change emits no valueChanged, so the labels are filled
    // explicitly.
    ShowSliderValues();
}

void PR_PreferencesDlg::SaveDisplayPage()
{
    int const textureSize = m_preferences->m_textureReductionSize;
    bool const smallTiles = m_preferences->m_conservativeTextureManagement;
    int const renderer = m_preferences->RendererType();
    m_preferences->SetRendererType(m_rendererIndexToType.emplace(m_rendererType->currentIndex(), 0).first->second);
    // The views keep drawing with the renderer they started with.
    if (renderer != m_preferences->RendererType())
        ShowInformation(nullptr, "IDS_PR_RESTART_NEEDED");
    m_preferences->m_textureReductionSize = kTextureUnit << m_texturesImagesSlider->value();
    m_preferences->m_polygonCacheMemory = kMemoryUnit << m_memoryUsageSlider->value();
    // Has to come before the comparison: it writes m_conservativeTextureManagement, one of the two
    // values compared. Textures are flushed only when one of them changed.
    Save({}, DisplayFlags());
    if (textureSize != m_preferences->m_textureReductionSize ||
        smallTiles != m_preferences->m_conservativeTextureManagement)
        VS_CanvasObjManager::Instance()->FlushAllTextures();
}

void PR_PreferencesDlg::OnFSAAClicked()
{
    static bool s_firstTime = true;
    if (!s_firstTime)
        return;
    s_firstTime = false;
    ShowInformation(nullptr, "IDS_PR_RESTART_NEEDED");
}

// Scene planning page.

void PR_PreferencesDlg::LoadScenePlanningPage()
{
    for (auto [edit, value] : SplineEdits()) {
        edit->setText(SplineText(m_preferences->*value));
        // Accepts plain decimals from -1 to 1, with digits after the dot practically unlimited.
        // Standard notation refuses "1e-1", and the C locale keeps the dot that SplineText writes.
        auto* validator = new QDoubleValidator(-1.0, 1.0, 1000, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
    // Comes before the units handler at the end: for units other than fields that handler checks
    // m_showUnitsCheckBox, and loading the flags afterwards could undo it.
    Load({}, ScenePlanningFlags());
    m_coordinateUnitsComboBox->clear();
    for (char const* key : {"IDS_PR_CENTIMETERS", "IDS_PR_INCHES", "IDS_PR_FIELDS"})
        m_coordinateUnitsComboBox->addItem(PRString(key));
    // Stored units 0 and 1 equal their rows and 3 is row 2; a value outside the map falls back to
    // centimetres.
    std::map<int, int> const unitToIndex{{0, 0}, {1, 1}, {kFieldsUnit, kFieldsIndex}};
    auto const index = unitToIndex.find(m_preferences->m_coordinateUnit);
    m_coordinateUnitsComboBox->setCurrentIndex(index != unitToIndex.end() ? index->second : 0);
    // setCurrentIndex does not emit activated, so the dependent check box is set up by a direct
    // call.
    OnCoordinateUnitsComboBoxActivated(m_coordinateUnitsComboBox->currentIndex());
}

// One table for loading, checking and saving the spline defaults, which keeps each edit tied to
// the same member in all three.
std::vector<std::pair<QLineEdit*, float PR_Preferences::*>> PR_PreferencesDlg::SplineEdits() const
{
    return {{m_defaultTensionEdit, &PR_Preferences::m_tension},
            {m_defaultContinuityEdit, &PR_Preferences::m_continuity},
            {m_defaultBiasEdit, &PR_Preferences::m_bias}};
}

void PR_PreferencesDlg::SaveScenePlanningPage()
{
    // A text that is no number would be read as 0; Accept has ruled that out before saving.
    for (auto [edit, value] : SplineEdits())
        m_preferences->*value = QLocale::c().toFloat(edit->text());
    int const index = m_coordinateUnitsComboBox->currentIndex();
    m_preferences->m_coordinateUnit = index == kFieldsIndex ? kFieldsUnit : index;
    Save({}, ScenePlanningFlags());
}

// The show-units choice is open only for fields; with other units the box is disabled and forced
// on, so a save then stores it as true.
void PR_PreferencesDlg::OnCoordinateUnitsComboBoxActivated(int index)
{
    bool const fields = index == kFieldsIndex;
    m_showUnitsCheckBox->setEnabled(fields);
    if (!fields)
        m_showUnitsCheckBox->setChecked(true);
}

bool PR_PreferencesDlg::ValidatePages()
{
    return ValidateScenePlanningPage();
}

bool PR_PreferencesDlg::ValidateScenePlanningPage()
{
    bool valid = true;
    for (auto [edit, value] : SplineEdits()) {
        if (!PR_IsAcceptable(edit)) {
            // A refused text is replaced with the stored preference, not with the last accepted
            // text. The loop goes on, so every bad edit is reset under a single message.
            edit->setText(SplineText(m_preferences->*value));
            valid = false;
        }
    }
    if (!valid) {
        // Brings the page back when the user has moved on. The tab change calls OnPageChanged,
        // which skips this page and so does not recurse.
        m_tabWidget->setCurrentWidget(m_scenePlanningPage);
        ShowInformation("IDS_PR_INVALID_INPUT", "IDS_PR_REMAIN_BETWEEN_MINUS_ONE_AND_ONE");
    }
    return valid;
}

void PR_PreferencesDlg::OnPageChanged(QWidget* newPage)
{
    // Runs on a change to any other page, whichever page was left. If a value is refused,
    // ValidateScenePlanningPage turns the tabs back.
    if (newPage != m_scenePlanningPage)
        ValidateScenePlanningPage();
}

// Shortcuts page.

void PR_PreferencesDlg::LoadShortcutsPage()
{
    // With the radio buttons hidden, the mode stays the one chosen here.
    m_globalRadio->setChecked(true);
    OnModeChanged(m_modeButtonGroup->checkedId());
}

void PR_PreferencesDlg::SaveShortcutsPage()
{
    m_accelerators->LoadFromKeySequenceMap(m_keySequences);
}

UI_Accelerators::Mode PR_PreferencesDlg::CurrentMode() const
{
    int const id = m_modeButtonGroup->checkedId();
    // checkedId is -1 when no button is checked, and Global stands in.
    return id < 0 ? UI_Accelerators::Global : UI_Accelerators::Mode(id);
}

QListWidgetItem* PR_PreferencesDlg::SelectedItem() const
{
    return m_commandListBox->currentItem();
}

void PR_PreferencesDlg::OnModeChanged(int i_buttonId)
{
    std::set<QString> categories;
    m_accelerators->GetCategories(UI_Accelerators::Mode(i_buttonId < 0 ? 0 : i_buttonId), categories);
    m_categoryComboBox->clear();
    for (QString const& category : categories)
        m_categoryComboBox->addItem(category);
    if (m_categoryComboBox->count() > 0)
        m_categoryComboBox->setCurrentIndex(0);
    // Filling the box by code sends no textActivated. With no categories the text is empty, and
    // the call still clears the old commands.
    OnCategoryChanged(m_categoryComboBox->currentText());
}

void PR_PreferencesDlg::OnCategoryChanged(QString const& i_newText)
{
    std::set<QString> ids;
    m_accelerators->GetActionIds(CurrentMode(), i_newText, ids);
    // Clearing and refilling would send currentItemChanged for rows in between; with the list
    // silenced, OnCommandChanged runs once at the end with the final selection.
    QSignalBlocker const blocker(m_commandListBox);
    m_commandListBox->clear();
    for (QString const& id : ids) {
        // An id without an action is left out. The item adds itself to the list, which then owns
        // and deletes it.
        if (GUT_Action* action = m_accelerators->GetAction(id))
            new PR_CommandListItem(m_commandListBox, id, DisplayText(action));
    }
    m_commandListBox->sortItems(Qt::AscendingOrder);
    if (m_commandListBox->count() > 0)
        m_commandListBox->setCurrentRow(0);
    OnCommandChanged(SelectedItem());
}

void PR_PreferencesDlg::OnCommandChanged(QListWidgetItem* i_listItem)
{
    auto* item = dynamic_cast<PR_CommandListItem*>(i_listItem);
    if (item) {
        // emplace returns the entry already there, or adds an empty global one, so every command
        // shown has an entry in the map.
        auto const entry = m_keySequences.emplace(item->GetId(), std::pair{QKeySequence(), UI_Accelerators::Global});
        m_newShortcutButton->SetKeySequence(entry.first->second.first);
        QString description;
        m_accelerators->GetActionDescription(item->GetId(), description);
        m_descriptionLabel->setText(description);
    } else {
        m_newShortcutButton->SetKeySequence(QKeySequence());
        m_descriptionLabel->setText(QString());
    }
    m_currentKeyLabel->setText(m_newShortcutButton->text());
    m_currentlyAssignedToTextEdit->clear();
}

QString PR_PreferencesDlg::ConflictingCommand(QString const& selectedId, QKeySequence const& keys) const
{
    // Global conflicts with every mode, which makes it the strictest start value.
    UI_Accelerators::Mode selectedMode = UI_Accelerators::Global;
    m_accelerators->GetActionMode(selectedId, selectedMode);
    for (auto const& [id, entry] : m_keySequences) {
        // The command's own entry is passed over, so choosing its present keys again is no
        // conflict. The first match in the map's order is answered, even if there are more.
        if (id != selectedId && entry.first == keys && ModesConflict(entry.second, selectedMode))
            return id;
    }
    return QString();
}

// Keys take one of three ways: prohibited ones are refused with a notice, ones held by a
// conflicting command are refused with that command's description, and free ones are stored. A
// refusal leaves the map unchanged, so the command keeps its old shortcut.
void PR_PreferencesDlg::OnShortcutChanged()
{
    auto* item = dynamic_cast<PR_CommandListItem*>(SelectedItem());
    if (!item)
        return;
    QKeySequence const keys = m_newShortcutButton->KeySequence();
    if (UI_Accelerators::IsProhibited(keys)) {
        m_currentlyAssignedToTextEdit->setPlainText(PRString("IDS_PROHIBITED_KEY_ASSIGNEMENT"));
        return;
    }
    QString const conflicting = ConflictingCommand(item->GetId(), keys);
    if (conflicting.isEmpty()) {
        // Only the keys change; the entry's mode, which ConflictingCommand reads, is kept.
        m_keySequences[item->GetId()].first = keys;
        OnCommandChanged(item);
        return;
    }
    QString description;
    m_accelerators->GetActionDescription(conflicting, description);
    // Without a description the command is named by its menu text, provided its action is known.
    if (description.isEmpty()) {
        if (GUT_Action* action = m_accelerators->GetAction(conflicting))
            description = DisplayText(action);
    }
    m_currentlyAssignedToTextEdit->setPlainText(description);
}

void PR_PreferencesDlg::OnRemoveButtonClicked()
{
    auto* item = dynamic_cast<PR_CommandListItem*>(SelectedItem());
    // Unassigns by storing an empty sequence instead of erasing the entry, which would lose its
    // mode.
    if (item)
        m_keySequences[item->GetId()].first = QKeySequence();
    OnCommandChanged(item);
}

void PR_PreferencesDlg::OnResetAllButtonClicked()
{
    // Works on the dialog's map; the list keeps its rows, so only the fields of the selected
    // command need a refresh.
    m_accelerators->LoadFromDefaults(m_keySequences);
    OnCommandChanged(SelectedItem());
}
