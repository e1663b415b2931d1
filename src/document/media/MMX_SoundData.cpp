#include "document/media/MMX_SoundData.h"

#include "document/media/MMX_AVLibrary.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// QByteArray holds less than 2 GiB; no sound the program handles comes near.
constexpr qint64 kMaxSoundBytes = qint64(1) << 30;
constexpr char kBinaryMagic[4] = {'B', 'I', 'N', 'W'};
constexpr char kTextMagic[4] = {'T', 'X', 'T', 'W'};

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool IsReadable(PL_FileSpec const& file)
{
    return file.TestAccess(false) == 0;
}

std::vector<char> ReadRest(std::FILE* file)
{
    std::vector<char> bytes;
    char chunk[8192];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

// The integers of a text cache read as "%i" would: decimal, octal after a leading 0, hexadecimal after 0x. Reading
// stops at the first text that is not an integer; the pairs read so far are kept, a lone last integer is dropped.
void ParseTextPairs(std::vector<char> text, MMX_SoundData::WaveForm& out)
{
    text.push_back('\0');
    char const* cursor = text.data();
    char const* const end = text.data() + text.size() - 1;
    bool haveLeft = false;
    signed char left = 0;
    while (cursor < end) {
        char* next = nullptr;
        errno = 0;
        long long const value = std::strtoll(cursor, &next, 0);
        if (next == cursor)
            break;
        cursor = next;
        // Only the low 8 bits count; a value beyond 64 bits saturates, as the C library has it.
        auto const low = static_cast<signed char>(static_cast<unsigned long long>(value) & 0xFF);
        if (haveLeft)
            out.emplace_back(left, low);
        else
            left = low;
        haveLeft = !haveLeft;
    }
}

} // namespace

MMX_SoundData::MMX_SoundData() = default;

MMX_SoundData::~MMX_SoundData()
{
    SetScratchFile(PL_FileSpec());
}

bool MMX_SoundData::IsValidSoundName(UT_String const& name)
{
    if (name.empty() || name.size() > PL_FileSpec::s_maxNameLength || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"/\\:?*", 0, 5) == UT_String::npos && name.find(u'\0') == UT_String::npos;
}

bool MMX_SoundData::ImportFile_priv(PL_FileSpec const& file, UT_String const& name)
{
    if (MMX_AVLibrary::Enter() != 0 || !IsValidSoundName(name))
        return false;
    m_fileBacked = false;
    m_unreadable = false;
    m_data.reset();
    if (!ReadFile(file) || !m_data)
        return false;
    m_name = name;
    return true;
}

bool MMX_SoundData::ImportFile_priv(char const* bytes, unsigned long length, UT_String const& name)
{
    if (MMX_AVLibrary::Enter() != 0 || !IsValidSoundName(name))
        return false;
    if (length > static_cast<unsigned long>(kMaxSoundBytes) || (!bytes && length > 0))
        return false;
    m_fileBacked = false;
    m_unreadable = false;
    m_data = std::make_unique<QByteArray>(bytes, static_cast<qsizetype>(length));
    m_name = name;
    m_waveForm.reset();
    return true;
}

bool MMX_SoundData::OpenFile_priv(UT_String const& name, PL_FileSpec const& folder)
{
    if (!IsValidSoundName(name))
        return false;
    m_fileBacked = true;
    m_name = name;
    m_folder = folder;
    return true;
}

void MMX_SoundData::AddData(char const* bytes, unsigned long length)
{
    if (!m_data || (!bytes && length > 0))
        return;
    if (length > static_cast<unsigned long>(kMaxSoundBytes - m_data->size()))
        return;
    m_data->append(bytes, static_cast<qsizetype>(length));
    m_unreadable = false;
}

bool MMX_SoundData::IsSameSound(char const* bytes, unsigned long length)
{
    unsigned long held = 0;
    char const* data = GetSoundDataPtr(held);
    if (!data || held != length)
        return false;
    return length == 0 || (bytes && std::memcmp(data, bytes, length) == 0);
}

QT_Handle MMX_SoundData::GetSoundDataHandle(unsigned long& length)
{
    if (!m_data && m_fileBacked && !m_unreadable) {
        PL_FileSpec file;
        if (GetFileSpec(file))
            ReadFile(file);
        else
            m_unreadable = true;
    }
    length = m_data ? static_cast<unsigned long>(m_data->size()) : 0;
    return m_data.get();
}

char const* MMX_SoundData::GetSoundDataPtr(unsigned long& length)
{
    QT_Handle const handle = GetSoundDataHandle(length);
    return handle ? handle->constData() : nullptr;
}

bool MMX_SoundData::ChildOf(PL_FileSpec const& folder, UT_String const& name, PL_FileSpec& out)
{
    if (!IsValidSoundName(name))
        return false;
    PL_FileSpec child = folder;
    if (child.Add(name) != 0)
        return false;
    out = child;
    return true;
}

bool MMX_SoundData::GetFileSpec(PL_FileSpec& out) const
{
    return m_fileBacked && ChildOf(m_folder, m_name, out);
}

UT_String MMX_SoundData::GetExtension() const
{
    std::size_t const dot = m_name.rfind(u'.');
    return dot == UT_String::npos ? UT_String() : m_name.substr(dot + 1);
}

bool MMX_SoundData::GetSoundFormat(SoundFormat& out) const
{
    out = m_format;
    return m_formatKnown;
}

void MMX_SoundData::SetSoundFormat(SoundFormat const& format)
{
    m_format = format;
    m_formatKnown = true;
}

void MMX_SoundData::SetWFFData(std::unique_ptr<WaveForm> waveForm)
{
    m_waveForm = std::move(waveForm);
}

void MMX_SoundData::SetScratchFile(PL_FileSpec const& file)
{
    // Only ever a file: a spec naming a folder must not take the folder's content with it.
    if (m_scratchFile.IsValid() && m_scratchFile.IsFile())
        m_scratchFile.Delete();
    m_scratchFile = file;
}

UT_String MMX_SoundData::GetWffFileName() const
{
    std::size_t const dot = m_name.rfind(u'.');
    UT_String const stem = dot == UT_String::npos ? m_name : m_name.substr(0, dot);
    return stem + u".wff";
}

bool MMX_SoundData::ReadFile(PL_FileSpec const& file)
{
    if (m_unreadable)
        return false;
    qint64 const length = QFileInfo(file.GetFilePath().ToQString()).size();
    if (length <= 0 || length > kMaxSoundBytes) {
        m_unreadable = true;
        return false;
    }
    FilePtr const stream(file.get_fs("rb"));
    if (!stream) {
        m_unreadable = true;
        return true;
    }
    auto bytes = std::make_unique<QByteArray>(static_cast<qsizetype>(length), Qt::Uninitialized);
    std::size_t const got = std::fread(bytes->data(), 1, static_cast<std::size_t>(length), stream.get());
    if (got < static_cast<std::size_t>(length)) {
        m_data.reset();
        m_unreadable = true;
    } else {
        m_data = std::move(bytes);
    }
    return true;
}

MMX_SoundData::WaveForm const* MMX_SoundData::LoadWFFData()
{
    if (m_waveForm || !m_fileBacked || m_unreadable)
        return m_waveForm.get();
    PL_FileSpec cache;
    if (ChildOf(m_folder, GetWffFileName(), cache) && IsReadable(cache) && cache.GetFileLength() > 0) {
        if (FilePtr const stream{cache.get_fs("rb")})
            m_waveForm = ReadWaveForm(stream.get());
    }
    return m_waveForm.get();
}

std::unique_ptr<MMX_SoundData::WaveForm> MMX_SoundData::ReadWaveForm(std::FILE* file)
{
    char magic[4];
    if (!file || std::fread(magic, 1, 4, file) != 4)
        return nullptr;
    bool const binary = std::memcmp(magic, kBinaryMagic, 4) == 0;
    if (!binary && std::memcmp(magic, kTextMagic, 4) != 0)
        return nullptr;
    // The whole rest is in memory at once: a cache file is the size of what it holds, 3000 bytes a second of sound.
    std::vector<char> const rest = ReadRest(file);
    auto waveForm = std::make_unique<WaveForm>();
    if (binary) {
        waveForm->reserve(rest.size() / 2);
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            waveForm->emplace_back(static_cast<signed char>(rest[i]), static_cast<signed char>(rest[i + 1]));
    } else {
        ParseTextPairs(rest, *waveForm);
    }
    return waveForm;
}

std::vector<unsigned char> MMX_SoundData::WaveFormImage(WaveForm const& waveForm)
{
    std::vector<unsigned char> image(kBinaryMagic, kBinaryMagic + 4);
    image.reserve(4 + 2 * waveForm.size());
    for (WaveFormPair const& pair : waveForm) {
        image.push_back(static_cast<unsigned char>(pair.first));
        image.push_back(static_cast<unsigned char>(pair.second));
    }
    return image;
}

bool MMX_SoundData::WriteWaveForm(std::FILE* file, WaveForm const& waveForm)
{
    std::vector<unsigned char> const image = WaveFormImage(waveForm);
    return file && std::fwrite(image.data(), 1, image.size(), file) == image.size();
}

void MMX_SoundData::WriteSaveFile(PL_FileSpec const& target, unsigned char const* bytes, std::size_t count)
{
    // Written and synced completely before the save log hears of it: a file that could not be written must never
    // be moved into place as if it were saved.
    PL_FileSpec const temporary = DB_SaveLog::GetTemporaryName(target);
    try {
        DB_SaveFile file(temporary);
        file.Write(bytes, count);
        file.Commit();
    } catch (...) {
        // What was written is of no use; anything else of that name (a folder) is not ours to remove.
        if (temporary.IsFile())
            temporary.Delete();
        throw;
    }
    CDatabaseManager::GetSaveLog()->AddNewFileEntry(target);
}

bool MMX_SoundData::DoSave(PL_FileSpec const& folder, bool replaceExisting)
{
    PL_FileSpec soundFile;
    PL_FileSpec cacheFile;
    if (!ChildOf(folder, m_name, soundFile) || !ChildOf(folder, GetWffFileName(), cacheFile)) {
        CDatabaseManager::GetSaveLog()->SetAborted();
        throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_DB_CANT_WRITE_FILE", "DB_Strings"), m_name,
                                            UT_String(std::strerror(EINVAL))));
    }
    // Saving into another folder (a project saved under a new name) must carry the bytes along: they may still
    // wait unread in the old folder, which the sound forgets below.
    bool const writeSound = replaceExisting || !IsReadable(soundFile);
    if (writeSound && !m_data) {
        unsigned long length = 0;
        GetSoundDataHandle(length);
    }
    bool const wasFileBacked = m_fileBacked;
    PL_FileSpec const oldFolder = m_folder;
    m_folder = folder;
    m_fileBacked = true;
    try {
        // A saved sound file never changes: its bytes are the sound's for good.
        if (writeSound && m_data)
            WriteSaveFile(soundFile, reinterpret_cast<unsigned char const*>(m_data->constData()),
                          static_cast<std::size_t>(m_data->size()));
        bool const staleCache = replaceExisting && IsReadable(cacheFile);
        if (m_waveForm && (staleCache || !IsReadable(cacheFile))) {
            std::vector<unsigned char> const image = WaveFormImage(*m_waveForm);
            WriteSaveFile(cacheFile, image.data(), image.size());
        } else if (staleCache) {
            // The waveform of the replaced sound would be drawn for this one.
            CDatabaseManager::AddDeleteFileEntry(cacheFile);
        }
    } catch (...) {
        m_folder = oldFolder;
        m_fileBacked = wasFileBacked;
        CDatabaseManager::GetSaveLog()->SetAborted();
        throw;
    }
    return true;
}

bool MMX_SoundData::RemoveFile(PL_FileSpec const& folder)
{
    if (!m_fileBacked)
        return true;
    PL_FileSpec soundFile;
    PL_FileSpec cacheFile;
    if (!ChildOf(folder, m_name, soundFile) || !ChildOf(folder, GetWffFileName(), cacheFile))
        return false;
    if (!IsReadable(soundFile))
        return false;
    CDatabaseManager::AddDeleteFileEntry(soundFile);
    if (IsReadable(cacheFile))
        CDatabaseManager::AddDeleteFileEntry(cacheFile);
    return true;
}
