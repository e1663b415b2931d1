#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_StoredList.h"

#include <cstdint>
#include <vector>

// A palette colour with one value per palette style ("version"), of which one is current: switching a palette's
// style switches every colour of the palette to another version. T is the value of one version: the marker list of
// a colour, or the picture of a texture.
//
// The current index must name an existing version; the accessors do not check it. A body read from a stream is
// checked before it replaces anything, so a loaded object always has a valid current version.
//
// Stored as the current index (unsigned 32-bit), the version list (a count, then each value) and the body of
// CM_BaseColorObj.
template <class T> class CM_ColorVersion : public CM_BaseColorObj
{
public:
    CM_ColorVersion() = default;
    CM_ColorVersion(UT_String const& name, long long id, bool keepId) : CM_BaseColorObj(name, id, keepId) {}

    T const& GetCurrentVersion() const { return m_versions[m_currentVersion]; }
    T& GetCurrentWritableVersion() { return m_versions[m_currentVersion]; }

    void AddNewVersion(T const& value) { m_versions.push_back(value); }
    void ModifyCurrentVersion(T const& value) { GetCurrentWritableVersion() = value; }
    // All of other's versions in place of this one's; the current index stays.
    void CopyAllVersion(CM_ColorVersion const& other)
    {
        if (this != &other)
            m_versions = other.m_versions;
    }
    void ChangeCurrentVersion(std::uint32_t index) { m_currentVersion = index; }
    void SetCurrent(std::uint32_t index) { m_currentVersion = index; }
    std::uint32_t GetVersionIndex() const { return m_currentVersion; }
    std::size_t Size() const { return m_versions.size(); }

    // A copy of the current version as the new last one.
    void AddCurrent()
    {
        T copy = GetCurrentVersion();
        m_versions.push_back(std::move(copy));
    }
    // Erases the current version; past the end, the index moves back to the last version.
    void RemoveCurrent()
    {
        m_versions.erase(m_versions.begin() + m_currentVersion);
        if (m_currentVersion >= m_versions.size())
            m_currentVersion = m_versions.empty() ? 0 : static_cast<std::uint32_t>(m_versions.size() - 1);
    }
    void RemoveCurrentVersion() { RemoveCurrent(); }
    // Only the current version is kept, as version 0.
    void RemoveValuesExceptCurrent()
    {
        T copy = GetCurrentVersion();
        m_versions.clear();
        m_versions.push_back(std::move(copy));
        m_currentVersion = 0;
    }
    void Flush()
    {
        m_versions.clear();
        m_currentVersion = 0;
    }

    void Load(CPersistentStore& store) override
    {
        std::uint32_t index = 0;
        store >> index;
        std::vector<T> versions = m_versions;
        CM_LoadList(store, versions);
        // Every reader of a colour goes through its current version unchecked.
        if (index >= versions.size())
            throw DB_Exception(store.UnexpectedDataMessage());
        m_versions.swap(versions);
        m_currentVersion = index;
        CM_BaseColorObj::Load(store);
    }

    void Store(CPersistentStore& store) const override
    {
        store << m_currentVersion;
        CM_StoreList(store, m_versions);
        CM_BaseColorObj::Store(store);
    }

protected:
    std::vector<T> const& GetVersions() const { return m_versions; }

private:
    std::vector<T> m_versions;
    std::uint32_t m_currentVersion = 0;
};
