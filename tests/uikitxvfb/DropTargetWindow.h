#pragma once

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#include "uikit/dragdrop/DD_QtComponent.h"

#include <QWidget>

// A top-level window that takes dragged bitmap columns and remembers the last drop: the dragged block's name and
// the action agreed.
class DropTargetWindow : public QWidget
{
public:
    DropTargetWindow() : m_receiver(this)
    {
        setWindowTitle("Drop target");
        resize(200, 160);
    }

    bool HasDrop() const { return m_receiver.m_dropped; }
    // How many times a drag it takes has moved over it. From the second on, the drag's source has had the answer to
    // the first (a source sends the next position only once the last one is answered): a drop now lands here.
    int DragOverCount() const { return m_receiver.m_overCount; }
    const UT_String& GetDroppedName() const { return m_receiver.m_name; }
    const DD_DropMode& GetDropMode() const { return m_receiver.m_mode; }

private:
    class Receiver : public DD_DropReceiver
    {
    public:
        explicit Receiver(QWidget* widget) : DD_DropReceiver(DD_QtComponent(widget))
        {
            AddSupportedObject(DD_DragLevelDescriptorList::s_pObjectType);
            AddSupportedObject(DD_DragBitmapLevelDescriptor::s_pObjectType);
        }
        DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override
        {
            const DD_DropMode mode = DD_DropReceiver::DragOver(message, descriptor);
            if (mode.m_copy || mode.m_move || mode.m_link)
                ++m_overCount;
            return mode;
        }
        bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override
        {
            const auto* levels = dynamic_cast<const DD_DragLevelList*>(payload.GetDragDataObject());
            if (!levels)
                return false;
            m_name = levels->GetName();
            m_mode = mode;
            m_dropped = true;
            return true;
        }

        int m_overCount = 0;
        bool m_dropped = false;
        UT_String m_name;
        DD_DropMode m_mode;
    };

    Receiver m_receiver;
};
