/*
 * Supplies the fallback importers used while no real one is installed, and the hooks through which
 * callers reach whichever service is current. The fallbacks share one pattern: queries report
 * nothing available, and import calls show a message and return false or null without touching the
 * scene or animation set. Callers therefore go through a hook in the same way whether or not an
 * importer is present.
 */
#include "document/dragdrop/DD_ImportServices.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

namespace {

// What a missing importer tells the user, as an information: nothing was imported.
void TellImporterNotAvailable(const char* key)
{
    // The key selects the text from the DD_Strings table, so a fallback passes just the key of its
    // own message.
    UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), UT_LoadString(UT_String(key), "DD_Strings"));
}

} // namespace

DD_ImportServices::Swf::~Swf() = default;

// Asking here first lets a caller avoid the message that an import call on the fallback would
// show.
bool DD_ImportServices::Swf::IsInstalled() const
{
    return false;
}

UT_String DD_ImportServices::Swf::GetFileFilter() const
{
    return UT_String();
}

bool DD_ImportServices::Swf::Import(const unsigned char*, unsigned int, const UT_String&, CDopeSheetObj&)
{
    TellImporterNotAvailable("IDS_DD_CANNOT_IMPORT_QDT");
    return false;
}

// Null means there is no command to undo or record, so a caller has to test the result before
// using it.
UT_Command* DD_ImportServices::Swf::ImportWithUndo(const unsigned char*, unsigned int, const UT_String&, CDopeSheetObj&,
                                                   CAnimationSetObj&)
{
    TellImporterNotAvailable("IDS_DD_CANNOT_IMPORT_QDT");
    return nullptr;
}

DD_ImportServices::DrawingFiles::~DrawingFiles() = default;

bool DD_ImportServices::DrawingFiles::IsInstalled() const
{
    return false;
}

UT_String DD_ImportServices::DrawingFiles::GetFileFilter() const
{
    return UT_String();
}

UT_Command* DD_ImportServices::DrawingFiles::ImportFiles(const std::vector<PL_FileSpec>&, CAnimationSetObj&,
                                                         const AS_CellIterator&)
{
    TellImporterNotAvailable("IDS_DD_NO_DRAWING_IMPORT");
    return nullptr;
}

DD_ImportServices::Vectorize::~Vectorize() = default;

bool DD_ImportServices::Vectorize::IsInstalled() const
{
    return false;
}

// Silent on purpose of order: settings come before the tracing call, and that call is the one that
// tells the user.
void DD_ImportServices::Vectorize::SetTracing(std::uint8_t, unsigned int) {}

UT_Command* DD_ImportServices::Vectorize::VectorizeFiles(const std::vector<PL_FileSpec>&, CAnimationSetObj&,
                                                         const AS_CellIterator&)
{
    TellImporterNotAvailable("IDS_DD_NO_VECTORIZE");
    return nullptr;
}

// The message appears when the listener is requested, before a page is scanned; the null result
// leaves the caller nothing to own or delete.
UT_TWAINListener* DD_ImportServices::Vectorize::CreateScanListener(CAnimationSetObj&, const AS_CellIterator&)
{
    TellImporterNotAvailable("IDS_DD_NO_VECTORIZE");
    return nullptr;
}

UT_Hook<DD_ImportServices::Swf*>& DD_ImportServices::SwfHook()
{
    // The service is declared before the hook because the hook takes its address. Local statics
    // are built on the first call and destroyed in reverse order, so the hook goes before the
    // service it started with.
    static Swf s_notInstalled;
    static UT_Hook<Swf*> s_hook(&s_notInstalled);
    return s_hook;
}

UT_Hook<DD_ImportServices::DrawingFiles*>& DD_ImportServices::DrawingFilesHook()
{
    static DrawingFiles s_notInstalled;
    static UT_Hook<DrawingFiles*> s_hook(&s_notInstalled);
    return s_hook;
}

UT_Hook<DD_ImportServices::Vectorize*>& DD_ImportServices::VectorizeHook()
{
    static Vectorize s_notInstalled;
    static UT_Hook<Vectorize*> s_hook(&s_notInstalled);
    return s_hook;
}
