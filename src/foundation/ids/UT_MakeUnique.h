#pragma once

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_String.h"

// Turns a proposed display name into one that its owner's collection does not hold yet, by adding a blank and a
// number: with "Pen 2" and "Pen 3" taken, "Pen 2" becomes "Pen 4"; a taken "Pen" becomes "Pen 2", "Pen 3", ...
// The owner answers through a const member function that returns true when a name is taken.
template <typename T> class UT_MakeUnique
{
public:
    using NameTakenFunction = bool (T::*)(UT_String const&) const;

    UT_MakeUnique(T const* owner, NameTakenFunction isNameTaken) : m_owner(owner), m_isNameTaken(isNameTaken) {}

    UT_String UniqueName(UT_String const& name) const
    {
        if (!IsTaken(name))
            return name;
        // A name that already ends in a number counts on from it; any other name is numbered as a whole.
        UT_String::size_type const blank = name.rfind(u' ');
        if (blank != UT_String::npos) {
            int const number = UT_W2Int(name.substr(blank + 1));
            if (number != 0)
                return InternalUniqueName(name.substr(0, blank), static_cast<unsigned int>(number) + 1);
        }
        return InternalUniqueName(name, 2);
    }

    // The first of "base first", "base first+1", ... that is free. The collection is finite, so this ends.
    UT_String InternalUniqueName(UT_String const& base, unsigned int first) const
    {
        for (unsigned int number = first;; ++number) {
            // Printed as a signed number, so counting on from "Pen -3" gives "Pen -2".
            UT_String const candidate = UT_FormatMessage("%S %d", base, static_cast<int>(number));
            if (!IsTaken(candidate))
                return candidate;
        }
    }

private:
    bool IsTaken(UT_String const& name) const { return (m_owner->*m_isNameTaken)(name); }

    T const* m_owner;
    NameTakenFunction m_isNameTaken;
};
