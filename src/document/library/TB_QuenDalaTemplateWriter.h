#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <string>

class CPersistentStore;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class TB_QuenDalaTemplateReader;

// Writes a template file into a store while it is constructed: the header, then the two lists as typed objects.
// The store takes the file version of the version text before the body, so that the body is read back at the
// version the header names. The lists stay the caller's.
class TB_QuenDalaTemplateWriter
{
public:
    TB_QuenDalaTemplateWriter(CPersistentStore& store, const std::string& signature, const UT_String& copyright,
                              const UT_String& artist, const std::string& version, const UT_Id& versionId,
                              const DD_DragLevelDescriptorList* descriptors, const DD_DragLevelList* levels);
    // Writes again what the reader holds, in the current version, with the given version id.
    TB_QuenDalaTemplateWriter(CPersistentStore& store, TB_QuenDalaTemplateReader& reader, const UT_Id& versionId);

    // The version id is written only for "3.1" and later.
    static void SaveHeader(CPersistentStore& store, const std::string& signature, const std::string& version,
                           const UT_String& copyright, const UT_String& artist, const UT_Id& versionId);
    // Both lists must be present: a template without them could not be read back.
    static void SaveBody(CPersistentStore& store, const DD_DragLevelDescriptorList* descriptors,
                         const DD_DragLevelList* levels);
};
