// Feeds arbitrary bytes to the reader of the save journal, the file that a project folder may bring along from
// anywhere. Every input must read or throw DB_Exception, and what reads must name only items inside the project.

#include "FuzzEntry.h"

#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace fuzz_save_journal {

// Every process works in a folder of its own, so that two fuzzers (or the jobs of one) do not overwrite each other's
// journal. Its name has the placeholder's form and length; the placeholder in an input (as the UTF-16 of the stored
// paths) is replaced by it, so that the seeds name items inside the project.
constexpr char16_t kPlaceholder[] = u"/tmp/fuzz_save_journal.XXXXXX";

struct Project
{
    Project()
    {
        std::string folder(kPlaceholder, kPlaceholder + std::size(kPlaceholder) - 1);
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = PL_FileSpec(folder.c_str());
        m_commitFile = PL_FileSpec((folder + "/Show.qdp").c_str());
        std::u16string const units(folder.begin(), folder.end());
        m_placeholderBytes.assign(reinterpret_cast<char const*>(kPlaceholder), units.size() * 2);
        m_folderBytes.assign(reinterpret_cast<char const*>(units.data()), units.size() * 2);
    }
    ~Project() { m_folder.Delete(); }

    PL_FileSpec m_folder;
    PL_FileSpec m_commitFile;
    std::string m_placeholderBytes;
    std::string m_folderBytes;
};

Project const& TheProject()
{
    static Project const s_project;
    return s_project;
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_save_journal)(std::uint8_t const* data, std::size_t size)
{
    Project const& project = TheProject();
    PL_FileSpec const& commitFile = project.m_commitFile;
    std::string bytes(reinterpret_cast<char const*>(data), size);
    for (std::size_t at = bytes.find(project.m_placeholderBytes); at != std::string::npos;
         at = bytes.find(project.m_placeholderBytes, at + project.m_folderBytes.size()))
        bytes.replace(at, project.m_placeholderBytes.size(), project.m_folderBytes);
    std::string const journal = DB_SaveJournal::GetJournalName(commitFile).GetUTF8Path();
    std::FILE* file = std::fopen(journal.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    try {
        DB_SaveJournal::Contents const contents = DB_SaveJournal::Read(commitFile);
        for (DB_SaveJournal::Entry const& step : contents.steps) {
            if (!DB_SaveJournal::Covers(commitFile, step))
                std::abort();
        }
    } catch (DB_Exception const&) {
    }
    return 0;
}

} // namespace fuzz_save_journal
