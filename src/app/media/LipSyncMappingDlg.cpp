/*
 * Fills a dialog loaded from a form with the sound's name, the level names and eight mouth
 * letters, then writes the answers back through references when it is accepted. The constructor
 * must find the widgets before anything else touches them. Drawing suggestions are optional: once
 * offered, one string list serves the completers of all eight fields and is refilled whenever
 * another level is chosen.
 */
#include "app/media/LipSyncMappingDlg.h"

#include "uikit/resources/RM_GetResource.h"
#include "uikit/settings/PR_DialogWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QStringListModel>

namespace LipSyncMappingDlgFile {

// The position of a letter here is the index into both mouth arrays. Lowered, the letter forms the
// widget names: index 2 is C, which finds m_cPixmapLabel and m_cEdit.
constexpr char kMouths[] = "ABCDEFGX";

} // namespace LipSyncMappingDlgFile

// The names and both results are kept as references, so the caller's objects must outlive the
// dialog.
LipSyncMappingDlg::LipSyncMappingDlg(UT_String const& soundName, std::vector<UT_String> const& levelNames,
                                     unsigned long& levelIndex, std::vector<UT_String>& mouthNames, QWidget* parent)
    : UI_DialogController(parent, "LipSync Mapping"), m_soundName(soundName), m_levelNames(levelNames),
      m_mouthNames(mouthNames), m_levelIndex(levelIndex)
{
    LoadDialog("forms/LS_MappingDlg.ui", parent, true);
    m_soundPixmapLabel = PR_FindWidget<QLabel>(Dialog(), "m_soundPixmapLabel");
    m_soundEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_soundEdit");
    m_destinationPixmapLabel = PR_FindWidget<QLabel>(Dialog(), "m_destinationPixmapLabel");
    m_destinationComboBox = PR_FindWidget<QComboBox>(Dialog(), "m_destinationComboBox");
    for (std::size_t i = 0; i < m_mouthEdits.size(); ++i) {
        QChar const letter = QChar(LipSyncMappingDlgFile::kMouths[i]).toLower();
        m_mouthPixmapLabels[i] = Dialog()->findChild<QLabel*>(QStringLiteral("m_%1PixmapLabel").arg(letter));
        m_mouthEdits[i] = Dialog()->findChild<QLineEdit*>(QStringLiteral("m_%1Edit").arg(letter));
    }
    ShowPictures();
    m_soundEdit->setText(m_soundName.ToQString());
    m_destinationComboBox->clear();
    for (UT_String const& name : m_levelNames)
        m_destinationComboBox->addItem(name.ToQString());
    m_destinationComboBox->setCurrentIndex(0);
    for (std::size_t i = 0; i < m_mouthEdits.size(); ++i)
        m_mouthEdits[i]->setText(QString(QChar(LipSyncMappingDlgFile::kMouths[i])));
    InstallOKCancelButtons(u"m_OKCancelButtons");
}

void LipSyncMappingDlg::ShowPictures()
{
    unsigned int const colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    m_soundPixmapLabel->setPixmap(
        QPixmap::fromImage(RM_LoadFadeWhiteImage(u"icons/element/sound_element.png", RM_FadeNormal, colour)));
    m_destinationPixmapLabel->setPixmap(
        QPixmap::fromImage(RM_LoadFadeWhiteImage(u"icons/element/vector_element.png", RM_FadeNormal, colour)));
    for (std::size_t i = 0; i < m_mouthPixmapLabels.size(); ++i) {
        QString const name =
            QStringLiteral("icons/LipSyncLib/Mouth%1_small.png").arg(LipSyncMappingDlgFile::kMouths[i]);
        m_mouthPixmapLabels[i]->setPixmap(QPixmap::fromImage(RM_LoadImage(UT_String(name))));
    }
}

void LipSyncMappingDlg::OfferDrawings(std::vector<std::vector<UT_String>> const& drawingNames)
{
    m_drawingNames = drawingNames;
    // The model, completers and connection are made once; a later call only swaps the names, so no
    // second connection piles up.
    if (!m_offered) {
        m_offered = new QStringListModel(Dialog());
        for (QLineEdit* edit : m_mouthEdits) {
            auto* completer = new QCompleter(m_offered, edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            edit->setCompleter(completer);
        }
        connect(m_destinationComboBox, &QComboBox::currentIndexChanged, this,
                [this](int index) { OfferDrawingsOf(index); });
    }
    // The combo box signals only a change of index, so the level already chosen is loaded here.
    OfferDrawingsOf(m_destinationComboBox->currentIndex());
}

void LipSyncMappingDlg::OfferDrawingsOf(int levelIndex)
{
    QStringList names;
    // An empty combo box gives index -1, and there may be fewer drawing lists than levels; either
    // case clears the suggestions.
    if (levelIndex >= 0 && std::size_t(levelIndex) < m_drawingNames.size()) {
        for (UT_String const& name : m_drawingNames[std::size_t(levelIndex)])
            names.push_back(name.ToQString());
    }
    m_offered->setStringList(names);
}

void LipSyncMappingDlg::Accept()
{
    InsureFocusLoss();
    // With no level to choose the index is -1; it is raised to 0 because the cast would turn it
    // into a huge unsigned number.
    m_levelIndex = static_cast<unsigned long>(std::max(m_destinationComboBox->currentIndex(), 0));
    // Emptied first, so that the result holds exactly eight names whatever the caller passed in.
    m_mouthNames.clear();
    for (QLineEdit const* edit : m_mouthEdits)
        m_mouthNames.emplace_back(edit->text());
    UI_DialogController::Accept();
}
