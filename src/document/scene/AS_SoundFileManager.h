#pragma once

#include "foundation/files/PL_FileSpec.h"

// The sound data of the project and its files in the project's "Sound" folder. So far it only knows that folder; the
// sound entries and their saving come with the sound-file manager proper, which replaces this class.
class AS_SoundFileManager
{
public:
    AS_SoundFileManager() = default;
    AS_SoundFileManager(const AS_SoundFileManager&) = delete;
    AS_SoundFileManager& operator=(const AS_SoundFileManager&) = delete;

    // The manager of the current project; null when no project is open.
    static AS_SoundFileManager* GetInstance();

    void SetRootDirectory(const PL_FileSpec& folder) { m_rootDirectory = folder; }
    const PL_FileSpec& GetRootDirectory() const { return m_rootDirectory; }
    // Writes the sound files while the project is stored.
    void SaveAllSoundFiles();
    // Told by the project after a successful save.
    void AfterStoreCompleted();

private:
    PL_FileSpec m_rootDirectory;
};
