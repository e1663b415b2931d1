// Feeds arbitrary bytes to the reader of the save journal, the file that a project folder may bring along from
// anywhere. Every input must read or throw DB_Exception, and what reads must name only items inside the project.

#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

PL_FileSpec const& CommitFile()
{
    // A fixed folder, so that the journals of the corpus name items inside it.
    static PL_FileSpec const s_commitFile = [] {
        PL_FileSpec const folder("/tmp/fuzz_save_journal");
        if (folder.CreateFolder() != 0)
            std::abort();
        return PL_FileSpec("/tmp/fuzz_save_journal/Show.qdp");
    }();
    return s_commitFile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    PL_FileSpec const& commitFile = CommitFile();
    std::string const journal = DB_SaveJournal::GetJournalName(commitFile).GetUTF8Path();
    std::FILE* file = std::fopen(journal.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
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
