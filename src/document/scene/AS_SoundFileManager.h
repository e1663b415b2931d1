#pragma once

#include "document/media/MMX_SoundData.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <vector>

// The project's store of sound data: every imported sound file, every sound that arrives as bytes (drag, template,
// undo and clipboard streams) and every sound a loaded project names is one entry, under a name unique among the
// entries. Sound buffers share the entries; an entry that only the manager still holds is dropped at the first
// successful save, and its file with it.
//
// The entries are saved as files of their names in the "Sound" folder of the project folder.
class AS_SoundFileManager
{
public:
    // The subfolder of the project folder that holds the sound files.
    static constexpr char16_t s_soundSubDir[] = u"Sound";

    AS_SoundFileManager() = default;
    AS_SoundFileManager(const AS_SoundFileManager&) = delete;
    AS_SoundFileManager& operator=(const AS_SoundFileManager&) = delete;
    ~AS_SoundFileManager();

    // The manager of the current project; null when no project is open.
    static AS_SoundFileManager* GetInstance();

    void SetRootDirectory(const PL_FileSpec& folder) { m_rootDirectory = folder; }
    const PL_FileSpec& GetRootDirectory() const { return m_rootDirectory; }
    // The root folder and "Sound"; invalid while the project has no folder.
    PL_FileSpec GetSoundDirectory() const;

    // The entry of exactly that name, or null.
    UT_SharedPtr<MMX_SoundData> Find(const UT_String& name) const;
    // The entry of that name when it holds these bytes; else the first entry that holds them; else null.
    UT_SharedPtr<MMX_SoundData> Find(const UT_String& name, const unsigned char* bytes, unsigned long length) const;
    bool SpecExist(const UT_String& name) const { return static_cast<bool>(Find(name)); }

    // The sound of a file being imported: the entry of the file's name when it holds the same bytes, or a new one
    // under the file's name made unique (so a copy under another name keeps its own name). Null when the file cannot be
    // read or sounds are unavailable.
    UT_SharedPtr<MMX_SoundData> CreateImportedFile(const PL_FileSpec& file);
    // The entry of a name read from a project file; a new entry reading the sound folder's file of that name when
    // the project has none. Null only for a name that cannot be a file name of the sound folder.
    UT_SharedPtr<MMX_SoundData> CreateOpenFile(const UT_String& name);
    // An entry holding the bytes; new ones get a unique form of the name (the data's own name tells which), with the
    // extension of the format the bytes hold added to a name that has none. Null when the bytes cannot become sound
    // data.
    UT_SharedPtr<MMX_SoundData> CreateWithPtr(const UT_String& name, const unsigned char* bytes, unsigned long length);

    // Writes the sounds in use into the sound folder and registers the removal of the files of sounds no longer in
    // use, all through the save transaction. Called while the project is stored to its folder.
    void SaveAllSoundFiles();
    // Forgets the entries nothing shares any more; called after a successful save.
    void AfterStoreCompleted();

    // Turns the name into one no entry has: "base<n>.ext" forms counting up from 1.
    void FindUniqueName(UT_String& name) const;

    const std::vector<UT_SharedPtr<MMX_SoundData>>& GetEntries() const { return m_entries; }

private:
    UT_SharedPtr<MMX_SoundData> Append(MMX_SoundData* sound);

    PL_FileSpec m_rootDirectory;
    std::vector<UT_SharedPtr<MMX_SoundData>> m_entries;
};
