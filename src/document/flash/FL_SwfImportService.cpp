/*
 * Connects the import service interface to the SWF importer. Both entry points work on a private
 * copy of the bytes: Import runs the driver directly, while ImportWithUndo runs a command with a
 * progress sink.
 */
#include "document/flash/FL_SwfImportService.h"

#include "document/flash/FL_FlashImport.h"
#include "foundation/messages/UT_SilentProgress.h"

#include <vector>

namespace FL_SwfImportServiceDetail {

// The reader takes the bytes as they are; the caller's stay untouched.
std::vector<char> CopyOf(const unsigned char* bytes, unsigned int length)
{
    // A null pointer gives an empty copy whatever the length says.
    return bytes ? std::vector<char>(bytes, bytes + length) : std::vector<char>();
}

} // namespace FL_SwfImportServiceDetail

std::unique_ptr<UT_Progress> FL_MakeSilentProgress()
{
    return std::make_unique<UT_SilentProgress>();
}

UT_String FL_SwfImportService::GetFileFilter() const
{
    UT_String filter;
    FL_FlashUtil::GetFlashFilter(filter);
    return filter;
}

bool FL_SwfImportService::Import(const unsigned char* bytes, unsigned int length, const UT_String& name,
                                 CDopeSheetObj& scene)
{
    std::vector<char> const copy = FL_SwfImportServiceDetail::CopyOf(bytes, length);
    // Null or zero-length input ends here, before a driver is made.
    if (copy.empty())
        return false;
    FL_FlashImport driver(name, scene, nullptr);
    return driver.ImportFromBuffer(copy.data(), static_cast<unsigned int>(copy.size()));
}

UT_Command* FL_SwfImportService::ImportWithUndo(const unsigned char* bytes, unsigned int length, const UT_String& name,
                                                CDopeSheetObj& scene, CAnimationSetObj& animationSet)
{
    std::vector<char> copy = FL_SwfImportServiceDetail::CopyOf(bytes, length);
    std::unique_ptr<UT_Progress> progress = m_progressMaker ? m_progressMaker() : nullptr;
    // Covers both an unset maker and one that returned null, since the command takes the progress
    // by reference.
    if (!progress)
        progress = FL_MakeSilentProgress();
    // Declared after the copy and the progress, so it is destroyed before the two it was given.
    FL_FlashImportCommand command(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()), name, scene,
                                  animationSet, *progress);
    return command.Execute();
}

FL_SwfImportService& FL_SwfImportService::Instance()
{
    // Made on the first call and shared from then on, so a progress maker set on it applies to
    // every user of this instance.
    static FL_SwfImportService s_service;
    return s_service;
}
