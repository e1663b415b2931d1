#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/imagecodec/auto_handle.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

// The bytes of one imported sound file, shared by every sound cell that plays it (through UT_SharedPtr), with what
// is derived from the whole file: its format once known, and its waveform (pairs of signed bytes, left and right, at
// 1500 pairs a second). The bytes are either in memory or in a file of the project's sound folder, read on first
// use; a failed read is not retried. The waveform is cached beside the sound file in "<name>.wff".
//
// The project's sound file manager creates these objects and drives their saving; the calls ending in _priv are
// its own. A sound's name is also its file name in the sound folder, so a name that could reach outside that folder
// ("", ".", "..", anything with a separator) is refused wherever a name comes in.
class MMX_SoundData : public UT_ShareBase
{
public:
    struct SoundFormat
    {
        std::uint32_t sampleRate = 0; // native rate in Hz, integer part
        std::uint16_t bitsPerSample = 0;
        std::uint16_t channels = 0;
        float duration = 0;            // seconds: sampleCount / sampleRate
        std::uint32_t sampleCount = 0; // frames at the native rate
    };
    using WaveFormPair = std::pair<signed char, signed char>;
    using WaveForm = std::vector<WaveFormPair>;

    MMX_SoundData();
    // Deletes the scratch file from the disk.
    ~MMX_SoundData() override;
    MMX_SoundData(MMX_SoundData const&) = delete;
    MMX_SoundData& operator=(MMX_SoundData const&) = delete;

    // Whether a name can be a sound's file name in the sound folder.
    static bool IsValidSoundName(UT_String const& name);

    // Reads the whole file into memory under the name. False when sounds cannot be decoded, the file is missing or
    // empty, or the name is refused.
    bool ImportFile_priv(PL_FileSpec const& file, UT_String const& name);
    // A copy of the bytes under the name; drops the waveform. False as above.
    bool ImportFile_priv(char const* bytes, unsigned long length, UT_String const& name);
    // The sound lives in the folder under the name; nothing is read yet. False for a refused name.
    bool OpenFile_priv(UT_String const& name, PL_FileSpec const& folder);
    // Appends to the bytes held (a stream built piece by piece); nothing without bytes.
    void AddData(char const* bytes, unsigned long length);
    // True when the sound's bytes (read if needed) are exactly these.
    bool IsSameSound(char const* bytes, unsigned long length);

    // The bytes, read from the sound folder on first use; null without bytes. The handle stays owned here; it
    // moves only when AddData appends.
    QT_Handle GetSoundDataHandle(unsigned long& length);
    char const* GetSoundDataPtr(unsigned long& length);
    // The bytes never move while held, so locking has nothing to do.
    void LockData() {}
    void UnlockData() {}

    // The sound file in the folder; false (out untouched) when the sound is not file-backed.
    bool GetFileSpec(PL_FileSpec& out) const;
    UT_String const& GetName() const { return m_name; }
    // The text after the last '.' of the name, empty without one.
    UT_String GetExtension() const;
    // No file type is known for a sound.
    int GetType() const { return 0; }
    bool IsFileBacked() const { return m_fileBacked; }
    bool IsUnreadable() const { return m_unreadable; }

    // Copies the format either way; true when it is known.
    bool GetSoundFormat(SoundFormat& out) const;
    void SetSoundFormat(SoundFormat const& format);

    // The waveform held, or the one of the cache file when the sound is file-backed; null when none.
    WaveForm const* LoadWFFData();
    WaveForm const* GetWaveForm() const { return m_waveForm.get(); }
    void SetWFFData(std::unique_ptr<WaveForm> waveForm);

    PL_FileSpec const& GetScratchFile() const { return m_scratchFile; }
    // Deletes the current scratch file (a regular file only) and takes the new spec.
    void SetScratchFile(PL_FileSpec const& file);
    // The name with its last extension replaced by "wff" (".wff" appended without one).
    UT_String GetWffFileName() const;

    // Writes what the folder lacks (the sound file once, the waveform cache) through the save log: each to its
    // temporary name first, registered only when written completely. With replaceExisting, a file of the name that
    // holds another sound is replaced, and a cache beside it that this sound cannot rewrite is removed. Throws
    // DB_Exception (and marks the save failed) when a file cannot be written or the name is refused.
    bool DoSave(PL_FileSpec const& folder, bool replaceExisting = false);
    // Registers the deletion of the sound file and its cache file in the folder; false when the sound file is not
    // there or the name is refused.
    bool RemoveFile(PL_FileSpec const& folder);

    bool ReadFile(PL_FileSpec const& file);
    // Null for an unknown magic.
    static std::unique_ptr<WaveForm> ReadWaveForm(std::FILE* file);
    static bool WriteWaveForm(std::FILE* file, WaveForm const& waveForm);
    // The cache file's image: "BINW" and the pairs.
    static std::vector<unsigned char> WaveFormImage(WaveForm const& waveForm);

private:
    // The folder's item of that name; false when the name cannot be one.
    static bool ChildOf(PL_FileSpec const& folder, UT_String const& name, PL_FileSpec& out);
    static void WriteSaveFile(PL_FileSpec const& target, unsigned char const* bytes, std::size_t count);

    std::unique_ptr<QByteArray> m_data;
    std::unique_ptr<WaveForm> m_waveForm;
    PL_FileSpec m_scratchFile;
    bool m_formatKnown = false;
    SoundFormat m_format;
    UT_String m_name;
    bool m_fileBacked = false;
    bool m_unreadable = false;
    PL_FileSpec m_folder;
};
