/*
 * Runs the shell's play, preview, export, import and settings commands by their action ids and
 * checks what reaches the movie and export services, the user's messages and the undo list. Fake
 * services take the place of the real ones: a test installs them through scoped hook overrides,
 * sets their public fields, runs a command and then reads what they recorded. The export fake
 * writes a real file, so a test can tell whether the movie was there at playback and gone
 * afterwards. The fakes belong to the fixture and so outlive the overrides that point to them,
 * which are locals of the test bodies.
 */
#include "ShellTestSupport.h"

#include "app/shell/QDS_ExportServices.h"
#include "app/shell/QDS_MovieServices.h"
#include "app/shell/QDS_PanelCreators.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_TempFolder.h"
#include "foundation/messages/UT_Progress.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/support/ModalScript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// One export: what it was asked, and how it answers.
struct ExportScript
{
    // Answered by PrepareExport. False stands for a user who declines: the shell then shows
    // neither a movie nor a message.
    bool prepare = true;
    bool exported = true;
    // Empty means no throw. Otherwise DoExport throws this text after it has written the file, so
    // there is a movie on disk for the shell to remove.
    std::string throwOnExport;
    // False while exported is true gives an export that reports success without having made a
    // movie.
    bool writeFile = true;
    // Runs inside DoExport, while the shell still counts as busy, so a test can try another
    // command in the middle of an export.
    std::function<void()> duringExport;
};

// What one exporter was handed. An entry is added when the exporter is created, so the number of
// records also tells how many exports a command began, including those that were declined.
struct ExportRecord
{
    QDS_ExportServices::Format format{};
    PL_FileSpec file;
    unsigned long fileType = 0;
    bool scenePlanning = false;
    bool fullAnimation = false;
    // Read from within DoExport, so it stays false for an export that ended at PrepareExport.
    bool busyDuringExport = false;
    bool hadView = false;
    int settings = -1;
};

// Writes to the last record in the list, the one its own constructor added. That holds while one
// exporter is in use at a time; a second one created in between would become the target of both.
class FakeExporter : public QDS_MovieExporter
{
public:
    FakeExporter(QDS_ExportServices::Format format, ExportScript const& script, std::vector<ExportRecord>& records)
        : m_script(script), m_records(records)
    {
        m_records.push_back({});
        m_records.back().format = format;
    }

    // Copies the facts out of the frame iterator while the call lasts instead of keeping a
    // reference to it. They are recorded before the answer is given, so a declined export still
    // leaves its file name for the test to look up on disk.
    bool PrepareExport(unsigned long fileType, PL_FileSpec const& file, AS_SceneExportIterator const& frames,
                       VL_DrawingView* view, int settings, QWidget*) override
    {
        ExportRecord& record = m_records.back();
        record.settings = settings;
        record.file = file;
        record.fileType = fileType;
        record.scenePlanning = frames.InScenePlanning();
        record.fullAnimation = frames.ExportFullAnimation();
        record.hadView = view != nullptr;
        return m_script.prepare;
    }

    // The order of the steps matters to the failure cases: the file comes first, then the
    // callback, then the throw. With "disk full", for example, the movie already exists when the
    // exception leaves, and the shell has to clean it up.
    bool DoExport(UT_Progress*, UT_String* report) override
    {
        ExportRecord& record = m_records.back();
        record.busyDuringExport = QDSApplication::Instance()->IsExportBusy();
        // The QFile lives in this block, so it is flushed and closed before the callback or the
        // throw is reached.
        if (m_script.writeFile) {
            QFile movie(record.file.GetFilePath().ToQString());
            EXPECT_TRUE(movie.open(QIODevice::WriteOnly));
            movie.write("movie");
        }
        if (m_script.duringExport)
            m_script.duringExport();
        if (!m_script.throwOnExport.empty())
            throw std::runtime_error(m_script.throwOnExport);
        // A caller may pass null when it wants no report; the text is then dropped.
        if (report)
            *report = UT_String("12 KB");
        return m_script.exported;
    }

private:
    // A copy made when the exporter is created, so changing the services' script later does not
    // affect an export under way.
    ExportScript m_script;
    // Refers to the services' own list, which must outlive the exporter: the tests read the
    // results there once the exporter is gone.
    std::vector<ExportRecord>& m_records;
};

// An import that answers an inverse, or throws.
class FakeImport : public UT_Command
{
public:
    explicit FakeImport(std::string failure) : m_failure(std::move(failure)) {}
    // The inverse is another FakeImport with an empty failure text, so running it does not throw.
    // It is handed out as a newly made object that this class keeps no hold of.
    UT_Command* Execute() override
    {
        if (!m_failure.empty())
            throw std::runtime_error(m_failure);
        return new FakeImport(std::string());
    }

private:
    std::string m_failure;
};

// Gives out exporters that share one script and one record list, and fixed answers for the user's
// export and the vector import. Tests set the public fields before a command and read them after
// it.
class FakeExportServices : public QDS_ExportServices
{
public:
    // A service is offered unless it is listed in missing, so an empty list offers them all. With
    // missing = {FlashMovie}, the search stops at that entry for FlashMovie and answers false; for
    // UserExport it reaches the end and answers true.
    bool Offers(Service service) const override
    {
        return std::find(missing.begin(), missing.end(), service) == missing.end();
    }
    std::unique_ptr<QDS_MovieExporter> CreateExporter(Format format) override
    {
        return std::make_unique<FakeExporter>(format, script, records);
    }
    // Answers as if the user had picked a file and asked to see it. Nothing is written here, so a
    // test that expects the file on disk has to create it first.
    bool DoUserExport(CAnimationSetObj*, VL_DrawingView*, PL_FileSpec& file, bool& play, UT_String& report,
                      QWidget*) override
    {
        file = userExportFile;
        play = true;
        report = UT_String("exported");
        return true;
    }
    UT_String GetFlashFilter() override { return UT_String("Vector movies (*.swf)"); }
    // Notes the file and name when the command is created, so they can be checked even if Execute
    // throws later. The failure text is copied into the command, which means a change to
    // importFailure takes effect with the next import.
    std::unique_ptr<UT_Command> CreateFlashImport(PL_FileSpec const& file, UT_String const& name, CDopeSheetObj&,
                                                  CAnimationSetObj&, UT_Progress&) override
    {
        importedFile = file;
        importedName = name;
        return std::make_unique<FakeImport>(importFailure);
    }

    std::vector<Service> missing;
    ExportScript script;
    std::vector<ExportRecord> records;
    PL_FileSpec userExportFile;
    PL_FileSpec importedFile;
    UT_String importedName;
    std::string importFailure;
};

// One call of DoPlayBack. Whether the movie existed is noted during the call, because a temporary
// movie is removed afterwards and a later look would find nothing.
struct Playback
{
    PL_FileSpec movie;
    bool movieExisted = false;
    // Has no value when the caller passed a null report, which keeps "no report" apart from an
    // empty text.
    std::optional<UT_String> report;
};

class FakeMovieServices : public QDS_MovieServices
{
public:
    // Records first and throws second, so a playback that fails still counts as one that was
    // tried.
    void DoPlayBack(PL_FileSpec const& movie, UT_String const* report, QWidget*) override
    {
        playbacks.push_back({movie, movie.IsFile(), report ? std::optional<UT_String>(*report) : std::nullopt});
        if (!playbackFailure.empty())
            throw std::runtime_error(playbackFailure);
    }
    // Replaces the options it was given with the test's own and answers true, as a user would who
    // fills in the options and confirms them.
    bool RunMovieClipImportOptions(MovieClipOptions& options) override
    {
        options = clipOptions;
        return true;
    }
    // Keeps the alpha just as the shell passes it, after any clamping, and answers with a command
    // that succeeds. The alphas pile up from call to call, while the frame rate holds the last
    // one.
    std::unique_ptr<UT_Command> CreateMovieClipImport(PL_FileSpec const&, UT_String const&, int frameRate, float alpha,
                                                      CDopeSheetObj&, CAnimationSetObj&, UT_Progress&) override
    {
        clipAlphas.push_back(alpha);
        clipFrameRate = frameRate;
        return std::make_unique<FakeImport>(std::string());
    }

    std::vector<Playback> playbacks;
    std::string playbackFailure;
    MovieClipOptions clipOptions;
    std::vector<float> clipAlphas;
    int clipFrameRate = 0;
};

// Types the path into Qt's own file dialog and presses Return.
ModalScript::Step ChooseFile(QString const& path)
{
    // The path is captured by value because the step runs later, when ChooseFile has long
    // returned.
    return [path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_TRUE(dialog) << window->metaObject()->className();
        // This is the object name Qt gives the name field inside QFileDialog's own widgets. It is
        // an internal of Qt, hence the assertion that it was found.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// The process's temporary folder is made under the home of the first test that asks for one, and goes with that
// home: it is made again for the test, and what was made goes at its end.
class ProcessTemporaryFolder
{
public:
    ProcessTemporaryFolder()
    {
        PL_FileSpec const folder = PL_TempFolder::ForThisProcess().GetFolder();
        if (!folder.IsValid() || folder.IsFolder())
            return;
        // Climbs from the wanted folder to the topmost one that is missing, so the clean-up can
        // take away the whole chain. If /a exists and /a/b/c is wanted, the first step up finds
        // /a/b missing and keeps it, the second finds /a and stops: /a/b is the one to delete.
        PL_FileSpec highestMissing = folder;
        PL_FileSpec parent = folder;
        while (parent.Up() == 0 && !parent.IsFolder())
            highestMissing = parent;
        // Remembered only when the folder was really made, so the destructor leaves alone what was
        // there before.
        if (folder.CreateFolder() == 0)
            m_made = highestMissing;
    }
    // Two copies would both delete the same folder when they go.
    ProcessTemporaryFolder(ProcessTemporaryFolder const&) = delete;
    ProcessTemporaryFolder& operator=(ProcessTemporaryFolder const&) = delete;
    ~ProcessTemporaryFolder()
    {
        // Still invalid when the constructor had nothing to make or could not make it.
        if (m_made.IsValid())
            m_made.Delete();
    }

private:
    PL_FileSpec m_made;
};

// As members of the derived class, the temporary folder and the fakes are made after ShellTest's
// own members and go before them, so the folder is removed while the base fixture still stands.
class ShellPlayExportTest : public ShellTest
{
protected:
    // The application must have been started and the id must be one its accelerators know, since
    // the answer is a reference to the action.
    GUT_Action& Action(char const* id)
    {
        GUT_Action* action = m_application->GetAccelerators()->GetAction(QString::fromLatin1(id));
        EXPECT_NE(action, nullptr) << id;
        return *action;
    }
    // Validates right before reading the flag, so the answer reflects the services, project and
    // selection of this moment and not those of an earlier check.
    bool Enabled(char const* id)
    {
        GUT_Action& action = Action(id);
        action.validateAction();
        return action.isEnabled();
    }
    // Goes through the action instead of calling the application's method, so the link from id to
    // handler is tested as well.
    void Run(char const* id) { Action(id).activateAction(); }

    // The fakes do not read the content, so its bytes do not matter; what counts is that a file of
    // this name can be chosen and found on disk. It is closed by the time the caller gets the
    // path.
    PL_FileSpec SampleFile(std::string const& name)
    {
        PL_FileSpec const file = m_home.At(name);
        QFile content(file.GetFilePath().ToQString());
        EXPECT_TRUE(content.open(QIODevice::WriteOnly));
        content.write("content");
        return file;
    }

    ProcessTemporaryFolder m_temporaryFolder;
    FakeExportServices m_exports;
    FakeMovieServices m_movies;
};

// Commands that need a project and at least one service. playSelectedScenes is not among them
// because it also depends on the selection.
constexpr char const* kServiceCommands[] = {"playMovie", "playScene",         "playAllScenes",  "quickExport",
                                            "export",    "importVectorMovie", "importMovieClip"};

} // namespace

TEST_F(ShellPlayExportTest, TheMovieCommandsStayDisabledUntilTheirServicesAreInstalled)
{
    // The start-up installs the movie and export code; this test looks at the shell before they are there.
    UT_Hook<QDS_MovieServices*>::ScopedOverride const noMovies(QDS_MovieServices::Hook(), nullptr);
    // Locals go in reverse order, so the fakes installed further down are taken off before these
    // two nulls are.
    UT_Hook<QDS_ExportServices*>::ScopedOverride const noExports(QDS_ExportServices::Hook(), nullptr);
    StartWithNewProject();
    for (char const* id : kServiceCommands)
        EXPECT_FALSE(Enabled(id)) << id;
    // Needs a project but neither service, so it is on here and goes off once the project is
    // closed.
    EXPECT_TRUE(Enabled("animationSettings"));

    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    // Export and SWF import need only the export code; playing and movie clips need the movie code too.
    EXPECT_TRUE(Enabled("export"));
    EXPECT_TRUE(Enabled("importVectorMovie"));
    EXPECT_FALSE(Enabled("playMovie"));
    EXPECT_FALSE(Enabled("importMovieClip"));

    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    for (char const* id : kServiceCommands)
        EXPECT_TRUE(Enabled(id)) << id;

    // Nothing selected: nothing to play as a selection.
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    EXPECT_FALSE(Enabled("playSelectedScenes"));
    AS_GlobalCellIteratorObservable.SetSelectionToCurrentPos();
    EXPECT_TRUE(Enabled("playSelectedScenes"));

    // The preview waits for a drawing gesture to end.
    BeginDrawingGesture();
    EXPECT_FALSE(Enabled("quickExport"));
    EndDrawingGesture();
    EXPECT_TRUE(Enabled("quickExport"));

    // Both fakes are still installed at this point, so it is the lack of a project alone that
    // turns the commands off.
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    for (char const* id : kServiceCommands)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled("animationSettings"));
}

// Export code that has only some of its services turns on only the commands they carry.
TEST_F(ShellPlayExportTest, ACommandTurnsOnOnlyWhenTheExportCodeOffersItsService)
{
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    using Service = QDS_ExportServices::Service;
    // A service to take away and the commands expected to go off with it. Commands not named in
    // the row are expected to stay on.
    struct Row
    {
        Service missing;
        std::vector<char const*> disabled;
    };
    std::vector<Row> const rows{
        {Service::QuickTimeMovie, {"playMovie", "playScene", "playAllScenes", "playSelectedScenes"}},
        {Service::FlashMovie, {"quickExport"}},
        {Service::UserExport, {"export"}},
        {Service::FlashImport, {"importVectorMovie"}},
    };
    for (Row const& row : rows) {
        // The assignment replaces the list, so a single service is missing in each round.
        m_exports.missing = {row.missing};
        for (char const* id : kServiceCommands) {
            // Compared as a std::string because == on two char pointers compares addresses. In the
            // row without FlashMovie, quickExport is found, so off is true and the command must be
            // disabled; playMovie is not found and must stay enabled.
            bool const off = std::find_if(row.disabled.begin(), row.disabled.end(), [&](char const* disabled) {
                                 return std::string(disabled) == id;
                             }) != row.disabled.end();
            EXPECT_EQ(Enabled(id), !off) << id << " without service " << static_cast<int>(row.missing);
        }
    }

    // A shortcut reaching a command whose service is missing does nothing.
    m_exports.missing = {Service::FlashMovie};
    // Called on the application itself to get past the action, which is disabled here.
    m_application->OnQuickFlashExport();
    EXPECT_TRUE(m_exports.records.empty());
    EXPECT_TRUE(m_movies.playbacks.empty());
}

TEST_F(ShellPlayExportTest, PlayingExportsATemporaryMovieShowsItAndRemovesIt)
{
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    // A second play asked for while the first movie is being made is ignored.
    m_exports.script.duringExport = [this] { m_application->OnPlayMovie(); };

    Run("playMovie");

    // A nested play that got through would run the same script and ask for yet another play, and
    // so on. A single record shows that the busy state stopped the first of them.
    ASSERT_EQ(m_exports.records.size(), 1u);
    ExportRecord const& record = m_exports.records.front();
    EXPECT_EQ(record.format, QDS_ExportServices::Format::QuickTimeMovie);
    EXPECT_EQ(record.fileType, 0x4D6F6F56ul);
    EXPECT_TRUE(record.fullAnimation);
    EXPECT_TRUE(record.busyDuringExport);
    EXPECT_TRUE(record.hadView);
    EXPECT_EQ(record.file.GetExtension(), UT_String("mov"));
    ASSERT_EQ(m_movies.playbacks.size(), 1u);
    EXPECT_EQ(m_movies.playbacks.front().movie, record.file);
    // This was noted inside DoPlayBack, while the IsFile check further down looks after the
    // command is over. Together they show that the movie goes after the playback and not before
    // it.
    EXPECT_TRUE(m_movies.playbacks.front().movieExisted);
    EXPECT_FALSE(m_movies.playbacks.front().report.has_value());
    EXPECT_FALSE(record.file.IsFile());
    EXPECT_FALSE(m_application->IsExportBusy());
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

// Differs from playing in three ways: the frames are those of scene planning and not the full
// animation, the settings are the stored ones, and the text that DoExport puts in the report has
// to arrive at DoPlayBack.
TEST_F(ShellPlayExportTest, ThePreviewFromAnEditorCoversTheScenePlanningRangeAndShowsTheReport)
{
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);

    Run("quickExport");

    ASSERT_EQ(m_exports.records.size(), 1u);
    ExportRecord const& record = m_exports.records.front();
    EXPECT_EQ(record.format, QDS_ExportServices::Format::FlashMovie);
    EXPECT_TRUE(record.scenePlanning);
    EXPECT_FALSE(record.fullAnimation);
    EXPECT_EQ(record.file.GetExtension(), UT_String("swf"));
    EXPECT_EQ(record.settings, QDS_MovieExporter::s_storedSettings) << "the preview exports with the last settings";
    ASSERT_EQ(m_movies.playbacks.size(), 1u);
    EXPECT_EQ(m_movies.playbacks.front().report, UT_String("12 KB"));
    EXPECT_FALSE(record.file.IsFile());
}

// Every way an export or its playback can end leaves no temporary movie behind, and every failure reaches the user.
TEST_F(ShellPlayExportTest, ExportAndPlaybackFailuresAreShownAndTheTemporaryMovieAlwaysGoes)
{
    // The fields up to playbackFailure set up the fakes; played and shown are the outcome expected
    // from them.
    struct Case
    {
        char const* name;
        char const* command;
        bool prepare;
        bool exported;
        bool writeFile;
        std::string throwOnExport;
        std::string playbackFailure;
        bool played;
        char const* shown; // empty: no message
    };
    // In "nothing written" DoExport answers true, so the shell can only notice by looking for the
    // file, and it must then treat the export as failed. "playback threw" is the one row with a
    // playback, since the fake records the call before it throws.
    std::vector<Case> const cases = {
        {"user declined", "playMovie", false, true, true, "", "", false, ""},
        {"export threw", "playMovie", true, true, true, "disk full", "", false, "disk full"},
        {"export answered false", "playAllScenes", true, false, true, "", "", false, "could not be exported"},
        {"preview threw", "quickExport", true, true, true, "bad shape", "", false, "bad shape"},
        {"playback threw", "playScene", true, true, true, "", "codec missing", true, "codec missing"},
        {"nothing written", "playMovie", true, true, false, "", "", false, "could not be exported"},
    };
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    for (Case const& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one project and one pair of fakes. Whatever an earlier case left in the
        // records, script, playbacks or messages would spoil the counts below, so they are reset
        // first.
        m_exports.records.clear();
        m_exports.script = ExportScript();
        m_exports.script.prepare = test.prepare;
        m_exports.script.exported = test.exported;
        m_exports.script.writeFile = test.writeFile;
        m_exports.script.throwOnExport = test.throwOnExport;
        m_movies.playbacks.clear();
        m_movies.playbackFailure = test.playbackFailure;
        m_messages.Clear();

        Run(test.command);

        ASSERT_EQ(m_exports.records.size(), 1u);
        PL_FileSpec const movie = m_exports.records.front().file;
        // Without this check an empty file name could pass the next one, which expects no file to
        // be there.
        EXPECT_TRUE(movie.IsValid());
        EXPECT_FALSE(movie.IsFile());
        EXPECT_EQ(m_movies.playbacks.size(), test.played ? 1u : 0u);
        // Reads the first character: for "" that is the closing zero, so those rows expect
        // silence. In the other rows the count of one rules out a failure being shown twice.
        if (*test.shown) {
            EXPECT_TRUE(m_messages.Shown(UT_String(test.shown)));
            EXPECT_EQ(m_messages.GetMessages().size(), 1u);
        } else {
            EXPECT_TRUE(m_messages.GetMessages().empty());
        }
        // Must be off after an exception as well as after a normal end, or the next case's command
        // would be ignored.
        EXPECT_FALSE(m_application->IsExportBusy());
    }
}

// The movie is at the place the user chose, so unlike those made for playing or previewing it must
// survive the playback. The fake's DoUserExport supplies the path, the report and the wish to
// play; no FakeExporter takes part.
TEST_F(ShellPlayExportTest, TheUsersExportStaysOnDiskAndIsPlayedWithItsReport)
{
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    m_exports.userExportFile = SampleFile("Film.mov");

    Run("export");

    ASSERT_EQ(m_movies.playbacks.size(), 1u);
    EXPECT_EQ(m_movies.playbacks.front().movie, m_exports.userExportFile);
    EXPECT_EQ(m_movies.playbacks.front().report, UT_String("exported"));
    EXPECT_TRUE(m_exports.userExportFile.IsFile());
}

TEST_F(ShellPlayExportTest, AMovieClipsAlphaIsClampedAndOnlyUsedWithTheOverride)
{
    struct Case
    {
        bool overrideAlpha;
        int alpha;
        float passed;
    };
    // With the override on, 140 is cut to 100, -5 is raised to 0 and 40 passes unchanged. With it
    // off, the 60 is ignored and 0 is passed.
    std::vector<Case> const cases = {{true, 140, 100.0f}, {true, -5, 0.0f}, {true, 40, 40.0f}, {false, 60, 0.0f}};
    QDSDocument& document = StartWithNewProject();
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    PL_FileSpec const clip = SampleFile("clip.mov");
    UT_UndoRedoManager& undo = *document.GetAnimationSet()->GetUndoRedoManager();
    for (Case const& test : cases) {
        m_movies.clipOptions = {test.overrideAlpha, test.alpha};
        // Read afresh in each round, because every import adds an entry to the same list.
        std::size_t const undoBefore = undo.GetUndoCount();
        // In place before the command runs, since the file dialog comes up during Run and has to
        // be answered from within it.
        ModalScript const script({ChooseFile(clip.GetFilePath().ToQString())});
        Run("importMovieClip");
        // Counts the steps not yet used, so 0 proves that the dialog did come up.
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_FALSE(m_movies.clipAlphas.empty());
        EXPECT_EQ(m_movies.clipAlphas.back(), test.passed) << test.alpha;
        EXPECT_EQ(undo.GetUndoCount(), undoBefore + 1);
    }
    EXPECT_EQ(m_movies.clipFrameRate, document.GetAnimationSet()->GetFrameRate());
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

// Runs the same import twice, first failing and then succeeding, which also shows that a failure
// does not stand in the way of the next try.
TEST_F(ShellPlayExportTest, AFailedImportIsShownAndLeavesTheUndoListAlone)
{
    QDSDocument& document = StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    PL_FileSpec const movie = SampleFile("walk.swf");
    UT_UndoRedoManager& undo = *document.GetAnimationSet()->GetUndoRedoManager();
    std::size_t const undoBefore = undo.GetUndoCount();

    m_exports.importFailure = "truncated movie";
    {
        ModalScript const script({ChooseFile(movie.GetFilePath().ToQString())});
        Run("importVectorMovie");
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(m_exports.importedFile, movie);
    // The name is the file's name without its extension: walk.swf gives walk.
    EXPECT_EQ(m_exports.importedName, UT_String("walk"));
    EXPECT_TRUE(m_messages.Shown(UT_String("truncated movie")));
    EXPECT_TRUE(m_messages.Shown(UT_String("walk.swf")));
    EXPECT_EQ(undo.GetUndoCount(), undoBefore);

    // An empty text makes the next FakeImport succeed.
    m_exports.importFailure.clear();
    {
        ModalScript const script({ChooseFile(movie.GetFilePath().ToQString())});
        Run("importVectorMovie");
    }
    // Still measured from before the failed run, so the two imports together add one entry.
    ASSERT_EQ(undo.GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(undo.GetUndoLabel(), UT_String("Import Vector Movie"));
}

TEST_F(ShellPlayExportTest, TheAnimationSettingsChangeTheProjectUndoably)
{
    QDSDocument& document = StartWithNewProject();
    CAnimationSetObj& project = *document.GetAnimationSet();
    // The values to return to are taken from the new project, so the undo check does not depend on
    // what its defaults are.
    int const frameRate = project.GetFrameRate();
    int const width = project.GetCameraWidth();
    {
        ModalScript const script({[](QWidget* window) {
            window->findChild<QLineEdit*>(QStringLiteral("m_frameRateEdit"))->setText(QStringLiteral("12"));
            window->findChild<QLineEdit*>(QStringLiteral("m_cameraWidthEdit"))->setText(QStringLiteral("800"));
            window->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
        }});
        Run("animationSettings");
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(project.GetFrameRate(), 12);
    EXPECT_EQ(project.GetCameraWidth(), 800);
    EXPECT_EQ(project.GetUndoRedoManager()->GetUndoLabel(), UT_String("Change Animation Settings"));

    // One undo brings back both the frame rate and the width, so the dialog's changes form a
    // single step.
    ASSERT_TRUE(project.GetUndoRedoManager()->Undo());
    EXPECT_EQ(project.GetFrameRate(), frameRate);
    EXPECT_EQ(project.GetCameraWidth(), width);

    // Cancelled: nothing changes.
    {
        // Closes the dialog as Cancel would. The frame rate must then still be the one the undo
        // brought back.
        ModalScript const script({[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
        Run("animationSettings");
    }
    EXPECT_EQ(project.GetFrameRate(), frameRate);
}

TEST_F(ShellPlayExportTest, SaveGlobalTemplatesNeedsTheBrowserAndChangedGlobals)
{
    FakeTemplateLibrary library;
    UT_Hook<QDS_TemplateLibrary*>::ScopedOverride const installed(QDS_TemplateLibrary::Hook(), &library);
    // No browser until the project is there (the fixture puts the makers back).
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser), {});
    StartWithNewProject();
    EXPECT_FALSE(Enabled("saveGlobalTemplates"));
    // After the project, which would make the browser at once.
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser),
                               [](QWidget* parent) { return new QWidget(parent); });
    // Made by hand because the project was started without a maker for the browser.
    ASSERT_NE(m_application->CreatePanel(UT_String(QDS_PanelCreators::s_templateBrowser)), nullptr);
    // The command is expected on before m_modified has been touched, so the fake library has to
    // start out as modified.
    EXPECT_TRUE(Enabled("saveGlobalTemplates"));
    library.m_modified = false;
    EXPECT_FALSE(Enabled("saveGlobalTemplates"));

    library.m_modified = true;
    int const saves = library.m_saves;
    Run("saveGlobalTemplates");
    // Compared with "greater" because the test does not fix how often one command calls the
    // library to save.
    EXPECT_GT(library.m_saves, saves);
}

// The counterpart of the preview from an editor: with the exposure sheet in focus, the scene
// planning flag must be false, while the full animation stays off in both.
TEST_F(ShellPlayExportTest, ThePreviewFromTheExposureSheetCoversItsSceneAsTheSheetShowsIt)
{
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet),
                               [](QWidget* parent) { return new QWidget(parent); });
    // The panels with windows of their own would take the activation from the main window as they come up.
    for (char const* panel : {QDS_PanelCreators::s_templateBrowser, QDS_PanelCreators::s_functionEditor,
                              QDS_PanelCreators::s_timeline, QDS_PanelCreators::s_sceneList})
        QDS_PanelCreators::Install(UT_String(panel), {});
    StartWithNewProject();
    UT_Hook<QDS_ExportServices*>::ScopedOverride const exports(QDS_ExportServices::Hook(), &m_exports);
    UT_Hook<QDS_MovieServices*>::ScopedOverride const movies(QDS_MovieServices::Hook(), &m_movies);
    QWidget* sheet = m_application->CreatePanel(UT_String(QDS_PanelCreators::s_exposureSheet));
    ASSERT_NE(sheet, nullptr);
    sheet->show();
    m_application->GetMainWindow()->activateWindow();
    // Focus arrives through the event loop, so it has to be waited for. Run too early, the command
    // would take the main window's editor as its starting point and the scene planning check would
    // fail.
    ASSERT_TRUE(Settle([this] { return m_application->XSheetInFocus(); }));

    Run("quickExport");

    ASSERT_EQ(m_exports.records.size(), 1u);
    EXPECT_FALSE(m_exports.records.front().scenePlanning);
    EXPECT_FALSE(m_exports.records.front().fullAnimation);
    EXPECT_EQ(m_movies.playbacks.size(), 1u);
}
