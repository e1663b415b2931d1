/*
 * Reads and writes one dragged cell, with the version of the store deciding which ids follow the
 * strings. Load and Store ask the same two version tests, which keeps their layouts in step. The
 * data object is either owned or borrowed, and a single flag tells the destructor, ReplaceData and
 * ReleaseDataFrame which.
 */
#include "document/dragdrop/DD_DragFrame.h"

#include "document/dragdrop/DD_PayloadVersions.h"
#include "foundation/persist/CPersistentStore.h"

#include <cstdint>

namespace {

// Versions compare unsigned, as everywhere in the data format.
constexpr std::uint32_t kFirstOwnIdsVersion = DD_DragFrame::kFirstIdsVersion;
constexpr std::uint32_t kFirstOtherDrawingIdVersion = 10002;
constexpr std::uint32_t kFirstOtherTemplateIdsVersion = 10004;

// The upper bound matters: versions of other writers are larger numbers but follow their own
// thresholds, so 54 passes here and 10002 does not.
bool IsOwnIdsVersion(std::uint32_t version)
{
    return version >= kFirstOwnIdsVersion && version < kDD_FirstOtherWritersVersion;
}

} // namespace

DD_DragFrame::DD_DragFrame() = default;

DD_DragFrame::DD_DragFrame(CPersistentObjBase* data, bool owned, const UT_String& label, const UT_Id& drawingId,
                           const UT_Id& templateId, const UT_Id& templateVersionId, const UT_String& annotation)
    : m_label(label), m_annotation(annotation), m_drawingId(drawingId), m_templateId(templateId),
      m_templateVersionId(templateVersionId), m_data(data), m_ownsData(data != nullptr && owned)
{
}

DD_DragFrame::~DD_DragFrame()
{
    if (m_ownsData)
        delete m_data;
}

bool DD_DragFrame::CarriesDrawingId(int version)
{
    // As unsigned, a negative version becomes a very large one and counts as carrying the id.
    const auto unsignedVersion = static_cast<std::uint32_t>(version);
    return IsOwnIdsVersion(unsignedVersion) || unsignedVersion >= kFirstOtherDrawingIdVersion;
}

bool DD_DragFrame::CarriesTemplateIds(int version)
{
    const auto unsignedVersion = static_cast<std::uint32_t>(version);
    return IsOwnIdsVersion(unsignedVersion) || unsignedVersion >= kFirstOtherTemplateIdsVersion;
}

void DD_DragFrame::Load(CPersistentStore& store)
{
    bool noData = false;
    store >> noData;
    if (noData)
        ReplaceData(nullptr, false);
    else
        ReplaceData(store.LoadDynamic(), true);
    store >> m_label >> m_annotation;
    const int version = store.GetFileVersion();
    // Ids the stream does not carry keep the values the frame had before loading.
    if (CarriesDrawingId(version))
        store >> m_drawingId;
    if (CarriesTemplateIds(version))
        store >> m_templateId >> m_templateVersionId;
}

void DD_DragFrame::Store(CPersistentStore& store) const
{
    store << static_cast<unsigned char>(m_data ? 0 : 1);
    if (m_data)
        store.StoreObject(m_data);
    store << m_label << m_annotation;
    const int version = store.GetFileVersion();
    if (CarriesDrawingId(version))
        store << m_drawingId;
    if (CarriesTemplateIds(version))
        store << m_templateId << m_templateVersionId;
}

// Clearing the flag along with the pointer keeps the destructor from deleting what the caller now
// holds.
CPersistentObjBase* DD_DragFrame::ReleaseDataFrame()
{
    CPersistentObjBase* data = m_data;
    m_data = nullptr;
    m_ownsData = false;
    return data;
}

// A data object the frame owns is deleted when another takes its place; one it only borrows is let go.
void DD_DragFrame::ReplaceData(CPersistentObjBase* data, bool owned)
{
    // Being given the same object again must not delete it, as it is stored right after.
    if (m_ownsData && m_data != data)
        delete m_data;
    m_data = data;
    m_ownsData = data != nullptr && owned;
}
