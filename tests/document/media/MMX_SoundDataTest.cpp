/*
 * Follows a sound between memory and its folder: importing bytes, saving, reading back on demand,
 * deleting, and keeping a waveform cache beside it. Saving writes temporary files and registers
 * them with the current save log, and deleting registers too; nothing reaches or leaves its final
 * name until the log is executed. The folder tests therefore create a log before DoSave or
 * RemoveFile, and execute it before they look at final names. Each of them works in a temporary
 * directory of its own.
 */
#include "document/media/MMX_SoundData.h"

#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveLog.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/streams/DB_Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using WaveForm = MMX_SoundData::WaveForm;

// Gives a marker text for a file that cannot be opened, so that a missing file and an empty one
// compare differently.
std::string ReadAll(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Opening for writing only empties an existing file, and the bytes are flushed when the file
// object goes at the end. A failed ASSERT leaves just this helper; the calling test goes on.
void WriteAll(QString const& path, std::string const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::unique_ptr<WaveForm> ReadCache(std::string const& bytes)
{
    std::FILE* const file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // A C stream must be repositioned between writing and reading; this also puts the reader at
    // the first byte.
    std::rewind(file);
    auto waveForm = MMX_SoundData::ReadWaveForm(file);
    std::fclose(file);
    return waveForm;
}

class SoundDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The sounds get a folder below the temporary one, which leaves room beside it for tests
        // that need a second folder. Everything is deleted along with m_dir.
        QDir(m_dir.path()).mkdir("sounds");
        m_folder = PL_FileSpec(m_dir.filePath("sounds").toUtf8().constData());
    }
    QString Path(char const* name) const { return m_dir.filePath(QString("sounds/") + name); }
    bool Exists(char const* name) const { return QFile::exists(Path(name)); }

    static UT_SharedPtr<MMX_SoundData> Sound(char const* name, std::string const& bytes, bool withWaveForm)
    {
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        EXPECT_TRUE(sound->ImportFile_priv(bytes.data(), static_cast<unsigned long>(bytes.size()), UT_String(name)));
        // The pairs include -128 and 127, the limits of a signed byte, so that a wrong sign or
        // range shows in the saved bytes.
        if (withWaveForm)
            sound->SetWFFData(std::make_unique<WaveForm>(WaveForm{{1, -1}, {100, -100}, {-128, 127}}));
        return sound;
    }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
};

TEST(SoundData, CacheNameReplacesTheLastExtension)
{
    struct Case
    {
        char const* name;
        char const* cache;
        char const* extension;
    };
    // Only the text after the last dot is replaced: take.2.aiff keeps its .2. A name without a dot
    // gains the extension, and one ending in a dot does not get a second.
    for (Case const& c : {Case{"voice.wav", "voice.wff", "wav"}, Case{"voice", "voice.wff", ""},
                          Case{"take.2.aiff", "take.2.wff", "aiff"}, Case{"end.", "end.wff", ""}}) {
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        ASSERT_TRUE(sound->ImportFile_priv("x", 1, UT_String(c.name)));
        EXPECT_EQ(sound->GetWffFileName(), UT_String(c.cache)) << c.name;
        EXPECT_EQ(sound->GetExtension(), UT_String(c.extension)) << c.name;
    }
}

TEST(SoundData, NamesThatCouldLeaveTheSoundFolderAreRefused)
{
    // Importing, opening and the static check must refuse the same names, since each of them can
    // be the way a name first arrives.
    for (char const* name : {"", ".", "..", "../voice.wav", "a/b.wav", "a\\b.wav", "/etc/passwd", "c:voice.wav"}) {
        MMX_SoundData sound;
        EXPECT_FALSE(sound.ImportFile_priv("x", 1, UT_String(name))) << name;
        EXPECT_FALSE(sound.OpenFile_priv(UT_String(name), PL_FileSpec("/tmp"))) << name;
        EXPECT_FALSE(MMX_SoundData::IsValidSoundName(UT_String(name))) << name;
    }
    // The length is given because the literal would otherwise end at the zero character. C file
    // functions would stop there too and use a different name from the one checked.
    EXPECT_FALSE(MMX_SoundData::IsValidSoundName(UT_String(std::u16string(u"a\0b", 3))));
    // Dots are refused only when the whole name is one or two of them.
    EXPECT_TRUE(MMX_SoundData::IsValidSoundName(UT_String("...wav")));
}

TEST(SoundData, SameSoundMeansSameLengthAndBytes)
{
    MMX_SoundData sound;
    ASSERT_TRUE(sound.ImportFile_priv("abcd", 4, UT_String("a.wav")));
    EXPECT_TRUE(sound.IsSameSound("abcd", 4));
    // Longer data that starts with the same four bytes is still a different sound, so the lengths
    // must be compared as well.
    EXPECT_FALSE(sound.IsSameSound("abcde", 5));
    EXPECT_FALSE(sound.IsSameSound("abce", 4));
    sound.AddData("ef", 2);
    EXPECT_TRUE(sound.IsSameSound("abcdef", 6));
}

TEST(SoundData, AddDataWithoutBytesDoesNothing)
{
    MMX_SoundData sound;
    sound.AddData("ab", 2);
    // Starts at 7 so that the 0 below shows the call sets the length even when it has no bytes to
    // give.
    unsigned long length = 7;
    EXPECT_EQ(sound.GetSoundDataPtr(length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(SoundData, CacheFileForms)
{
    struct Case
    {
        std::string bytes;
        bool loads;
        WaveForm pairs;
    };
    // BINW is followed by signed bytes in pairs, so ff is -1 and 80 is -128, and an odd last byte
    // is dropped. TXTW is followed by numbers cut to a signed byte: 300 is 0x12C, and its low byte
    // 0x2C is 44. Hex and octal are read as in C, so 010 is 8. Reading ends at the first word that
    // is no number. A bare BINW is a valid empty waveform, whereas a short or unknown tag loads
    // nothing.
    std::vector<Case> const cases{
        {std::string("BINW\x01\xff\x7f\x80", 8), true, {{1, -1}, {127, -128}}},
        {std::string("BINW\x05\x06\x07", 7), true, {{5, 6}}},
        {"BINW", true, {}},
        {"TXTW 12 -3 300 4", true, {{12, -3}, {44, 4}}},
        {"TXTW 0x10 010 1 2 3", true, {{16, 8}, {1, 2}}},
        {"TXTW 1 2 three 4", true, {{1, 2}}},
        {"TXTW 99999999999999999999999 1", true, {{-1, 1}}},
        {"WAVE 1 2", false, {}},
        {"BIN", false, {}},
        {"", false, {}},
    };
    for (Case const& c : cases) {
        auto const waveForm = ReadCache(c.bytes);
        ASSERT_EQ(waveForm != nullptr, c.loads) << c.bytes;
        if (waveForm) {
            EXPECT_EQ(*waveForm, c.pairs) << c.bytes;
        }
    }
}

TEST_F(SoundDataFolder, SaveWritesTemporaryFilesThatTheCommitMovesIntoPlace)
{
    auto const sound = Sound("voice.wav", "RIFF-bytes", true);
    {
        SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
        ASSERT_TRUE(sound->DoSave(m_folder));
        EXPECT_TRUE(sound->IsFileBacked());
        EXPECT_EQ(ReadAll(Path("voice.wav.new")), "RIFF-bytes");
        // The tag, then each pair as two signed bytes: 100 is 64 in hex, -100 is 9c, -128 is 80.
        EXPECT_EQ(ReadAll(Path("voice.wff.new")), std::string("BINW\x01\xff\x64\x9c\x80\x7f", 10));
        EXPECT_FALSE(Exists("voice.wav"));
        // One entry for the sound and one for its cache.
        EXPECT_EQ(log->GetEntries().items.size(), 2u);
        EXPECT_TRUE(log->Execute());
    }
    EXPECT_EQ(ReadAll(Path("voice.wav")), "RIFF-bytes");
    EXPECT_TRUE(Exists("voice.wff"));
    PL_FileSpec file;
    ASSERT_TRUE(sound->GetFileSpec(file));
    EXPECT_EQ(file.GetFilePath().ToQString(), Path("voice.wav"));

    // Saved once, the sound file is never written again.
    SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
    ASSERT_TRUE(sound->DoSave(m_folder));
    EXPECT_TRUE(log->GetEntries().items.empty());
    EXPECT_FALSE(Exists("voice.wav.new"));
}

TEST_F(SoundDataFolder, FailedWriteIsAnErrorAndNothingIsRegistered)
{
    auto const sound = Sound("voice.wav", "RIFF-bytes", false);
    // A folder where the temporary file should go: no one, not even the superuser, can write it.
    ASSERT_TRUE(QDir(m_dir.filePath("sounds")).mkdir("voice.wav.new"));
    SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
    // A failed write throws, aborts the log and registers nothing. The sound keeps its ten bytes
    // in memory and does not count as backed by a file, so its content is not lost.
    EXPECT_THROW(sound->DoSave(m_folder), DB_Exception);
    EXPECT_TRUE(log->IsAborted());
    EXPECT_TRUE(log->GetEntries().items.empty());
    EXPECT_FALSE(sound->IsFileBacked());
    unsigned long length = 0;
    EXPECT_NE(sound->GetSoundDataPtr(length), nullptr);
    EXPECT_EQ(length, 10u);
}

TEST_F(SoundDataFolder, FileBackedSoundReadsLazilyAndLoadsItsCache)
{
    WriteAll(Path("voice.wav"), "file-bytes");
    WriteAll(Path("voice.wff"), std::string("BINW\x03\x04", 6));
    MMX_SoundData sound;
    ASSERT_TRUE(sound.OpenFile_priv(UT_String("voice.wav"), m_folder));
    // The cache loads before anything has asked for the sound's own bytes, so showing a waveform
    // does not require reading the sound.
    ASSERT_NE(sound.LoadWFFData(), nullptr);
    EXPECT_EQ(*sound.LoadWFFData(), (WaveForm{{3, 4}}));
    unsigned long length = 0;
    char const* const bytes = sound.GetSoundDataPtr(length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, length), "file-bytes");
}

TEST_F(SoundDataFolder, MissingOrEmptySoundFileIsUnreadableForGood)
{
    WriteAll(Path("empty.wav"), "");
    for (char const* name : {"missing.wav", "empty.wav"}) {
        MMX_SoundData sound;
        // Opening succeeds even for a missing file, because the file is not read until its bytes
        // are asked for.
        ASSERT_TRUE(sound.OpenFile_priv(UT_String(name), m_folder));
        unsigned long length = 1;
        EXPECT_EQ(sound.GetSoundDataHandle(length), nullptr);
        EXPECT_TRUE(sound.IsUnreadable());
        // The file is readable from here on, yet the sound must stay unreadable: the first failure
        // is remembered.
        WriteAll(Path(name), "now-there");
        EXPECT_EQ(sound.GetSoundDataHandle(length), nullptr) << "a failed read is not retried";
        EXPECT_EQ(sound.LoadWFFData(), nullptr);
    }
}

TEST_F(SoundDataFolder, SavingIntoAnotherFolderCarriesTheUnreadBytes)
{
    WriteAll(Path("voice.wav"), "file-bytes");
    QDir(m_dir.path()).mkdir("elsewhere");
    PL_FileSpec const elsewhere(m_dir.filePath("elsewhere").toUtf8().constData());
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    // Nothing reads the bytes before the save, so DoSave itself has to fetch them from the old
    // folder before it writes to the new one.
    ASSERT_TRUE(sound->OpenFile_priv(UT_String("voice.wav"), m_folder));
    {
        SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
        ASSERT_TRUE(sound->DoSave(elsewhere));
        EXPECT_TRUE(log->Execute());
    }
    EXPECT_EQ(ReadAll(m_dir.filePath("elsewhere/voice.wav")), "file-bytes");
}

TEST_F(SoundDataFolder, RemoveRegistersDeletionOfSoundAndCacheOnly)
{
    WriteAll(Path("voice.wav"), "file-bytes");
    WriteAll(Path("voice.wff"), "BINW");
    MMX_SoundData sound;
    ASSERT_TRUE(sound.OpenFile_priv(UT_String("voice.wav"), m_folder));
    {
        SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
        EXPECT_TRUE(sound.RemoveFile(m_folder));
        EXPECT_EQ(log->GetEntries().items.size(), 2u);
        EXPECT_TRUE(log->Execute());
    }
    EXPECT_FALSE(Exists("voice.wav"));
    EXPECT_FALSE(Exists("voice.wff"));

    SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
    // A file-backed sound whose file has gone makes the removal fail, while a sound held only in
    // memory has nothing to delete and succeeds. Neither leaves an entry in the log.
    EXPECT_FALSE(sound.RemoveFile(m_folder)) << "the sound file is gone";
    MMX_SoundData memoryOnly;
    ASSERT_TRUE(memoryOnly.ImportFile_priv("x", 1, UT_String("other.wav")));
    EXPECT_TRUE(memoryOnly.RemoveFile(m_folder));
    EXPECT_TRUE(log->GetEntries().items.empty());
}

TEST_F(SoundDataFolder, ScratchSpecNamingAFolderNeverDeletesIt)
{
    QDir(m_dir.path()).mkdir("keep");
    WriteAll(m_dir.filePath("keep/inside"), "x");
    WriteAll(m_dir.filePath("scratch.raw"), "x");
    {
        MMX_SoundData sound;
        sound.SetScratchFile(PL_FileSpec(m_dir.filePath("keep").toUtf8().constData()));
        // Setting a second spec drops the first, and the end of the scope drops the second. The
        // scratch file is deleted then, but the folder and its content must remain.
        sound.SetScratchFile(PL_FileSpec(m_dir.filePath("scratch.raw").toUtf8().constData()));
        EXPECT_TRUE(QFile::exists(m_dir.filePath("keep/inside")));
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath("scratch.raw")));
}

} // namespace
