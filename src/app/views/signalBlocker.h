#pragma once

// Keeps an object's signals blocked for a scope and then puts back whatever blocking was in force before, so that a
// value the program sets (a scroll bar's range or position) never comes back as if the user had changed it.
template <class T> class signalBlockerHelper
{
public:
    explicit signalBlockerHelper(T* object) : m_object(object), m_wasBlocked(object && object->blockSignals(true)) {}
    ~signalBlockerHelper()
    {
        if (m_object)
            m_object->blockSignals(m_wasBlocked);
    }
    signalBlockerHelper(const signalBlockerHelper&) = delete;
    signalBlockerHelper& operator=(const signalBlockerHelper&) = delete;

private:
    T* m_object;
    bool m_wasBlocked;
};

template <class T> [[nodiscard]] signalBlockerHelper<T> signalBlocker(T* object)
{
    return signalBlockerHelper<T>(object);
}
