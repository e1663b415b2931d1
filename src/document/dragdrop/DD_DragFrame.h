#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

// One dragged cell of a drawing level: the name of its drawing, its annotation, the drawing's template ids and,
// unless only names were dragged, the drawing itself in a byte store (normally a DD_DragDataStore).
//
// Body: whether there is no data object (byte, 1 for none), the data object as a typed object when there is one,
// the label, the annotation; then, by the version of the store, the drawing id, and the template id and template
// version id (8 bytes each). Streams of version 53 and before have no ids. From kFirstIdsVersion on a frame carries
// all three; among the versions from 10001 on, which other writers use, 10002 and 10003 carry the drawing id only and
// 10004 and later all three. Store writes what Load reads at the store's version, so a frame survives any round trip
// at one version, and keeps its ids through every stream written at kFirstIdsVersion.
class DD_DragFrame : public CPersistentObjBase
{
public:
    // The first version of our own numbering whose frames carry their ids.
    static constexpr int kFirstIdsVersion = 54;

    // Empty strings, a new unique drawing id, template ids 0, no data.
    DD_DragFrame();
    DD_DragFrame(CPersistentObjBase* data, bool owned, const UT_String& label, const UT_Id& drawingId,
                 const UT_Id& templateId, const UT_Id& templateVersionId, const UT_String& annotation);
    DD_DragFrame(const DD_DragFrame&) = delete;
    DD_DragFrame& operator=(const DD_DragFrame&) = delete;
    ~DD_DragFrame() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_String GetLabel() const { return m_label; }
    UT_String GetAnnotation() const { return m_annotation; }
    // Still owned by the frame when it owns it.
    CPersistentObjBase* GetDataFrame() const { return m_data; }
    const UT_Id& GetDrawingId() const { return m_drawingId; }
    const UT_Id& GetTemplateId() const { return m_templateId; }
    const UT_Id& GetTemplateVersionId() const { return m_templateVersionId; }
    // Hands the data object over and forgets it.
    CPersistentObjBase* ReleaseDataFrame();

    // Whether a stream of the version carries the drawing id, and the template ids, of its frames.
    static bool CarriesDrawingId(int version);
    static bool CarriesTemplateIds(int version);

private:
    void ReplaceData(CPersistentObjBase* data, bool owned);

    UT_String m_label;
    UT_String m_annotation;
    UT_Id m_drawingId;
    UT_Id m_templateId{0};
    UT_Id m_templateVersionId{0};
    CPersistentObjBase* m_data = nullptr;
    bool m_ownsData = false;
};
