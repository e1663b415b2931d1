#pragma once

// Whether an edit is following the pointer and the views are redrawn at every step of it (a drag of the transform
// tool): drawing may then give up the finest shading for speed. The tool that drags turns it on when the drag begins
// and off before the views draw the edit's result, so the picture a finished edit leaves is the one drawn without
// it. There is one pointer, hence one flag.
class VS_LiveEdit
{
public:
    static void Set(bool live) { s_live = live; }
    static bool IsOn() { return s_live; }

    // Turns it on for the scope's lifetime, restoring what was before.
    class Scope
    {
    public:
        Scope() : m_before(s_live) { s_live = true; }
        ~Scope() { s_live = m_before; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_before;
    };

private:
    static inline bool s_live = false;
};
