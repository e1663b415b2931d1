#pragma once

// What a drop target is told while the mouse moves: the modifier keys and the position in the target widget's
// coordinates (-1 when not set). The state is 1 for messages made here; the window-system receiver passes 0, and no
// target interprets it.
class DD_DragMessage
{
public:
    DD_DragMessage() = default;
    // Note the order: the shift key comes before the link key.
    DD_DragMessage(bool copyKey, bool shift, bool linkKey, int x, int y)
        : m_copyKey(copyKey), m_linkKey(linkKey), m_shift(shift), m_x(x), m_y(y)
    {
    }
    virtual ~DD_DragMessage() = default;

    bool IsCopyKey() const { return m_copyKey; }
    bool IsLinkKey() const { return m_linkKey; }
    bool IsShift() const { return m_shift; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }

private:
    bool m_copyKey = false;
    bool m_linkKey = false;
    bool m_shift = false;
    int m_x = -1;
    int m_y = -1;
    int m_state = 1;
};
