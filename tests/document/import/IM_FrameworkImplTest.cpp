/*
 * Checks how the import framework finds plug-in modules and registers importers, picks one by file
 * extension and builds the open-file filter, and how the two message handlers collect what
 * importers report. Real modules are copied to a temporary folder and scanned, while a fake
 * importer covers what needs no module. Warnings from a scan are caught by swapping Qt's message
 * handler for the length of the scan. The last test runs in a child process, because it depends on
 * the framework instance not having been created yet.
 */
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/Import_MessageHandler.h"
#include "foundation/messages/UT_MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

#include <sys/stat.h>

namespace IM_FrameworkImplTest {

// An importer living in the test program, for the tables of extensions and filters.
class FakeImporter : public SDK_DrawingImporter
{
public:
    // Keeps the pointers and not the text, so names and extensions must outlive the importer.
    // String literals do.
    FakeImporter(const char* name, std::vector<const char*> extensions) : m_name(name), m_extensions(extensions) {}
    int ImportFile(const unsigned short*, SDK_DrawingFactory*) override { return 0; }
    const char* GetFormatName() override { return m_name; }
    int GetExtensionCount() override { return int(m_extensions.size()); }
    // An index outside the list throws instead of reading past the end.
    const char* GetExtension(int index) override { return m_extensions.at(index); }

private:
    const char* m_name;
    std::vector<const char*> m_extensions;
};

// The test modules copied into a folder of our own, as the plug-in folder would hold them.
class ModuleFolder
{
public:
    // Sets the mode of each copy explicitly, so the files can be written by their owner alone
    // whatever mode the copied originals have. The tests that want another mode change it
    // afterwards.
    explicit ModuleFolder(const QStringList& modules)
    {
        for (QString const& name : modules) {
            QString const target = m_dir.filePath(name + ".so");
            QFile::copy(QStringLiteral(QD_IMPORT_TEST_MODULE_DIR "/") + name + ".so", target);
            ::chmod(QFile::encodeName(target).constData(), 0755);
        }
    }
    PL_FileSpec Spec() const { return PL_FileSpec(UT_String(m_dir.path().toStdU16String())); }
    QString Path(const QString& name) const { return m_dir.filePath(name + ".so"); }

private:
    // Removes the folder and its modules when the object goes, so a ModuleFolder has to live as
    // long as its paths are in use.
    QTemporaryDir m_dir;
};

// Qt's message handler is a plain function and can't capture a list, so the list to fill is
// reached through this pointer. Null means that messages are dropped.
QStringList* s_warnings = nullptr;

// Collects messages of any type, not just warnings, so a test that counts the whole list also
// counts other output made during the scan.
void CollectWarnings(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (s_warnings)
        s_warnings->push_back(text);
}

UT_String U(const char* text)
{
    return UT_String::FromUTF8(text);
}

} // namespace IM_FrameworkImplTest

using IM_FrameworkImplTest::FakeImporter;
using IM_FrameworkImplTest::ModuleFolder;

TEST(IM_FrameworkImpl, LoadsWellBehavedModulesAndRefusesTheOthers)
{
    ModuleFolder const folder({"qdtest_import", "qdtest_noentry", "qdtest_badabi", "qdtest_noabi", "qdtest_throwinit",
                               "qdtest_throwing", "qdtest_baddata"});
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(nullptr, &messages);
    QStringList warnings;
    // The pointer is set before the handler goes in, and the old handler is put back before the
    // pointer is cleared. The list is a local variable, so a pointer left behind would dangle
    // after the test.
    IM_FrameworkImplTest::s_warnings = &warnings;
    QtMessageHandler const previous = qInstallMessageHandler(IM_FrameworkImplTest::CollectWarnings);
    framework.ScanFolder(folder.Spec());
    qInstallMessageHandler(previous);
    IM_FrameworkImplTest::s_warnings = nullptr;

    // The good and the throwing importer (each registered twice by its module), the two of the bad-data module.
    EXPECT_EQ(framework.GetDrawingImporters().size(), 4u);
    EXPECT_EQ(framework.GetMovieImporters().size(), 2u);
    // Counts the messages that mention the module. Each refused module must be named exactly once,
    // and its failure must not keep the others from loading.
    EXPECT_EQ(warnings.filter("qdtest_noentry").size(), 1);
    EXPECT_EQ(warnings.filter("qdtest_badabi").size(), 1);
    EXPECT_EQ(warnings.filter("qdtest_noabi").size(), 1);
    EXPECT_EQ(warnings.filter("qdtest_throwinit").size(), 1);

    // Case is ignored, as B.QDTEST and d.QdThrow show, and one importer can answer to several
    // extensions: c.qdt must find the one that also lists qdtest. Only the last extension counts,
    // so g.qdtest.txt finds nothing.
    struct Case
    {
        const char* path;
        const char* importerExtension; // null: no importer
    } const cases[] = {
        {"/tmp/a.qdtest", "qdtest"},   {"/tmp/B.QDTEST", "qdtest"},    {"/tmp/c.qdt", "qdtest"},
        {"/tmp/d.QdThrow", "qdthrow"}, {"/tmp/e.qdbad", "qdbad"},      {"/tmp/f.xyz", nullptr},
        {"/tmp/noextension", nullptr}, {"/tmp/g.qdtest.txt", nullptr},
    };
    for (auto const& c : cases) {
        SDK_DrawingImporter* importer = framework.GetDrawingImporterFor(PL_FileSpec(c.path));
        if (!c.importerExtension) {
            EXPECT_EQ(importer, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(importer, nullptr) << c.path;
        // Looks for the extension in the importer's list instead of comparing pointers, because
        // the importers live in the loaded modules and the test has no address to compare with.
        auto const extensions = IM_FrameworkImpl::GetExtensions(importer);
        EXPECT_NE(std::find(extensions.begin(), extensions.end(), IM_FrameworkImplTest::U(c.importerExtension)),
                  extensions.end())
            << c.path;
    }
}

// Covers two ways in which others could change a module: by writing to the file itself, and by
// replacing it in a folder that is open to them. Each is tried with the other closed.
TEST(IM_FrameworkImpl, RefusesModulesOthersCouldHaveWritten)
{
    ModuleFolder const folder({"qdtest_import"});
    ::chmod(QFile::encodeName(folder.Path("qdtest_import")).constData(), 0757);
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(nullptr, &messages);
    QStringList warnings;
    IM_FrameworkImplTest::s_warnings = &warnings;
    QtMessageHandler const previous = qInstallMessageHandler(IM_FrameworkImplTest::CollectWarnings);
    framework.ScanFolder(folder.Spec());
    qInstallMessageHandler(previous);
    IM_FrameworkImplTest::s_warnings = nullptr;
    EXPECT_TRUE(framework.GetDrawingImporters().empty());
    // Exactly one message is expected, and it must give the module's full path, so that a user can
    // tell which file was refused.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(folder.Path("qdtest_import"))) << warnings[0].toStdString();

    ::chmod(QFile::encodeName(folder.Path("qdtest_import")).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(folder.Path("qdtest_import")).absolutePath()).constData(), 0777);
    UT_String why;
    // The file is back to 0755 at this point and the folder is at 0777, so a refusal can only come
    // from the folder. The function is called directly, without a scan.
    EXPECT_FALSE(IM_FrameworkImpl::IsTrustedModule(
        folder.Spec(), PL_FileSpec(UT_String(folder.Path("qdtest_import").toStdU16String())), why));
    ::chmod(QFile::encodeName(QFileInfo(folder.Path("qdtest_import")).absolutePath()).constData(), 0700);
}

TEST(IM_FrameworkImpl, RegistersEachImporterOnceAndUnregisters)
{
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(nullptr, &messages);
    FakeImporter one("One", {"one"});
    framework.RegisterDrawingImporter(&one);
    // A second registration and a null are both ignored, which leaves one entry. Removing an
    // importer that is already gone does nothing either.
    framework.RegisterDrawingImporter(&one);
    framework.RegisterDrawingImporter(nullptr);
    EXPECT_EQ(framework.GetDrawingImporters().size(), 1u);
    framework.UnregisterDrawingImporter(&one);
    framework.UnregisterDrawingImporter(&one);
    EXPECT_TRUE(framework.GetDrawingImporters().empty());
    EXPECT_EQ(framework.GetMessageHandler(), &messages);
}

TEST(IM_FrameworkImpl, BuildsTheOpenFileFilter)
{
    // The fakes are declared before the frameworks that hold pointers to them, so they outlive
    // them.
    FakeImporter other("Other ", {"xyz", "q"});
    FakeImporter withAi("Vector ", {"ai", "vec"});
    struct Case
    {
        std::vector<SDK_DrawingImporter*> importers;
        const char* filter;
    } const cases[] = {
        {{}, "All Supported Types (*.ai);;Illustrator Files (*.ai);;All Files (*)"},
        {{&other}, "All Supported Types (*.xyz *.q *.ai);;Illustrator Files (*.ai);;Other (*.xyz *.q);;All Files (*)"},
        {{&withAi}, "All Supported Types (*.vec *.ai);;Illustrator Files (*.ai);;Vector (*.ai *.vec);;All Files (*)"},
    };
    for (auto const& c : cases) {
        // A new framework for each row keeps the importers of one row out of the next row's
        // filter.
        IM_MessageHandlerImpl messages;
        IM_FrameworkImpl framework(nullptr, &messages);
        for (SDK_DrawingImporter* importer : c.importers)
            framework.RegisterDrawingImporter(importer);
        EXPECT_EQ(framework.BuildDialogFilter(), IM_FrameworkImplTest::U(c.filter));
    }
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(nullptr, &messages);
    framework.RegisterDrawingImporter(&other);
    EXPECT_EQ(framework.GetDrawingImporterFor(PL_FileSpec("/x/Y.XYZ")), &other);
    // The filter offers ai even though no registered importer lists it, so the lookup for such a
    // file gives null.
    EXPECT_EQ(framework.GetDrawingImporterFor(PL_FileSpec("/x/Y.ai")), nullptr);
}

TEST(IM_MessageHandlerImpl, ReportsEachKnownFeatureOnceInOrder)
{
    IM_MessageHandlerImpl handler;
    UT_String report;
    handler.GetReport(report);
    EXPECT_TRUE(report.empty());
    // Of these six values, 2 and 8 are known features and each counts once. The values 9 and -1
    // lie outside the known range and must be dropped, which leaves the two features expected
    // below.
    for (int feature : {8, 9, -1, 2, 8, 2})
        handler.HandleUnsupportedFeatureWarning(SDK_MessageHandler::UnsupportedFeature(feature));
    EXPECT_EQ(handler.GetFeatures(),
              (IM_MessageHandlerImpl::Features{SDK_MessageHandler::EO_FILL, SDK_MessageHandler::OTHER}));
    handler.GetReport(report);
    EXPECT_FALSE(report.empty());
    EXPECT_EQ(report.back(), u'\n');
    // Text arrives as 16-bit units ended by a zero. Sending it twice stores it once, and a null
    // text stores nothing.
    unsigned short const text[] = {'h', 'i', 0};
    handler.HandleMessage(3, text);
    handler.HandleMessage(3, text);
    handler.HandleMessage(3, nullptr);
    EXPECT_EQ(handler.GetMessages().size(), 1u);
    handler.Clear();
    EXPECT_TRUE(handler.GetFeatures().empty());
    EXPECT_TRUE(handler.GetMessages().empty());
}

TEST(IM_MessageHandlerImpl, IgnoresFeaturesTheUserSuppressed)
{
    // The suppression is set through a static call and is not tied to one handler, so a handler
    // created afterwards must already respect it.
    IM_MessageHandlerImpl::DoNotMessagesAgain({SDK_MessageHandler::LINE_DASH});
    IM_MessageHandlerImpl handler;
    handler.HandleUnsupportedFeatureWarning(SDK_MessageHandler::LINE_DASH);
    UT_String report;
    handler.GetReport(report);
    EXPECT_TRUE(report.empty());
    // Lifts the suppression again, or it would carry over into later tests in the same process.
    ShowMeAllAnnoyingMessageAgain();
}

TEST(Import_MessageHandler, CollectsEachTextOnceAndDeclinesQuestions)
{
    Import_MessageHandler handler;
    UT_String const warning = IM_FrameworkImplTest::U("bad colour");
    // A warning without buttons is answered with 1, also when its text is a repeat. A question
    // with two buttons is answered with 0, and its text is left out of the collected messages, as
    // the single line expected below shows.
    EXPECT_EQ(handler.HandleMessage(UT_MessageHandler::kWarning, {}, warning, {}, {}, {}), 1);
    EXPECT_EQ(handler.HandleMessage(UT_MessageHandler::kWarning, {}, warning, {}, {}, {}), 1);
    EXPECT_EQ(handler.HandleMessage(UT_MessageHandler::kInformation, {}, IM_FrameworkImplTest::U("go on?"),
                                    IM_FrameworkImplTest::U("Yes"), IM_FrameworkImplTest::U("No"), {}),
              0);
    UT_String out;
    EXPECT_TRUE(handler.GetMessages(out));
    EXPECT_EQ(out, IM_FrameworkImplTest::U("bad colour\n"));
    UT_String none;
    // With nothing collected, GetMessages answers false.
    EXPECT_FALSE(Import_MessageHandler().GetMessages(none));
}

// The test plug-in "qdtest_reentrant" asks for the framework from inside its entry through this.
extern "C" __attribute__((visibility("default"))) SDK_Framework* QdTest_FrameworkInstance()
{
    // C linkage gives the function an unmangled name and default visibility exports it, so a
    // plug-in can find it in the running program. The call arrives while the first GetInstance may
    // still be scanning, so it must get the same framework back and not start another scan.
    return &IM_FrameworkImpl::GetInstance();
}

// The process's one framework is built at the first GetInstance, so this runs in a fresh copy of the test program.
TEST(IM_FrameworkImpl, GetInstanceFromAPluginEntryAnswersTheSameFrameworkWithoutScanningAgain)
{
    // In this style the child runs the test program again from the start instead of continuing
    // from a fork, so instances created by earlier tests are not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The plug-in folder is set before the first GetInstance, which is the call that scans it. The
    // child exits with 0 only if one importer with the expected name is registered and a later
    // GetInstance answers the same address. Any other outcome, a crash or endless recursion
    // included, fails the test.
    EXPECT_EXIT(
        {
            ModuleFolder const folder({"qdtest_reentrant"});
            IM_FrameworkImpl::SetPluginFolder(folder.Spec());
            IM_FrameworkImpl& framework = IM_FrameworkImpl::GetInstance();
            const auto& importers = framework.GetDrawingImporters();
            const bool once = importers.size() == 1 && IM_FrameworkImpl::GetFormatName(*importers.begin()) ==
                                                           IM_FrameworkImplTest::U("Quendala Test Drawing ");
            std::_Exit(once && &IM_FrameworkImpl::GetInstance() == &framework ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
