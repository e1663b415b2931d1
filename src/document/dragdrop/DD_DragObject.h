#pragma once

class CPersistentObjBase;
class DD_DragObjectDescriptor;
class DD_NativeDragObject;

// A drag payload: the descriptor (what is dragged; drop targets look only at it while the mouse moves) and the data
// object (the content; from another window it is decoded from the native drag object on first use).
//
// The data version is the file version under which the descriptor and the data object are written and read; 0
// stands for the version of the store that carries the payload. A writer puts it in front of the two objects and
// writes them with the store at that version, as the reader reads them. The default, kCurrentDataVersion, is one
// past the data file format's 53: from there on dragged frames carry their drawing and template ids
// (DD_DragFrame::kFirstIdsVersion), while everything else is written and read as at 53.
class DD_DragObject
{
public:
    static constexpr int kCurrentDataVersion = 54;

    DD_DragObject();
    // Takes both objects over.
    DD_DragObject(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, int dataVersion);
    // Takes both over; the data object is decoded from the native object when first asked for.
    DD_DragObject(DD_NativeDragObject* native, DD_DragObjectDescriptor* descriptor);
    DD_DragObject(const DD_DragObject&) = delete;
    DD_DragObject& operator=(const DD_DragObject&) = delete;
    // Deletes the data object, the descriptor and the native object, in that order.
    virtual ~DD_DragObject();

    DD_DragObjectDescriptor* GetDragObjectDescriptor() const { return m_descriptor; }
    // Decodes the data object first when there is none yet and a native object can give one. Still owned.
    CPersistentObjBase* GetDragDataObject() const;
    // Hands the data object over (decoding it first when needed) and forgets it; a later GetDragDataObject decodes
    // a new one.
    CPersistentObjBase* ReleaseDragDataObject();
    DD_DragObjectDescriptor* ReleaseDragObjectDescriptor();
    int GetDataVersion() const { return m_dataVersion; }

protected:
    int m_dataVersion = kCurrentDataVersion;
    DD_DragObjectDescriptor* m_descriptor = nullptr;
    // Decoding on first use changes what a const payload holds, not what it is.
    mutable CPersistentObjBase* m_data = nullptr;
    DD_NativeDragObject* m_native = nullptr;
};

// An adapter wrapped around the parts of a payload that another owns: the parts are handed back when the scope
// ends, however it ends, so that the adapter deletes nothing.
class DD_BorrowedParts
{
public:
    explicit DD_BorrowedParts(DD_DragObject& adapter) : m_adapter(adapter) {}
    DD_BorrowedParts(const DD_BorrowedParts&) = delete;
    DD_BorrowedParts& operator=(const DD_BorrowedParts&) = delete;
    ~DD_BorrowedParts()
    {
        m_adapter.ReleaseDragDataObject();
        m_adapter.ReleaseDragObjectDescriptor();
    }

private:
    DD_DragObject& m_adapter;
};
