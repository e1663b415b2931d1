/*
 * Runs whole imports of drawing files into a project and checks what they leave in the ink column,
 * the palettes, the undo history and the messages. The plug-in fixtures are small text scripts,
 * written to a temporary folder and read by test modules that SetUp copies and has the framework
 * scan. Some tests call the factory directly. Others go through the service, which either hands
 * the import back as a command or joins an undo mark that is already open. Cell names and stored
 * palette bytes taken before an import are the yardstick for its undo. Illustrator files take a
 * separate, built-in route, and the last tests check how the two routes share order and progress.
 */
#include "document/commands/CellTestSupport.h"
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_DrawingFileService.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_IllustratorAi.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/support/IM_AiFixtureWriter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

namespace IM_ImportDriverTest {

// Turns the palette list into its stored form, so two states can be compared in full without
// naming each property. A change that leaves the palette count alone, such as one extra colour,
// still shows up as different bytes.
std::vector<unsigned char> PaletteBytes(const CM_PaletteList& list)
{
    DB_MemFile stream;
    {
        // The inner block ends the store's life before the buffer is read, so whatever it still
        // writes on destruction is included in the copy.
        CPersistentStore store(stream, true);
        store.StoreObject(&list);
    }
    return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// One drawing of one filled square per "square" line.
const char* const kTwoDrawings = "palette Imported\n"
                                 "color 200 10 10 255\n"
                                 "drawing\nlayer\nfill 0 color 0\nstroke 0 1 2 3 4 | 0 0 50 0 50 50 0 50 0 0\n"
                                 "end_layer\nend_drawing\n"
                                 "drawing\nlayer\nfill 0 color 0\nstroke 0 1 | 0 0 80 80\nend_layer\nend_drawing\n";

// Claims Illustrator files, which have no reader here.
class ClaimsIllustrator : public SDK_DrawingImporter
{
public:
    // Adds no drawing and returns 0, so a file routed here would leave neither a cell nor a reason
    // for refusal. The test that registers this class expects such a reason, which shows that this
    // method was passed over.
    int ImportFile(const unsigned short*, SDK_DrawingFactory*) override { return 0; }
    const char* GetFormatName() override { return "Claims "; }
    int GetExtensionCount() override { return 1; }
    // The index can be ignored because GetExtensionCount reports a single extension.
    const char* GetExtension(int) override { return "ai"; }
};

// Joins a cell test project to an import framework with two plug-in modules. The project, the ink
// column and the history come from the base fixture. The recorder stands in for message windows,
// so tests can read what the user would have been told.
class ImportDriver : public CellCommandTest
{
protected:
    void SetUp() override
    {
        CellCommandTest::SetUp();
        // Copying the modules into a temporary folder of their own means the scan meets just these
        // two. The copies must be in place before ScanFolder runs, since it looks at the folder as
        // it is then.
        for (const char* name : {"qdtest_import", "qdtest_throwing"}) {
            QString const target = m_modules.filePath(QString(name) + ".so");
            QFile::copy(QStringLiteral(QD_IMPORT_TEST_MODULE_DIR "/") + name + ".so", target);
            ::chmod(QFile::encodeName(target).constData(), 0755);
        }
        m_framework.ScanFolder(PL_FileSpec(UT_String(m_modules.path().toStdU16String())));
        m_project->CreateDefaultPalette();
        m_recorder.SetDontShowAgainAnswer(false);
    }
    // Writes a script and returns its path. Parent folders are made first, so a name may contain
    // slashes. The text is written up to its terminating null, and the file is closed when the
    // local QFile goes out of scope, so the importer finds it complete.
    PL_FileSpec Fixture(const QString& name, const char* text)
    {
        QString const path = m_files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return PL_FileSpec(UT_String(path.toStdU16String()));
    }
    // Imports at the first ink cell with the recorder installed for the length of the call. The
    // result counts files that succeeded, not drawings: two files holding three drawings give 2.
    // Use ImportedCells for the drawings.
    int Import(const std::vector<PL_FileSpec>& files)
    {
        UT_MsgHandlerSetter const setter(&m_recorder);
        return IM_DrawingFactoryImpl::ImportDrawingsFromList(m_framework, Select(*m_ink, 0, 0), files, m_project.get(),
                                                             nullptr);
    }
    // Works by exclusion: an exposed name counts unless it is 1, 2, 3 or a dash, the entries taken
    // to be there before the import. It counts entries, not distinct names, so a drawing exposed
    // in two cells would add 2. A new base cell under another name would upset these totals.
    int ImportedCells() const
    {
        int count = 0;
        for (UT_String const& name : Exposed(*m_ink))
            count += name != UT_String(u"1") && name != UT_String(u"2") && name != UT_String(u"3") &&
                     name != UT_String(u"-");
        return count;
    }

    QTemporaryDir m_modules;
    QTemporaryDir m_files;
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    // Declared after the two managers whose addresses it takes, and after m_modules. Members are
    // destroyed in reverse order, so the framework goes first, while the managers and the folder
    // of copied modules still exist.
    IM_FrameworkImpl m_framework{&m_palettes, &m_messages};
    UT_RecordingMessageHandler m_recorder;
};

} // namespace IM_ImportDriverTest

using IM_ImportDriverTest::ImportDriver;

TEST_F(ImportDriver, PlacesDrawingsInConsecutiveCellsAsOneUndoStep)
{
    // These three snapshots must come before the import. The undo checks at the end compare
    // against them.
    auto const before = Exposed(*m_ink);
    auto const palettesBefore = IM_ImportDriverTest::PaletteBytes(*m_project->GetCurrentPaletteList());
    std::size_t const steps = History().GetUndoCount();
    // A path far longer than 1023 units reaches the plug-in whole.
    QString const deep = QString("d").repeated(200) + "/" + QString("e").repeated(200) + "/" +
                         QString("f").repeated(200) + "/" + QString("g").repeated(200) + "/" +
                         QString("h").repeated(200) + "/two.QDTEST";
    // The names below the temporary folder make 1015 characters (five times 201, plus 10), and the
    // folder's own path takes the total past 1023. The upper-case extension also has to match the
    // plug-in's. This file brings two drawings and the second file one, hence 2 files and 3 cells
    // below.
    int const imported = Import({Fixture(deep, IM_ImportDriverTest::kTwoDrawings),
                                 Fixture("one.qdt", "drawing\nlayer\nstroke 0 1 | 0 0 9 9\nend_layer\nend_drawing\n")});
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(ImportedCells(), 3);
    auto const after = Exposed(*m_ink);
    // This has to be a fatal check: std::equal below starts three entries into the new list and
    // reads as many as the old one had, which would run past the end if the list had not grown by
    // 3.
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin() + 3)); // later cells moved down
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_TRUE(m_recorder.GetMessages().empty());

    // One undo has to take back both the cells and the imported palette, which is why the two are
    // compared after a single call.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), before);
    EXPECT_EQ(IM_ImportDriverTest::PaletteBytes(*m_project->GetCurrentPaletteList()), palettesBefore);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ImportedCells(), 3);
}

TEST_F(ImportDriver, FailedFilesKeepEarlierOnesAndAreReported)
{
    ::mkfifo(QFile::encodeName(QDir(m_files.path()).filePath("pipe.qdtest")).constData(), 0600);
    // Each entry ends differently: a stroke outside a layer, an exception halfway through a layer,
    // a file for the second module, a negative result after a complete drawing, a pipe, two
    // Illustrator names with unusable content and an extension nobody handles. The pipe is not
    // made by Fixture, because opening a pipe for writing would wait for a reader. The import must
    // likewise refuse it without waiting for a writer.
    std::vector<PL_FileSpec> const files = {
        Fixture("good.qdtest", IM_ImportDriverTest::kTwoDrawings),
        Fixture("outside.qdtest",
                "drawing\nstroke 0 1 | 0 0 1 1\nlayer\nstroke 0 1 | 0 0 1 1\nend_layer\nend_drawing\n"),
        Fixture("throws.qdtest", "drawing\nlayer\nthrow\n"),
        Fixture("thrower.qdthrow", "drawing\nlayer\nstroke 0 1 | 0 0 1 1\nend_layer\nend_drawing\n"),
        Fixture("negative.qdtest", "drawing\nlayer\nstroke 0 1 | 0 0 1 1\nend_layer\nend_drawing\nresult -1\n"),
        PL_FileSpec(UT_String(QDir(m_files.path()).filePath("pipe.qdtest").toStdU16String())),
        Fixture("picture.ai", "%!PS\n"),
        Fixture("Shape.AI", "%!PS\n"),
        Fixture("other.xyz", "?"),
    };
    IM_ImportDriverTest::ClaimsIllustrator claims;
    m_framework.RegisterDrawingImporter(&claims);
    int const imported = Import(files);
    // Files and cells part ways here. Just good.qdtest counts as imported, yet negative.qdtest had
    // finished a drawing before returning -1 and that drawing stays: 2 + 1 = 3 cells.
    EXPECT_EQ(imported, 1);
    // The good file's two drawings, and the one of the file that returned a failure.
    EXPECT_EQ(ImportedCells(), 3);
    // The failures are gathered into one message instead of one per file. The check is fatal
    // because the next line reads the first entry.
    ASSERT_EQ(m_recorder.GetAnnoyingMessages().size(), 1u);
    QString const summary = QString::fromStdU16String(m_recorder.GetAnnoyingMessages()[0].text);
    // Illustrator files go to the built-in reader, whatever a plug-in claims; it says why these two are refused.
    for (const char* name :
         {"outside.qdtest", "throws.qdtest", "thrower.qdthrow", "pipe.qdtest", "picture.ai", "Shape.AI"})
        EXPECT_TRUE(summary.contains(name)) << name;
    EXPECT_FALSE(summary.contains("good.qdtest"));
    // An extension without a reader is reported apart from the failed files, in an ordinary
    // message. Finding picture.ai there would mean the built-in reader had not been recognised as
    // its handler.
    ASSERT_EQ(m_recorder.GetMessages().size(), 1u);
    QString const unsupported = QString::fromStdU16String(m_recorder.GetMessages()[0].text);
    EXPECT_FALSE(unsupported.contains("picture.ai"));
    EXPECT_TRUE(unsupported.contains("other.xyz"));
}

TEST_F(ImportDriver, AnImportWhereEveryFileFailsIsStillOneUndoStep)
{
    auto const before = Exposed(*m_ink);
    auto const palettesBefore = IM_ImportDriverTest::PaletteBytes(*m_project->GetCurrentPaletteList());
    std::size_t const steps = History().GetUndoCount();
    // The script needs the real name of the first palette, so that its palette command lands on
    // one that existed before. The undo then has to restore a changed palette as well as remove
    // new content.
    std::string const existing =
        QString::fromStdU16String(m_project->GetCurrentPaletteList()->GetPalette(std::size_t(0))->GetName())
            .toStdString();
    // The script creates a palette and leaves it empty, adds a colour and a texture to the
    // existing one, finishes a drawing and only then fails with -2. Each of these effects has to
    // be covered by the one undo step.
    std::string const text = "new_palette Empty\npalette " + existing +
                             "\ncolor 1 2 3 4\ntexture 1 1 0 9 9 9 9\n"
                             "drawing\nlayer\nfill 0 color 0\nstroke 0 1 2 | 0 0 5 0 5 5\nend_layer\nend_drawing\n"
                             "result -2\n";
    // No file succeeded, so the result is 0, but the finished drawing is in its cell. The history
    // must therefore gain a step in spite of the 0, or the user could not take that cell back.
    EXPECT_EQ(Import({Fixture("fails.qdtest", text.c_str())}), 0);
    EXPECT_EQ(ImportedCells(), 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), before);
    EXPECT_EQ(IM_ImportDriverTest::PaletteBytes(*m_project->GetCurrentPaletteList()), palettesBefore);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ImportedCells(), 1);
}

TEST_F(ImportDriver, TheServiceHandsTheWholeImportBackAsOneCommand)
{
    IM_DrawingFileService service(&m_framework);
    EXPECT_TRUE(service.IsInstalled());
    EXPECT_TRUE(QString::fromStdU16String(service.GetFileFilter()).contains("qdtest"));

    auto const before = Exposed(*m_ink);
    std::size_t const steps = History().GetUndoCount();
    std::unique_ptr<UT_Command> undoImport;
    {
        UT_MsgHandlerSetter const setter(&m_recorder);
        // The returned command belongs to the caller, so the unique_ptr takes it at once. It
        // stands for work already done: the two cells are there before anything is filed.
        undoImport.reset(service.ImportFiles({Fixture("a.qdtest", IM_ImportDriverTest::kTwoDrawings)}, *m_project,
                                             Select(*m_ink, 0, 0)));
    }
    ASSERT_TRUE(undoImport);
    EXPECT_EQ(ImportedCells(), 2);
    // The caller files it: nothing reached the history behind its back.
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_FALSE(History().IsUndoMarkOpen());
    // Filing the command passes ownership to the history. From here on it must undo and redo like
    // a step the history had recorded itself.
    History().AddUndo(std::move(undoImport), UT_String(u"Import"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ImportedCells(), 2);
}

// With a mark already open the service returns null, as the import is recorded in that mark and
// there is no separate command to file. A caller has to treat null as a normal outcome here, not
// as a failure.
TEST_F(ImportDriver, AnImportInsideTheCallersMarkJoinsItsStep)
{
    IM_DrawingFileService service(&m_framework);
    auto const before = Exposed(*m_ink);
    std::size_t const steps = History().GetUndoCount();
    History().OpenUndoMark();
    {
        UT_MsgHandlerSetter const setter(&m_recorder);
        EXPECT_EQ(service.ImportFiles({Fixture("a.qdtest", IM_ImportDriverTest::kTwoDrawings)}, *m_project,
                                      Select(*m_ink, 0, 0)),
                  nullptr);
    }
    // The caller's mark is still the one open, holding the import.
    ASSERT_TRUE(History().IsUndoMarkOpen());
    // The label given by the caller on closing names the whole step. The import adds neither a
    // label nor a step of its own.
    History().CloseUndoMark(UT_String(u"Drop"));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Drop"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), before);
}

TEST(IM_DrawingFileService, IsInstalledWithoutPlugInsForIllustratorFiles)
{
    IM_MessageHandlerImpl messages;
    // No palette manager and no scanned folder: the service must count as installed on the
    // strength of the built-in reader alone, and its filter must still offer *.ai.
    IM_FrameworkImpl empty(nullptr, &messages);
    IM_DrawingFileService service(&empty);
    EXPECT_TRUE(service.IsInstalled());
    EXPECT_TRUE(QString::fromStdU16String(service.GetFileFilter()).contains("*.ai"));
    // Nothing chosen: nothing changes and nothing is said.
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String(u"Scene"));
    UT_RecordingMessageHandler recorder;
    UT_MsgHandlerSetter const setter(&recorder);
    // An empty file list comes with a default-built cell iterator that was never set to a cell.
    // Neither a message nor an undo entry may result.
    std::unique_ptr<UT_Command> const command(service.ImportFiles({}, project, AS_CellIterator()));
    EXPECT_TRUE(recorder.GetMessages().empty());
    EXPECT_TRUE(project.GetUndoRedoManager()->IsUndoListEmpty());
}

TEST_F(ImportDriver, IllustratorFilesAreReadBuiltInAndThePlugInsDrawingsFollowThem)
{
    IM_AiFixtureWriter writer;
    writer.Square(100, 100, 50, 0, 1, 1, 0);
    std::string const text = writer.Text();
    std::size_t const steps = History().GetUndoCount();
    // The plug-in file is listed first on purpose. The drawings come out the other way round,
    // which shows that the built-in reader's files go ahead of the plug-ins' whatever the order of
    // the list.
    int const imported = Import({Fixture("one.qdt", "drawing\nlayer\nstroke 0 1 | 0 0 9 9\nend_layer\nend_drawing\n"),
                                 Fixture("square.AI", text.c_str())});
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_TRUE(m_recorder.GetMessages().empty());
    // The Illustrator drawing first, in its own layer type, then the plug-in's.
    auto const* first = dynamic_cast<GR_VectorDrawingObj*>(m_ink->GetDrawing(0u)->GetDrawingObj());
    auto const* second = dynamic_cast<GR_VectorDrawingObj*>(m_ink->GetDrawing(1u)->GetDrawingObj());
    // Either cast gives null if the drawing is missing its vector object, so this must stop the
    // test before the layers are read.
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetLayerCount(), 1);
    EXPECT_EQ(first->GetLayerAt(0)->GetLayerType(), GR_Layer::IllustratorLayer);
    ASSERT_EQ(second->GetLayerCount(), 1);
    EXPECT_EQ(second->GetLayerAt(0)->GetLayerType(), GR_Layer::GeneralLayer);
    // The two files were read by different routes but share one step, so a single undo leaves no
    // imported cell.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ImportedCells(), 0);
}

namespace IM_ImportDriverTest {

// Keeps the range it is given and every position it reaches.
class Positions : public UT_Progress
{
public:
    // Starts at the minimum without recording it, so m_positions holds just the moves made
    // afterwards. Positions from an earlier range are not cleared.
    void SetRange(unsigned int min, unsigned int max, unsigned int step) override
    {
        m_min = min, m_max = max, m_step = step, m_position = min;
    }
    // Goes through SetPos so that steps and direct jumps end up in the same record.
    void NextStep() override { SetPos(m_position + m_step); }
    bool Cancelled() const override { return false; }
    void SetPos(unsigned int position) override
    {
        m_position = position;
        m_positions.push_back(position);
    }
    void PeekAndPump() override {}
    void SetMsg(UT_String const&) override {}

    unsigned m_min = 0, m_max = 0, m_step = 0, m_position = 0;
    std::vector<unsigned> m_positions;
};

} // namespace IM_ImportDriverTest

// The service's progress window runs over the files, Illustrator ones read built in first, then the plug-ins' a
// step each: it advances through the whole range, never past its end.
TEST_F(ImportDriver, TheServicesProgressWindowAdvancesOverEveryFileToTheEndOfItsRange)
{
    IM_DrawingFileService service(&m_framework);
    // The window the service makes keeps its positions and range here as it goes.
    std::vector<unsigned> positions;
    unsigned max = 0;
    // The maker builds a new window for the service, which owns it and destroys it, so the test
    // cannot ask the window itself afterwards. Kept therefore copies its record into the two
    // locals from its destructor, and they hold nothing useful until the window is gone. The
    // locals are captured by reference and must outlive it.
    service.SetProgressMaker([&positions, &max]() -> std::unique_ptr<UT_Progress> {
        struct Kept : IM_ImportDriverTest::Positions
        {
            Kept(std::vector<unsigned>& positions, unsigned& max) : m_kept(positions), m_keptMax(max) {}
            ~Kept() override { m_kept = m_positions, m_keptMax = m_max; }
            std::vector<unsigned>& m_kept;
            unsigned& m_keptMax;
        };
        return std::make_unique<Kept>(positions, max);
    });
    std::string const square = IM_AiFixtureWriter::ManyPaths(2000);
    std::unique_ptr<UT_Command> undoImport;
    {
        UT_MsgHandlerSetter const setter(&m_recorder);
        // With P as the share of one file, the range is 3P. The Illustrator files go first
        // although they are listed last: b.ai fills 0 to P, c.ai P to 2P, and a.qdtest then takes
        // one step to 3P.
        undoImport.reset(service.ImportFiles({Fixture("a.qdtest", IM_ImportDriverTest::kTwoDrawings),
                                              Fixture("b.ai", square.c_str()), Fixture("c.ai", square.c_str())},
                                             *m_project, Select(*m_ink, 0, 0)));
    }
    ASSERT_TRUE(undoImport);
    EXPECT_EQ(max, 3 * IM_IllustratorAi::kProgressPerFile);
    ASSERT_FALSE(positions.empty());
    // Equal neighbours are allowed, but no step back. Together with the last position being the
    // maximum, this also rules out any position beyond the end.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), max);
    // The built-in files were read with the window moving inside their shares.
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](unsigned position) {
        // Both bounds are strict. A window moved just once per file would report P, 2P and 3P and
        // fail here, so a position within the first share shows progress during the reading of a
        // file.
        return position > 0 && position < IM_IllustratorAi::kProgressPerFile;
    }));
}
