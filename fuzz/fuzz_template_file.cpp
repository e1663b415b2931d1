// Template files from a library folder, which anybody may have written: the header, then the level descriptors and
// the levels. Reading must either refuse the bytes (not valid, or DB_Exception) or give a template that writes again
// in the current version and reads back.
#include "FuzzEntry.h"

#include "document/RegisterDocumentTypes.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/library/TB_QuenDalaTemplateReader.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_BufferFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_template_file)(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        return true;
    }();
    (void)registered;

    auto* bytes = new unsigned char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(bytes, data, size);
    DB_BufferFile buffer;
    buffer.SetBuffer(bytes, static_cast<unsigned int>(size), true);
    CPersistentStore store(buffer, false);
    try {
        TB_QuenDalaTemplateReader reader(store, TB_QuenDalaTemplateReader::kBody);
        if (!reader.IsValid() || !reader.GetLevelList(false) || !reader.GetLevelDescriptorList(false))
            return 0;
        DB_MemFile again;
        CPersistentStore written(again, true);
        TB_QuenDalaTemplateWriter(written, reader, reader.GetVersionId());
        again.Reset();
        CPersistentStore reread(again, true);
        TB_QuenDalaTemplateReader second(reread, TB_QuenDalaTemplateReader::kBody);
        if (!second.IsValid() || !second.GetLevelList(false) || second.GetVersionId() != reader.GetVersionId())
            std::abort();
    } catch (const DB_Exception&) {
    }
    return 0;
}
