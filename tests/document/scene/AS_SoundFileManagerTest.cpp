/*
 * Tests how the project's sound file manager names, shares and saves sounds. Importing a file,
 * handing over bytes and opening by name each return a shared entry, and the tests compare these
 * pointers to see when an entry is reused. Save runs a full project save into a temporary folder,
 * after which the tests look at the files under Sound. A sound must be placed on a level of the
 * scene to count as used; otherwise the save drops it.
 */
#include "SoundLevelTestSupport.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_ErrorLog.h"
#include "foundation/database/DB_SaveLog.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SoundFiles : public SoundProject
{
protected:
    AS_SoundFileManager& Manager() { return *m_project->GetSoundFileManager(); }

    static QByteArray Bytes(const std::vector<unsigned char>& bytes)
    {
        // The array copies the bytes, so a caller may pass a temporary vector.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so comparing with real sound bytes also
        // fails when the file is missing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The UTF-8 array is a temporary that lasts until the end of this expression, long enough for
    // the constructor to read it.
    PL_FileSpec Spec(const QString& path) const { return PL_FileSpec(path.toUtf8().constData()); }

    // Gives the scene a sound level over the project's sounds, so that a save finds them in use.
    AS_SoundLevel* AddLevelToScene()
    {
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        AS_SoundLevel* level = AS_SoundLevel::BuildLevel(UT_String("Voice"), scene->GetNextLevelId());
        scene->AddLevel(level);
        return level;
    }

    // Stores the project into the folder and commits the save.
    void Save(const QString& folder)
    {
        m_project->Set_AnimationSet_Name(UT_String("Show"));
        UT_RecordingMessageHandler handler;
        // The handler is declared before the setter, so it is destroyed after it and is never left
        // registered once gone.
        UT_MsgHandlerSetter setter(&handler);
        {
            // Both logs are held across the store and the commit, so that Execute works on the log
            // that was current while the project was stored.
            SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
            SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
            ASSERT_TRUE(CDatabaseManager::StoreAnimationSet(Spec(folder), m_project.get()));
            // Storing alone doesn't finish the save: the final files are in place only once the
            // save log has been executed.
            ASSERT_TRUE(saveLog->Execute());
            errorLog->SetShownOnDestruction(false);
        }
        // Reported to the project after the commit and after both logs have been released.
        m_project->SaveWasSuccessfull();
    }
};

std::vector<UT_String> NamesOf(const AS_SoundFileManager& manager)
{
    // Names come out in the order of the entries, so the comparisons also check that new sounds
    // are added at the end.
    std::vector<UT_String> names;
    for (const UT_SharedPtr<MMX_SoundData>& entry : manager.GetEntries())
        names.push_back(entry->GetName());
    return names;
}

} // namespace

TEST_F(SoundFiles, SameFileImportedTwiceSharesOneEntryAndAnotherOfItsNameIsNumbered)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("other");
    WriteFile(dir.filePath("voice.wav"), Bytes(WavBytes(100)));
    // Same name but other content, so it must not share the entry of the first file.
    WriteFile(dir.filePath("other/voice.wav"), Bytes(WavBytes(100, 5)));
    const UT_SharedPtr<MMX_SoundData> first = Manager().CreateImportedFile(Spec(dir.filePath("voice.wav")));
    ASSERT_TRUE(first);
    // The same path again gives the very same entry, not an equal copy.
    EXPECT_EQ(Manager().CreateImportedFile(Spec(dir.filePath("voice.wav"))), first);
    const UT_SharedPtr<MMX_SoundData> other = Manager().CreateImportedFile(Spec(dir.filePath("other/voice.wav")));
    ASSERT_TRUE(other);
    // The number goes in front of the extension, so the file stays a .wav.
    EXPECT_EQ(other->GetName(), UT_String("voice 1.wav"));
    // A missing file gives a null pointer and, as the list of names below shows, leaves no entry
    // behind.
    EXPECT_FALSE(Manager().CreateImportedFile(Spec(dir.filePath("missing.wav"))));
    EXPECT_EQ(NamesOf(Manager()), (std::vector<UT_String>{UT_String("voice.wav"), UT_String("voice 1.wav")}));
}

// A copy of a file under another name keeps its own name, and a copy of the same bytes under the first file's name
// in another folder shares its entry.
TEST_F(SoundFiles, ACopyUnderAnotherNameKeepsItsName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("other");
    const QByteArray bytes = Bytes(WavBytes(100));
    WriteFile(dir.filePath("speech.wav"), bytes);
    WriteFile(dir.filePath("copy_ascii.wav"), bytes);
    WriteFile(dir.filePath("other/speech.wav"), bytes);
    const UT_SharedPtr<MMX_SoundData> first = Manager().CreateImportedFile(Spec(dir.filePath("speech.wav")));
    ASSERT_TRUE(first);
    // For files, equal bytes are not enough to share an entry; the name must match too.
    // CreateWithPtr differs here and shares on bytes alone.
    const UT_SharedPtr<MMX_SoundData> copy = Manager().CreateImportedFile(Spec(dir.filePath("copy_ascii.wav")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), UT_String("copy_ascii.wav"));
    EXPECT_EQ(Manager().CreateImportedFile(Spec(dir.filePath("other/speech.wav"))), first);
    EXPECT_EQ(NamesOf(Manager()), (std::vector<UT_String>{UT_String("speech.wav"), UT_String("copy_ascii.wav")}));
}

TEST_F(SoundFiles, UniqueNamesNeverRepeatAnEntrysName)
{
    struct Case
    {
        std::vector<const char*> entries;
        const char* name;
        const char* unique;
    };
    // The number is put before the last dot, so x.y.aiff becomes x.y 1.aiff. In .wav the only dot
    // comes first and there is no stem to number, so the number goes at the end.
    const Case cases[] = {
        {{}, "a.wav", "a.wav"},
        {{"a.wav"}, "a.wav", "a 1.wav"},
        // The numbered name that the first collision gives is already taken by an earlier entry.
        {{"a 1.wav", "a.wav"}, "a.wav", "a 2.wav"},
        {{"a 2.wav", "a 1.wav", "a.wav"}, "a.wav", "a 3.wav"},
        {{".wav"}, ".wav", ".wav 1"},
        {{"x.y.aiff"}, "x.y.aiff", "x.y 1.aiff"},
    };
    for (const Case& c : cases) {
        // Entries named exactly so, as a project read from its folder has them.
        AS_SoundFileManager manager;
        for (const char* entry : c.entries)
            ASSERT_TRUE(manager.CreateOpenFile(UT_String(entry)));
        UT_String name(c.name);
        // The name is changed in place. With a 2, a 1 and a held in that order, a single pass
        // would go by a 2.wav before the name had grown to it, so the search has to go on until no
        // entry matches: a 1, a 2, then a 3.
        manager.FindUniqueName(name);
        EXPECT_EQ(name, UT_String(c.unique)) << c.name << " among " << c.entries.size();
    }
}

TEST_F(SoundFiles, BytesAlreadyHeldReturnTheirEntryUnderItsOwnName)
{
    const std::vector<unsigned char> bytes = WavBytes(100);
    const UT_SharedPtr<MMX_SoundData> held = Manager().CreateWithPtr(UT_String("one.wav"), bytes.data(), bytes.size());
    // The second name is dropped, because the bytes are already held as one.wav.
    EXPECT_EQ(Manager().CreateWithPtr(UT_String("two.wav"), bytes.data(), bytes.size()), held);
    EXPECT_EQ(held->GetName(), UT_String("one.wav"));
    const std::vector<unsigned char> other = WavBytes(100, 3);
    const UT_SharedPtr<MMX_SoundData> second =
        Manager().CreateWithPtr(UT_String("one.wav"), other.data(), other.size());
    EXPECT_NE(second, held);
    // Other bytes under a taken name get a new entry with a numbered name.
    EXPECT_EQ(second->GetName(), UT_String("one 1.wav"));
    // Opening by name finds the first entry, whose name was never changed by the later arrivals.
    EXPECT_EQ(Manager().CreateOpenFile(UT_String("one.wav")), held);
}

TEST_F(SoundFiles, SoundFolderIsWrittenThroughTheSaveAndUnusedSoundsLeaveIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Show");
    AS_SoundLevel* level = AddLevelToScene();
    // Half a second is 11025 samples and, at 24 frames a second, 12 frames.
    ASSERT_EQ(level->Import(Sound("used.wav", 0.5f), 0), 12);
    ASSERT_EQ(level->Import(Sound("dropped.wav", 0.5f, 9), 20), 12);
    Save(folder);
    EXPECT_EQ(ReadFile(folder + "/Sound/used.wav"), Bytes(WavBytes(11025)));
    EXPECT_TRUE(QFile::exists(folder + "/Sound/dropped.wav"));
    // No .new file may remain beside the finished one after the commit.
    EXPECT_FALSE(QFile::exists(folder + "/Sound/used.wav.new"));

    // With its only cell removed, the sound is unused at the next save, which deletes both the
    // file and the entry.
    level->Remove(20);
    Save(folder);
    EXPECT_FALSE(QFile::exists(folder + "/Sound/dropped.wav"));
    EXPECT_EQ(NamesOf(Manager()), (std::vector<UT_String>{UT_String("used.wav")}));
    // A further save with nothing changed must not take the file of a sound still in use for a
    // leftover.
    Save(folder);
    EXPECT_TRUE(QFile::exists(folder + "/Sound/used.wav"));

    // The saved project reads its cells back from the sound folder.
    CAnimationSetObj loaded;
    // The project being read becomes the global current one while it loads; the fixture's project
    // is put back at the end, before the local one is destroyed.
    CAnimationSetObj::s_pAS = &loaded;
    // The root folder is set before loading, since sounds are found by name in the Sound folder
    // below it.
    loaded.SetRootDirectory(Spec(folder));
    ASSERT_TRUE(CDatabaseManager::LoadAnimationSet(Spec(folder + "/Show"), &loaded));
    CDopeSheetObj* scene = loaded.GetDopeSheetAt(0);
    const auto* read = dynamic_cast<const AS_SoundLevel*>(scene->GetLevelPtr(level->GetLevelId()));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCells().size(), 1u);
    unsigned long length = 0;
    ASSERT_NE(read->GetSoundData(0)->GetSoundDataPtr(length), nullptr);
    // The length is that of the whole file, header included, not just of the samples.
    EXPECT_EQ(length, WavBytes(11025).size());
    CAnimationSetObj::s_pAS = m_project.get();
}

// A file of the sound's name that holds another sound is replaced; one holding the same sound is left alone.
TEST_F(SoundFiles, SavingOverAFileOfTheSameNameComparesTheContent)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Show");
    ASSERT_TRUE(QDir().mkpath(folder + "/Sound"));
    WriteFile(folder + "/Sound/voice.wav", Bytes(WavBytes(50, 1)));
    // A waveform file belonging to the sound that is about to be replaced; kept, it would describe
    // the wrong sound.
    WriteFile(folder + "/Sound/voice.wff", QByteArray("BINW\x01\x02", 6));
    WriteFile(folder + "/Sound/same.wav", Bytes(WavBytes(60, 2)));
    AS_SoundLevel* level = AddLevelToScene();
    ASSERT_GT(level->Import(Sound("voice.wav", 0.5f, 3), 0), 0);
    const std::vector<unsigned char> same = WavBytes(60, 2);
    // The same bytes as the file already on disk, so the save has no reason to write it.
    ASSERT_GT(level->Import(Manager().CreateWithPtr(UT_String("same.wav"), same.data(), same.size()), 20), 0);
    // Taken before the save: equal content alone could not tell a file left alone from one
    // rewritten with the same bytes.
    const QDateTime untouched = QFileInfo(folder + "/Sound/same.wav").lastModified();
    Save(folder);
    EXPECT_EQ(ReadFile(folder + "/Sound/voice.wav"), Bytes(WavBytes(11025, 3)));
    EXPECT_FALSE(QFile::exists(folder + "/Sound/voice.wff")) << "the old sound's waveform is gone";
    EXPECT_EQ(ReadFile(folder + "/Sound/same.wav"), Bytes(WavBytes(60, 2)));
    EXPECT_EQ(QFileInfo(folder + "/Sound/same.wav").lastModified(), untouched);
}

// A sound read from the old folder only when needed is still written when the project moves to a new folder.
TEST_F(SoundFiles, UnreadSoundIsWrittenIntoANewProjectFolder)
{
    QTemporaryDir dir;
    const QString oldFolder = dir.filePath("Old");
    ASSERT_TRUE(QDir().mkpath(oldFolder + "/Sound"));
    const QByteArray bytes = Bytes(WavBytes(300, 4));
    WriteFile(oldFolder + "/Sound/voice.wav", bytes);
    // The entry made below carries just a name, which is looked up under this root.
    m_project->SetRootDirectory(Spec(oldFolder));
    const UT_SharedPtr<MMX_SoundData> sound = Manager().CreateOpenFile(UT_String("voice.wav"));
    ASSERT_TRUE(sound);
    MMX_SoundBufferDesc desc;
    // The cell's length comes from the descriptor, 0 to 5, and not from the sound, whose 300
    // samples last less than one frame.
    desc.m_stopFrame = 5;
    AS_SoundLevel* level = AddLevelToScene();
    ASSERT_EQ(level->Import(sound, desc), 5);

    const QString newFolder = dir.filePath("New");
    // The bytes have to be fetched from the old folder before or while the new one is written, or
    // voice.wav would be missing there.
    Save(newFolder);
    EXPECT_EQ(ReadFile(newFolder + "/Sound/voice.wav"), bytes);
}
