#pragma once

#include "document/dragdrop/DD_DropMode.h"

#include <memory>
#include <vector>

class DD_Component;
class DD_DragMessage;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DragObjectType;
class DD_QtDropReceiver;

// The base of every view that takes drops. A view declares the descriptor types it accepts (AddSupportedObject with
// the classes' s_pObjectType) and answers, in terms of descriptors and drop modes, while a drag moves over it
// (DragEnter, DragOver, DragLeave) and when it is dropped (DropObject). The Qt side, made by the constructor, watches
// the widget it is connected to and negotiates the action with the drag's source.
class DD_DropReceiver
{
public:
    DD_DropReceiver();
    explicit DD_DropReceiver(const DD_Component& component);
    virtual ~DD_DropReceiver();
    DD_DropReceiver(const DD_DropReceiver&) = delete;
    DD_DropReceiver& operator=(const DD_DropReceiver&) = delete;

    // May be called again at any time to watch another widget.
    void ConnectTo(const DD_Component& component);
    DD_QtDropReceiver* GetNativeImp() const { return m_native.get(); }
    // The type object must outlive the receiver (the classes' static ones do).
    void AddSupportedObject(const DD_DragObjectType& type);

    // Adds to the three counts over the descriptor and, for a list, over its entries: total counts every described
    // thing, exact those of a supported type, partial those of a class derived from one.
    void CountRenderObject(const DD_DragObjectDescriptor& descriptor, int* partial, int* exact, int* total) const;

    // The modes the receiver takes at the position; by default copy and move.
    virtual DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor);
    virtual DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor);
    virtual void DragLeave();
    // Takes the payload with the action agreed in the mode; true when it was taken. By default nothing is.
    virtual bool DropObject(const DD_DropMode& mode, DD_DragObject& payload);
    // 0 when the receiver can take nothing described, 1 when it takes everything exactly, 2 when it takes a part.
    virtual int CanRenderWith(const DD_DragObjectDescriptor& descriptor) const;

private:
    std::unique_ptr<DD_QtDropReceiver> m_native;
    std::vector<const DD_DragObjectType*> m_supported;
};
