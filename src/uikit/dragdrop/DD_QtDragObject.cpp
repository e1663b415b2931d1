/*
 * Copies the private drag bytes out of the MIME data and decodes them on demand; null MIME data or
 * a missing format leaves the bytes empty.
 */
#include "uikit/dragdrop/DD_QtDragObject.h"

#include "foundation/persist/CPersistentObjBase.h"
#include "uikit/dragdrop/DD_QtDragStream.h"

#include <QMimeData>

DD_QtDragObject::DD_QtDragObject(const QMimeData* mimeData, int dataVersion)
    : m_bytes(mimeData && mimeData->hasFormat(DD_QtDragStream::kMimeType) ? mimeData->data(DD_QtDragStream::kMimeType)
                                                                          : QByteArray()),
      m_dataVersion(dataVersion)
{
}

DD_QtDragObject::DD_QtDragObject(const QByteArray& bytes, int dataVersion) : m_bytes(bytes), m_dataVersion(dataVersion)
{
}

CPersistentObjBase* DD_QtDragObject::ConvertNativeData()
{
    if (m_bytes.isEmpty())
        return nullptr;
    // Each call decodes the bytes anew, and release() hands the resulting object over to the
    // caller.
    return DD_QtDragStream::ReadData(m_bytes, m_dataVersion).release();
}
