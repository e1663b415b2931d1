// Lip-sync as a user meets it: twenty seconds of speech are imported into a new sound column of the exposure sheet;
// the cell menu's "Show Lip-Sync" detects the mouths under a progress window, and the column's cells then show mouth
// letters instead of the waveform. "Map Lip-Sync to Drawings..." opens the mapping dialog, whose answer (the first
// drawing level, each mouth named by its letter) exposes drawings in that level once the user agrees to making them;
// mapped again with the names the sheet shows, it exposes the same drawings and makes none.
// After saving and opening the project the sound column shows the same letters. Once the sound is lengthened in the
// sound level editor, "Recompute Lip-Sync" cancelled under its progress window leaves the mouths as they were and
// nothing to undo. Speech with a second of digital silence before and after it rests through both seconds.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "SoundLevelEditorSupport.h"

#include "app/shell/QDSDocument.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace lip_sync_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

// Rows the sheet shows at the top without scrolling.
constexpr int kRows = 24;

// The mouth letters the project's sound level holds for its first rows ('-' for none).
std::string Letters(JourneyApp& app, int rows = kRows)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        auto* sound = dynamic_cast<AS_SoundLevel*>(scene->GetLevelListElem(i).GetLevel());
        if (!sound)
            continue;
        std::string letters;
        for (int row = 0; row < rows; ++row) {
            int const code = sound->GetLipSyncInfo(row);
            letters += code >= 1 && code <= 8 ? "ABCDEFGX"[code - 1] : '-';
        }
        return letters;
    }
    return {};
}

// The number of drawings of every drawing element of the scene.
std::size_t DrawingCount(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    std::size_t count = 0;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(i).GetLevel()))
            count += std::size_t(std::distance(level->BeginDrawing(), level->EndDrawing()));
    }
    return count;
}

// The ink of each of the column's first rows: its dark pixels right of the column's colour mark, the sheet brought
// to the front and scrolled to the top first. Row 0 holds the selection and is left blank.
std::vector<QImage> Ink(JourneyApp& app, QTableView* grid, int column)
{
    app.Activate(grid);
    grid->scrollToTop();
    JourneyApp::Wait(200);
    QImage const shot = app.Shot(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    std::vector<QImage> rows;
    EXPECT_LE(CellRect(grid, kRows - 1, column).bottom(), grid->viewport()->height()) << "the rows are out of sight";
    for (int row = 0; row < kRows; ++row) {
        QImage const cell = shot.copy(CellRect(grid, row, column).translated(offset).adjusted(8, 1, -1, -1));
        QImage ink(cell.size(), QImage::Format_Mono);
        ink.fill(0);
        for (int y = 0; row > 0 && y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                ink.setPixel(x, y, QColor(cell.pixel(x, y)).lightness() < 100 ? 1 : 0);
        rows.push_back(ink);
    }
    return rows;
}

int InkWidth(QImage const& ink)
{
    int left = ink.width(), right = -1;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.pixelIndex(x, y) == 1) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// Whether two rows show the same ink: text drawn over the sheet's alternating row colours differs in a few edge
// pixels at most, different texts in many.
bool Alike(QImage const& a, QImage const& b)
{
    if (a.size() != b.size())
        return false;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    return differ <= 6;
}

// Whether the sound column's rows look as the letters read: rows of one letter alike, of different letters apart.
bool ShowLetters(std::vector<QImage> const& rows, std::string const& letters, std::string& why)
{
    for (std::size_t a = 1; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if ((letters[a] == letters[b]) != Alike(rows[a], rows[b])) {
                why = "rows " + std::to_string(a + 1) + " and " + std::to_string(b + 1);
                return false;
            }
        }
    }
    return true;
}

// Whether the drawing column exposes a drawing's name where the mouth changes and holds it (a narrow bar) where it
// does not, the same name for the same mouth.
bool ShowMapping(std::vector<QImage> const& rows, std::string const& letters, std::string& why)
{
    std::map<char, QImage> names;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        int const width = InkWidth(rows[row]);
        bool const changes = letters[row] != letters[row - 1];
        why = "row " + std::to_string(row + 1) + " shows ink " + std::to_string(width) + " pixels wide";
        if (changes ? width < 20 : width > 6)
            return false;
        if (changes && !Alike(names.emplace(letters[row], rows[row]).first->second, rows[row]))
            return false;
    }
    return true;
}

// The project's frames a second: the rows of a second of sound.
int FrameRate(JourneyApp& app)
{
    return app.Application().GetWorkingDoc()->GetAnimationSet()->GetFrameRate();
}

// The mouth heard in each row of a labelled recording at `fps` rows a second: the majority of the 10 ms labels (frame t
// centred 12.5 ms into it) that fall in the row.
std::string HeardLetters(QString const& labelsPath, int rows, int fps)
{
    QFile file(labelsPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::string const labels = file.readAll().replace('\n', "").toStdString();
    std::string heard;
    for (int row = 0; row < rows; ++row) {
        std::map<char, int> votes;
        for (std::size_t t = 0; t < labels.size(); ++t) {
            double const centre = double(t) * 0.010 + 0.0125;
            if (centre >= double(row) / fps && centre < double(row + 1) / fps)
                ++votes[labels[t]];
        }
        auto const most = std::max_element(votes.begin(), votes.end(),
                                           [](auto const& a, auto const& b) { return a.second < b.second; });
        heard += most == votes.end() ? 'X' : most->first;
    }
    return heard;
}

// Whether some row shows `mouth` within a row of where the recording has it.
bool FoundWhereHeard(std::string const& shown, std::string const& heard, char mouth)
{
    for (std::size_t row = 0; row < shown.size() && row < heard.size(); ++row) {
        if (shown[row] != mouth)
            continue;
        for (std::size_t near = row == 0 ? 0 : row - 1; near <= row + 1 && near < heard.size(); ++near)
            if (heard[near] == mouth)
                return true;
    }
    return false;
}

// Twenty seconds of speech imported into a new sound column of the sheet of a new project; the column, or -1.
int StartWithSpeech(JourneyApp& app, QTableView*& grid)
{
    PL_FileSpec const wav = app.HomeFile("speech.wav");
    if (!QFile::copy(QStringLiteral(QD_TEST_DATA_DIR "/lipsync/en029-m7.wav"),
                     QString::fromStdString(wav.GetUTF8Path())))
        return -1;
    app.Start();
    grid = exposure_sheet_support::ShowSheet(app);
    return grid ? exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav) : -1;
}

// "Show Lip-Sync" from the cell menu, the mouths detected; false after reporting what went wrong.
bool ShowLipSync(JourneyApp& app, QTableView* grid, int column)
{
    if (!ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Show Lip-Sync"))) {
        ADD_FAILURE() << "no Show Lip-Sync item";
        return false;
    }
    if (!JourneyApp::Settle([&] { return Letters(app).find('-') == std::string::npos; })) {
        ADD_FAILURE() << "no mouths were detected: " << Letters(app);
        return false;
    }
    return true;
}

} // namespace lip_sync_journey

// A voice of another synthesiser than the one the mouth models learnt most from, used in no training: "Peter bought
// five bamboo fans..." shows closed lips (A) on its p, b and m and lip on teeth (G) on its f and v once the sheet's
// "Show Lip-Sync" has detected the mouths.
TEST_F(Journey, LipSyncOfAnUnseenVoiceShowsClosedLipsAndLipOnTeethWhereTheyAreHeard)
{
    using namespace lip_sync_journey;
    PL_FileSpec const wav = app.HomeFile("ked.wav");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QD_TEST_DATA_DIR "/lipsync/ked.wav"), QString::fromStdString(wav.GetUTF8Path())));
    app.Start();
    int const rows = 8 * FrameRate(app); // the first eight seconds: "Peter bought five bamboo fans ... Fiona feeds"
    std::string const heard =
        HeardLetters(QStringLiteral(QD_TEST_DATA_DIR "/lipsync/ked.labels"), rows, FrameRate(app));
    ASSERT_NE(heard.find('A'), std::string::npos);
    ASSERT_NE(heard.find('G'), std::string::npos);
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Show Lip-Sync"))) << "no Show Lip-Sync item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return Letters(app, rows).find('-') == std::string::npos; }))
        << "no mouths were detected: " << Letters(app, rows);
    EXPECT_FALSE(app.ProgressWindows().empty()) << "detection showed no progress window";
    std::string const shown = Letters(app, rows);
    EXPECT_TRUE(FoundWhereHeard(shown, heard, 'A')) << "no closed lips where p, b or m is heard:\n"
                                                    << shown << "\n"
                                                    << heard;
    EXPECT_TRUE(FoundWhereHeard(shown, heard, 'G')) << "no lip on teeth where f or v is heard:\n"
                                                    << shown << "\n"
                                                    << heard;
}

namespace lip_sync_journey {

// Four seconds of the unseen Festival voice with a second of digital silence (every sample 0) before and after it,
// 8 kHz mono, written into `wav`.
bool WriteSpeechInSilence(PL_FileSpec const& wav)
{
    QFile recording(QStringLiteral(QD_TEST_DATA_DIR "/lipsync/ked.wav"));
    if (!recording.open(QIODevice::ReadOnly))
        return false;
    // From half a second in, past the recording's own quiet start; the recording has a 44-byte header.
    QByteArray const speech = recording.readAll().mid(44 + 2 * 4000, 2 * 4 * 8000);
    QByteArray samples(2 * 8000, '\0');
    samples += speech + QByteArray(2 * 8000, '\0');
    MMX_SoundWriter writer(false, wav, 8000, 16, 1);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.constData()),
                      static_cast<unsigned long>(samples.size() / 2));
    return speech.size() == 2 * 4 * 8000 && writer.Close();
}

} // namespace lip_sync_journey

// A sound that starts and ends with a second of digital silence: once the sheet's "Show Lip-Sync" has detected the
// mouths, every row of both silent seconds rests (X), but for the one beside the speech, and the sheet shows the same
// letter on each row of the first second, no longer the waveform.
TEST_F(Journey, LipSyncRestsThroughTheSilenceBeforeAndAfterSpeech)
{
    using namespace lip_sync_journey;
    PL_FileSpec const wav = app.HomeFile("padded.wav");
    ASSERT_TRUE(WriteSpeechInSilence(wav));
    app.Start();
    int const second = FrameRate(app);
    int const rows = 6 * second;
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);
    std::vector<QImage> const waveform = Ink(app, grid, column);

    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Show Lip-Sync"))) << "no Show Lip-Sync item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return Letters(app, rows).find('-') == std::string::npos; }))
        << "no mouths were detected: " << Letters(app, rows);
    std::string const letters = Letters(app, rows);
    std::string const rests(std::size_t(second - 1), 'X');
    EXPECT_EQ(letters.substr(0, rests.size()), rests) << "the first second does not rest:\n" << letters;
    EXPECT_EQ(letters.substr(rows - rests.size()), rests) << "the last second does not rest:\n" << letters;
    std::string const speech = letters.substr(std::size_t(second), std::size_t(4 * second));
    EXPECT_NE(speech.find_first_not_of('X'), std::string::npos) << "no mouth in the speech:\n" << letters;
    std::vector<QImage> const shown = Ink(app, grid, column);
    EXPECT_NE(shown, waveform) << "the cells still show the waveform";
    std::string why;
    EXPECT_TRUE(ShowLetters(shown, letters.substr(0, kRows), why))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("silence")), "the cells do not show ")
        << letters.substr(0, kRows) << ": " << why;
}

TEST_F(Journey, LipSyncDetectedUnderAProgressWindowIsMappedToDrawingsAndKeptThroughSaving)
{
    using namespace lip_sync_journey;
    QTableView* grid = nullptr;
    int const column = StartWithSpeech(app, grid);
    ASSERT_GE(column, 0);
    int const drawing = column == 0 ? 1 : 0;
    std::vector<QImage> const waveform = Ink(app, grid, column);

    ASSERT_TRUE(ShowLipSync(app, grid, column));
    EXPECT_EQ(app.ProgressWindows().size(), 1) << "detection showed no progress window";
    std::string const letters = Letters(app);
    EXPECT_EQ(letters.front(), 'X') << "the recording starts quiet";
    EXPECT_GE(std::set<char>(letters.begin(), letters.end()).size(), 4u) << letters;
    std::vector<QImage> const detected = Ink(app, grid, column);
    EXPECT_NE(detected, waveform) << "the cells still show the waveform";
    std::string why;
    EXPECT_TRUE(ShowLetters(detected, letters, why))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("detected")), "the cells do not show ") << letters << ": "
        << why;

    // The dialog's answer as it opens: the first drawing level, each mouth the drawing named by its letter; the new
    // element has no such drawings, and the question whether to make them is answered Yes.
    app.AnswerDialog([](QWidget* dialog) { ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK"))); });
    app.AnswerMessage(QStringLiteral("Yes"));
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Map Lip-Sync to Drawings")))
        << "no Map Lip-Sync to Drawings item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the mapping dialog did not open";
    std::vector<QImage> mapped;
    EXPECT_TRUE(JourneyApp::Settle(
        [&] {
            mapped = Ink(app, grid, drawing);
            return ShowMapping(mapped, letters, why);
        },
        5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("mapped")), "the drawings do not follow ") << letters
        << ": " << why;

    // Mapped again with each mouth typed as the sheet names its drawing ("<element>-A"): the same drawings are
    // exposed, and nothing asks to make new ones.
    std::size_t const drawings = DrawingCount(app);
    QStringList const asked = app.Messages();
    app.AnswerDialog([&](QWidget* dialog) {
        auto* level = dialog->findChild<QComboBox*>("m_destinationComboBox");
        for (char const mouth : std::string("ABCDEFGX")) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("m_%1Edit").arg(QChar(mouth).toLower()));
            ASSERT_NE(edit, nullptr);
            edit->setText(level->currentText() + QStringLiteral("-") + QChar(mouth));
        }
        ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Map Lip-Sync to Drawings")));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the mapping dialog did not open";
    EXPECT_TRUE(JourneyApp::Settle([&] { return ShowMapping(Ink(app, grid, drawing), letters, why); }, 5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("remapped")), "the drawings do not follow ") << letters
        << ": " << why;
    EXPECT_EQ(DrawingCount(app), drawings) << "drawings were made of the names the sheet shows";
    EXPECT_EQ(app.Messages(), asked);

    app.AnswerFileDialog(app.HomeFile("Speech"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Speech.qdpd").GetUTF8Path()});
    grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Letters(app), letters) << "the reopened project lost the mouths";
    EXPECT_TRUE(JourneyApp::Settle(
        [&] { return Ink(app, grid, column) == detected && Ink(app, grid, drawing) == mapped; }, 5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("reopened")), "the reopened sheet shows other cells");
}

namespace lip_sync_journey {

// Presses Cancel on the next progress window as soon as it shows; `pressed` tells when it was.
std::unique_ptr<QTimer> CancelNextProgress(bool& pressed)
{
    pressed = false;
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [&pressed] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(window);
            if (progress && progress->isVisible() && !pressed)
                pressed = JourneyApp::PressButton(progress, QStringLiteral("Cancel"));
        }
    });
    poll->start(20);
    return poll;
}

// The frames the first sound cell of the project's sound level plays over; 0 without one.
int ClipFrames(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        auto* sound = dynamic_cast<AS_SoundLevel*>(scene->GetLevelListElem(i).GetLevel());
        if (AS_DopeSheetSoundCell const* cell = sound ? sound->GetSoundCellAt(0) : nullptr)
            return int(cell->GetStopFrame() - cell->GetStartFrame());
    }
    return 0;
}

} // namespace lip_sync_journey

// A fresh detection matches its sound, so "Recompute Lip-Sync" is not offered. Once the sound is made twice as long
// in the sound level editor (Loops 2, the offer to recompute declined) the mouths cover only its first pass and the
// command is offered; cancelled under its progress window, it leaves every mouth as it was and no step to undo: the
// Undo that follows takes back the editor's change, and the next one the detection.
TEST_F(Journey, CancellingRecomputeLipSyncLeavesTheMouthsAndNothingToUndo)
{
    using namespace lip_sync_journey;
    QTableView* grid = nullptr;
    int const column = StartWithSpeech(app, grid);
    ASSERT_GE(column, 0);
    std::vector<QImage> const waveform = Ink(app, grid, column);
    ASSERT_TRUE(ShowLipSync(app, grid, column));
    std::string const letters = Letters(app);
    std::vector<QImage> const detected = Ink(app, grid, column);
    ASSERT_NE(detected, waveform) << "the cells still show the waveform";
    EXPECT_FALSE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Recompute Lip-Sync")))
        << "Recompute Lip-Sync is offered for mouths just detected from the whole sound";
    int const once = ClipFrames(app);

    app.AnswerDialog([&](QWidget* dialog) {
        ASSERT_NE(sound_level_editor_support::SelectFirstClip(dialog), nullptr);
        app.Type(dialog->findChild<QLineEdit*>(QStringLiteral("loopCountEdit")), QStringLiteral("2"));
        ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    app.AnswerMessage(QStringLiteral("No"));
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }))
        << "the editor or its offer to recompute the lip-sync did not show";
    ASSERT_EQ(ClipFrames(app), 2 * once) << "the sound does not play twice";
    EXPECT_EQ(Letters(app), letters) << "declining to recompute changed the mouths";
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    QString const edited = app.Action("undo")->text();

    bool cancelled = false;
    std::unique_ptr<QTimer> const cancel = CancelNextProgress(cancelled);
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Recompute Lip-Sync")))
        << "no Recompute Lip-Sync item for mouths that cover half the sound";
    ASSERT_TRUE(JourneyApp::Settle([&] { return cancelled; }))
        << "the recomputation showed no progress window to cancel: " << app.ProgressWindows().size()
        << " progress windows, cancel pressed: " << cancelled;
    JourneyApp::Settle([] { return !QApplication::activeModalWidget(); });
    EXPECT_EQ(Letters(app), letters) << "the cancelled recomputation changed the mouths";
    EXPECT_TRUE(JourneyApp::Settle([&] { return Ink(app, grid, column) == detected; }, 5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("cancelled")), "the cells show other mouths");
    EXPECT_TRUE(app.MenuItemEnabled("undo"));
    EXPECT_EQ(app.Action("undo")->text(), edited) << "the cancelled recomputation left a step to undo";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ClipFrames(app) == once; }, 5000))
        << ClipFrames(app) << " frames: Undo did not take back the editor's change";
    EXPECT_EQ(Letters(app), letters);
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Ink(app, grid, column) == waveform; }, 5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("undone")), "Undo did not take back the detection");
}

// "Show Lip-Sync" cancelled under its progress window leaves the column as it was, its waveform and no mouths, and
// no step to undo: mouths shown before they were detected would all read X.
TEST_F(Journey, CancellingAFirstLipSyncDetectionLeavesTheCellsAndNothingToUndo)
{
    using namespace lip_sync_journey;
    QTableView* grid = nullptr;
    int const column = StartWithSpeech(app, grid);
    ASSERT_GE(column, 0);
    std::vector<QImage> const waveform = Ink(app, grid, column);
    std::string const letters = Letters(app);
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    QString const imported = app.Action("undo")->text();

    bool cancelled = false;
    std::unique_ptr<QTimer> const cancel = CancelNextProgress(cancelled);
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Show Lip-Sync"))) << "no Show Lip-Sync item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return cancelled; })) << "the detection showed no progress window to cancel";
    JourneyApp::Settle([] { return !QApplication::activeModalWidget(); });
    EXPECT_EQ(Letters(app), letters) << "the cancelled detection left mouths";
    EXPECT_TRUE(JourneyApp::Settle([&] { return Ink(app, grid, column) == waveform; }, 5000))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("cancelled")), "the cells no longer show the waveform");
    EXPECT_EQ(app.Action("undo")->text(), imported) << "the cancelled detection left a step to undo";
}

namespace lip_sync_journey {

// Presses the key on the widget the number of times.
void PressKeyTimes(JourneyApp& app, QWidget* widget, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        app.PressKeyIn(widget, key);
}

} // namespace lip_sync_journey

// The sound trimmed to its middle, made quieter and looped twice in the sound level editor (the offer to recompute
// declined): "Recompute Lip-Sync" detects the mouths of the sound as it now plays, under its progress window, and
// the trimmed speech shows other mouths than X.
TEST_F(Journey, RecomputingLipSyncAfterTrimmingAndLoopingTheSoundDetectsTheEditedSpeech)
{
    using namespace lip_sync_journey;
    QTableView* grid = nullptr;
    int const column = StartWithSpeech(app, grid);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(ShowLipSync(app, grid, column));

    app.AnswerDialog([&](QWidget* dialog) {
        ASSERT_NE(sound_level_editor_support::SelectFirstClip(dialog), nullptr);
        app.Type(dialog->findChild<QLineEdit*>(QStringLiteral("startTimeEdit")), QStringLiteral("5.0"));
        app.Type(dialog->findChild<QLineEdit*>(QStringLiteral("stopTimeEdit")), QStringLiteral("14.5"));
        auto* volume = dialog->findChild<QSlider*>(QStringLiteral("soundVolume"));
        ASSERT_NE(volume, nullptr);
        PressKeyTimes(app, volume, Qt::Key_Left, 25);
        EXPECT_EQ(volume->value(), -25) << "the volume is not 50 %";
        app.Type(dialog->findChild<QLineEdit*>(QStringLiteral("loopCountEdit")), QStringLiteral("2"));
        ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    app.AnswerMessage(QStringLiteral("No"));
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }))
        << "the editor or its offer to recompute the lip-sync did not show";
    std::size_t const progressWindows = app.ProgressWindows().size();

    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Recompute Lip-Sync")))
        << "no Recompute Lip-Sync item after the sound was edited";
    int const rows = int(2 * 9.5 * FrameRate(app));
    std::string recomputed;
    EXPECT_TRUE(JourneyApp::Settle([&] {
        recomputed = Letters(app, rows);
        return recomputed.find_first_not_of("X-") != std::string::npos;
    })) << "the edited speech shows no mouth but X: "
        << recomputed;
    EXPECT_EQ(recomputed.find('-'), std::string::npos) << "frames of the looped sound have no mouth: " << recomputed;
    EXPECT_GT(app.ProgressWindows().size(), progressWindows) << "the recomputation showed no progress window";
    // Each pass of the loop says the same words.
    std::string const second = recomputed.substr(recomputed.size() / 2);
    EXPECT_NE(second.find_first_not_of('X'), std::string::npos) << "the second pass shows only X: " << recomputed;
}
