#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

// One installable service of a lower layer: a pointer to an interface or a std::function that a higher layer puts in
// at start-up, with a safe default until then, and a scoped override for tests.
//
// T is the installed value: an interface pointer (not owned; the installer keeps it alive while it is installed) or
// a std::function. An empty value (null, an empty function) means "nothing installed"; Get() then answers the
// fallback given at construction, which is the safe default (a null-object implementation, or an empty function or
// null pointer when the caller has its own answer for "not available").
//
// Pointer hooks are read and swapped atomically, so that a service fetched by a worker thread is never torn; the
// lifetime of what is fetched stays the installer's business.
//
// Each hook lives as a function-local static beside the class it serves (X::Hook(), or X::<Role>Hook() when the
// class has more than one role), so that it exists before its first use and nothing registers from static
// initialisers.
template <class T> class UT_Hook
{
    static constexpr bool s_isPointer = std::is_pointer_v<T>;
    using Stored = std::conditional_t<s_isPointer, std::atomic<T>, T>;

public:
    // What Get() answers: the pointer itself, or a reference to the function.
    using Value = std::conditional_t<s_isPointer, T, const T&>;

    explicit UT_Hook(T fallback = T()) : m_fallback(std::move(fallback)), m_installed(T()) {}
    UT_Hook(const UT_Hook&) = delete;
    UT_Hook& operator=(const UT_Hook&) = delete;

    // The installed value, or the fallback when nothing is installed.
    Value Get() const
    {
        if constexpr (s_isPointer) {
            const T installed = m_installed.load();
            return installed ? installed : m_fallback;
        } else {
            return m_installed ? m_installed : m_fallback;
        }
    }

    bool IsInstalled() const
    {
        if constexpr (s_isPointer)
            return m_installed.load() != nullptr;
        else
            return static_cast<bool>(m_installed);
    }

    // Installs the value (an empty one puts the fallback back) and returns what was installed before, empty when
    // nothing was, so that handing it back to Install restores the earlier state exactly.
    T Install(T value)
    {
        if constexpr (s_isPointer) {
            return m_installed.exchange(value);
        } else {
            T previous = std::exchange(m_installed, std::move(value));
            return previous;
        }
    }

    // Installs a value for the life of the object and then restores what was installed before. Overrides nest when
    // they end in the reverse order of their start, as scopes do.
    class ScopedOverride
    {
    public:
        ScopedOverride(UT_Hook& hook, T value) : m_hook(hook), m_previous(hook.Install(std::move(value))) {}
        ~ScopedOverride() { m_hook.Install(std::move(m_previous)); }
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        UT_Hook& m_hook;
        T m_previous;
    };

private:
    const T m_fallback;
    Stored m_installed;
};
