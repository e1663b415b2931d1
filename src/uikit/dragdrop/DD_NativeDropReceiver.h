#pragma once

class DD_Component;
class DD_DropReceiver;

// The window-system side of a drop receiver: it turns the window system's drag events into the receiver's calls.
class DD_NativeDropReceiver
{
public:
    explicit DD_NativeDropReceiver(DD_DropReceiver& owner) : m_owner(&owner) {}
    virtual ~DD_NativeDropReceiver() = default;
    DD_NativeDropReceiver(const DD_NativeDropReceiver&) = delete;
    DD_NativeDropReceiver& operator=(const DD_NativeDropReceiver&) = delete;

    // Watches the component for drags from now on, and no longer the one watched before.
    virtual void ConnectTo(const DD_Component& component) = 0;

    DD_DropReceiver& GetOwner() const { return *m_owner; }

private:
    DD_DropReceiver* m_owner;
};
