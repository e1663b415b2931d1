#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QWidget;

// Asks which drawing level receives the detected mouths and which drawing name stands for each mouth class. It only
// collects the answers: on OK the chosen level's index and the eight names (element k for mouth code k + 1, as
// typed, empty ones kept); on Cancel the caller's values stay as they were. Every field starts with its own letter,
// so that by default each mouth maps to the drawing named like its class.
class LipSyncMappingDlg : public UI_DialogController
{
    Q_OBJECT

public:
    LipSyncMappingDlg(UT_String const& soundName, std::vector<UT_String> const& levelNames, unsigned long& levelIndex,
                      std::vector<UT_String>& mouthNames, QWidget* parent);

    // Offers each level's drawings (by level, as the sheet names them) to the mouth fields as they are typed, those of
    // the level chosen.
    void OfferDrawings(std::vector<std::vector<UT_String>> const& drawingNames);

public slots:
    void Accept() override;

private:
    void ShowPictures();
    void OfferDrawingsOf(int levelIndex);

    UT_String const& m_soundName;
    std::vector<UT_String> const& m_levelNames;
    std::vector<UT_String>& m_mouthNames;
    unsigned long& m_levelIndex;

    QLabel* m_soundPixmapLabel = nullptr;
    QLineEdit* m_soundEdit = nullptr;
    QLabel* m_destinationPixmapLabel = nullptr;
    QComboBox* m_destinationComboBox = nullptr;
    // A to G, then X.
    std::array<QLabel*, 8> m_mouthPixmapLabels{};
    std::array<QLineEdit*, 8> m_mouthEdits{};
    std::vector<std::vector<UT_String>> m_drawingNames;
    QStringListModel* m_offered = nullptr;
};
