#pragma once

#include "document/dragdrop/DD_DropMode.h"

class DD_DragObject;
class DD_DragSource;

// The window-system side of a drag source: it runs the drag through the window system.
class DD_NativeDragSource
{
public:
    explicit DD_NativeDragSource(DD_DragSource& owner) : m_owner(&owner) {}
    virtual ~DD_NativeDragSource() = default;
    DD_NativeDragSource(const DD_NativeDragSource&) = delete;
    DD_NativeDragSource& operator=(const DD_NativeDragSource&) = delete;

    // Runs the whole drag and returns the action the target took (copy, move or link; all false when none did).
    virtual DD_DropMode DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload) = 0;

    DD_DragSource& GetOwner() const { return *m_owner; }

private:
    DD_DragSource* m_owner;
};
