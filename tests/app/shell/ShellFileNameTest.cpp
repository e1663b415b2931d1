#include "ShellTestSupport.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_RecentFileList.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <dirent.h>
#include <set>
#include <string>

namespace {

// The names in a folder, as the bytes the system gives.
std::set<std::string> EntryBytesOf(PL_FileSpec const& folder)
{
    std::set<std::string> names;
    if (DIR* listing = opendir(folder.GetUTF8Path().c_str())) {
        while (dirent const* entry = readdir(listing)) {
            std::string const name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(listing);
    }
    return names;
}

// Every name under the folder, folders searched through.
void CollectEntryBytesUnder(std::string const& folder, std::set<std::string>& names)
{
    for (std::string const& name : EntryBytesOf(PL_FileSpec(folder.c_str()))) {
        names.insert(name);
        std::string const path = folder + "/" + name;
        if (PL_FileSpec(path.c_str()).IsFolder())
            CollectEntryBytesUnder(path, names);
    }
}

PL_FileSpec ItemNamedByBytes(PL_FileSpec const& folder, std::string const& name)
{
    return PL_FileSpec((folder.GetUTF8Path() + "/" + name).c_str());
}

} // namespace

// A project folder named in Latin-1, as an older system would have written it: opened from the command line, saved
// in place and saved beside itself, always under its own bytes, and shown with a readable name.
TEST_F(ShellTest, AProjectNamedWithBytesThatAreNotUTF8OpensAndSavesUnderItsOwnName)
{
    std::string const latin = "F\xe9lm";
    PL_FileSpec const folder = ItemNamedByBytes(m_home.Root(), latin + ".qdpd");
    {
        QDSDocument& document = StartWithNewProject();
        SaveSampleProject(document, "Sample.qdpd");
        ASSERT_TRUE(document.SaveAsFolder(folder));
        Stop();
    }
    EXPECT_EQ(EntryBytesOf(folder).count(latin + ".qdp"), 1u);

    Start({folder.GetUTF8Path()});
    ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));
    QDSDocument& document = *m_application->GetWorkingDoc();
    EXPECT_EQ(document.GetProjectFolder(), folder);
    EXPECT_EQ(document.GetAnimationSet()->GetDopeSheetAt(1)->GetName(), UT_String("Second"));
    EXPECT_EQ(m_application->GetRecentFileList()->GetFileSpec(0), ItemNamedByBytes(folder, latin + ".qdp"));
    EXPECT_TRUE(m_application->GetMainWindow()->windowTitle().endsWith(QString::fromUtf8(" - F\xef\xbf\xbdlm[*]")))
        << m_application->GetMainWindow()->windowTitle().toStdString();

    document.GetAnimationSet()->SettingsChanged(30, 800, 600);
    document.GetAnimationSet()->SetModified(true);
    ASSERT_TRUE(document.save());
    PL_FileSpec const beside = ItemNamedByBytes(m_home.Root(), latin + " 2.qdpd");
    ASSERT_TRUE(document.SaveAsFolder(beside));
    EXPECT_EQ(EntryBytesOf(m_home.Root()).count(latin + ".qdpd"), 1u);
    EXPECT_EQ(EntryBytesOf(beside).count(latin + " 2.qdp"), 1u);
    Stop();

    // Both reopen with what was saved; nothing was written under a changed name.
    for (PL_FileSpec const& saved : {folder, beside}) {
        Start({saved.GetUTF8Path()});
        ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; })) << saved;
        EXPECT_EQ(m_application->GetWorkingDoc()->GetAnimationSet()->GetFrameRate(), 30) << saved;
        Stop();
    }
    std::set<std::string> everyName;
    CollectEntryBytesUnder(m_home.Root().GetUTF8Path(), everyName);
    EXPECT_EQ(everyName.count(latin + ".qdp"), 1u);
    for (std::string const& name : everyName)
        EXPECT_EQ(name.find("\xef\xbf\xbd"), std::string::npos) << name;
}
