#pragma once

#include "document/dragdrop/DD_NativeDragObject.h"

#include <QByteArray>

class QMimeData;

// The Qt side of a payload dropped from another window or program: it keeps the bytes of the private drag format
// (Qt shares them; the drop event and its MIME data are gone soon after the drop) and decodes the data object when
// the payload is first asked for it.
class DD_QtDragObject : public DD_NativeDragObject
{
public:
    // The MIME data's bytes of the private type (none when it has no such data), read at the data version.
    DD_QtDragObject(const QMimeData* mimeData, int dataVersion);
    DD_QtDragObject(const QByteArray& bytes, int dataVersion);

    // Null when there are no bytes; damaged bytes throw DB_Exception.
    CPersistentObjBase* ConvertNativeData() override;

private:
    QByteArray m_bytes;
    int m_dataVersion;
};
