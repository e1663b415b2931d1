/*
 * Owns the parts of a payload until they are released, and converts native data into the data
 * object when it is first needed. Each release nulls its member, so the destructor's delete does
 * nothing for parts handed over.
 */
#include "document/dragdrop/DD_DragObject.h"

#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_NativeDragObject.h"
#include "foundation/persist/CPersistentObjBase.h"

// Payloads made at the default version keep the ids of their frames.
static_assert(DD_DragObject::kCurrentDataVersion >= DD_DragFrame::kFirstIdsVersion);

DD_DragObject::DD_DragObject() = default;

DD_DragObject::DD_DragObject(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, int dataVersion)
    : m_dataVersion(dataVersion), m_descriptor(descriptor), m_data(data)
{
}

DD_DragObject::DD_DragObject(DD_NativeDragObject* native, DD_DragObjectDescriptor* descriptor)
    : m_descriptor(descriptor), m_native(native)
{
}

DD_DragObject::~DD_DragObject()
{
    delete m_data;
    delete m_descriptor;
    delete m_native;
}

CPersistentObjBase* DD_DragObject::GetDragDataObject() const
{
    // A null conversion result is not remembered, so the next call tries again. Without a native
    // object the result is whatever was given at construction.
    if (!m_data && m_native)
        m_data = m_native->ConvertNativeData();
    return m_data;
}

CPersistentObjBase* DD_DragObject::ReleaseDragDataObject()
{
    CPersistentObjBase* data = GetDragDataObject();
    m_data = nullptr;
    return data;
}

DD_DragObjectDescriptor* DD_DragObject::ReleaseDragObjectDescriptor()
{
    DD_DragObjectDescriptor* descriptor = m_descriptor;
    m_descriptor = nullptr;
    return descriptor;
}
