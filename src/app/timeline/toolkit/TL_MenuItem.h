/*
 * Holds the disabled flag of a menu entry, which starts enabled; the virtual destructor allows
 * deletion through this base.
 */
#pragma once

// An entry of a contextual menu.
class TL_MenuItem
{
public:
    TL_MenuItem() = default;
    TL_MenuItem(const TL_MenuItem&) = default;
    TL_MenuItem& operator=(const TL_MenuItem&) = default;
    virtual ~TL_MenuItem() = default;

    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }

private:
    bool m_disabled = false;
};
