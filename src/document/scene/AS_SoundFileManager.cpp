#include "document/scene/AS_SoundFileManager.h"

#include "document/media/MMX_Util.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <memory>

namespace {

QByteArray HashOf(const char* bytes, qsizetype length)
{
    return QCryptographicHash::hash(QByteArrayView(bytes, length), QCryptographicHash::Sha256);
}

// Whether the folder holds a file of the sound's name whose content is another sound. The sound's own saved file
// is never another; for any other file the lengths and then the hashes of the contents decide.
bool FolderHoldsAnotherSound(MMX_SoundData& sound, const PL_FileSpec& folder)
{
    PL_FileSpec target = folder;
    if (!MMX_SoundData::IsValidSoundName(sound.GetName()) || target.Add(sound.GetName()) != 0 || !target.IsFile())
        return false;
    PL_FileSpec own;
    if (sound.GetFileSpec(own) && own == target)
        return false;
    unsigned long length = 0;
    const char* bytes = sound.GetSoundDataPtr(length);
    if (!bytes)
        return false;
    QFile file(target.GetFilePath().ToQString());
    if (file.size() != static_cast<qint64>(length))
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QCryptographicHash onDisk(QCryptographicHash::Sha256);
    if (!onDisk.addData(&file))
        return true;
    return onDisk.result() != HashOf(bytes, static_cast<qsizetype>(length));
}

} // namespace

AS_SoundFileManager::~AS_SoundFileManager() = default;

AS_SoundFileManager* AS_SoundFileManager::GetInstance()
{
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetSoundFileManager() : nullptr;
}

PL_FileSpec AS_SoundFileManager::GetSoundDirectory() const
{
    PL_FileSpec folder = m_rootDirectory;
    if (!folder.IsValid() || folder.Add(UT_String(s_soundSubDir)) != 0)
        return PL_FileSpec();
    return folder;
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::Find(const UT_String& name) const
{
    for (const UT_SharedPtr<MMX_SoundData>& entry : m_entries) {
        if (entry->GetName() == name)
            return entry;
    }
    return UT_SharedPtr<MMX_SoundData>();
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::Find(const UT_String& name, const unsigned char* bytes,
                                                      unsigned long length) const
{
    const auto* chars = reinterpret_cast<const char*>(bytes);
    if (UT_SharedPtr<MMX_SoundData> named = Find(name); named && named->IsSameSound(chars, length))
        return named;
    for (const UT_SharedPtr<MMX_SoundData>& entry : m_entries) {
        if (entry->IsSameSound(chars, length))
            return entry;
    }
    return UT_SharedPtr<MMX_SoundData>();
}

void AS_SoundFileManager::FindUniqueName(UT_String& name) const
{
    const std::size_t dot = name.rfind(u'.');
    const bool hasExtension = dot != UT_String::npos && dot != 0;
    const UT_String base = hasExtension ? name.substr(0, dot) : name;
    const UT_String extension = hasExtension ? name.substr(dot) : UT_String();
    const UT_String format = UT_LoadString(UT_String("IDS_AS_SOUND_COMPOSITOR"), "AS_Strings");
    // Repeated until no entry has the candidate: a single pass could build a name an earlier entry already has,
    // and two entries of one name would be saved into one file.
    int counter = 1;
    UT_String candidate = name;
    while (Find(candidate))
        candidate = UT_FormatMessage(format, base, counter++, extension);
    name = candidate;
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::Append(MMX_SoundData* sound)
{
    m_entries.emplace_back(sound);
    return m_entries.back();
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::CreateImportedFile(const PL_FileSpec& file)
{
    if (!file.IsValid() || file.TestAccess(false) != 0)
        return UT_SharedPtr<MMX_SoundData>();
    const UT_String fileName = file.GetName(true);
    UT_String name = fileName;
    FindUniqueName(name);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->ImportFile_priv(file, name))
        return UT_SharedPtr<MMX_SoundData>();
    // Only an entry of the file's own name is shared: the sheet names a sound by its entry, and a file of the same
    // bytes imported under another name must still show the name the user picked.
    unsigned long length = 0;
    const char* bytes = sound->GetSoundDataPtr(length);
    if (UT_SharedPtr<MMX_SoundData> same = Find(fileName); same && same->IsSameSound(bytes, length))
        return same;
    return Append(sound.Get());
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::CreateOpenFile(const UT_String& name)
{
    if (UT_SharedPtr<MMX_SoundData> known = Find(name))
        return known;
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->OpenFile_priv(name, GetSoundDirectory()))
        return UT_SharedPtr<MMX_SoundData>();
    return Append(sound.Get());
}

UT_SharedPtr<MMX_SoundData> AS_SoundFileManager::CreateWithPtr(const UT_String& name, const unsigned char* bytes,
                                                               unsigned long length)
{
    if (UT_SharedPtr<MMX_SoundData> same = Find(name, bytes, length))
        return same;
    UT_String unique = name;
    // Sounds are decoded by the format their name's extension gives: a name without one takes the extension of the
    // format the bytes hold.
    if (MMX_Util::GetNameExtension(unique).empty()) {
        UT_String const extension = MMX_Util::GetContentExtension(reinterpret_cast<const char*>(bytes), length);
        if (!extension.empty())
            unique += UT_String(".") + extension;
    }
    FindUniqueName(unique);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->ImportFile_priv(reinterpret_cast<const char*>(bytes), length, unique))
        return UT_SharedPtr<MMX_SoundData>();
    return Append(sound.Get());
}

void AS_SoundFileManager::SaveAllSoundFiles()
{
    const PL_FileSpec folder = GetSoundDirectory();
    if (!folder.IsValid())
        return;
    if (!folder.IsFolder())
        folder.CreateFolder();
    for (const UT_SharedPtr<MMX_SoundData>& entry : m_entries) {
        if (entry->GetRefCount() == 1)
            entry->RemoveFile(folder);
        else
            entry->DoSave(folder, FolderHoldsAnotherSound(*entry, folder));
    }
}

void AS_SoundFileManager::AfterStoreCompleted()
{
    std::erase_if(m_entries, [](const UT_SharedPtr<MMX_SoundData>& entry) { return entry->GetRefCount() == 1; });
}
