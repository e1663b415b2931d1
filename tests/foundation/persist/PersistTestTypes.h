#pragma once

// Small persistent classes for the store's tests, registered under ids of the test range.

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

// A shared leaf: a number and a name.
class TestLeaf : public CPersistentObjBase, public UT_ShareBase
{
public:
    TestLeaf() = default;
    TestLeaf(std::int32_t value, UT_String name) : m_value(value), m_name(std::move(name)) {}

    void Load(CPersistentStore& store) override { store >> m_value >> m_name; }
    void Store(CPersistentStore& store) const override { store << m_value << m_name; }

    std::int32_t m_value = 0;
    UT_String m_name;
};

// A node of a tree: shared leaves, owned children of any registered class, and a few containers.
class TestNode : public CPersistentObjBase
{
public:
    ~TestNode() override
    {
        for (CPersistentObjBase* child : m_children)
            delete child;
    }

    void Load(CPersistentStore& store) override
    {
        store >> m_id >> m_ratio >> m_leaves >> m_labels >> m_weights;
        DB_LoadDynamicVector(store, m_children);
    }
    void Store(CPersistentStore& store) const override
    {
        store << m_id << m_ratio << m_leaves << m_labels << m_weights;
        DB_StoreDynamicVector(store, m_children);
    }

    std::int32_t m_id = 0;
    double m_ratio = 0;
    std::vector<UT_SharedPtr<TestLeaf>> m_leaves;
    std::map<std::int32_t, UT_String> m_labels;
    std::list<float> m_weights;
    std::vector<CPersistentObjBase*> m_children;
};

// Shared objects by key: a stream may give one key twice.
class TestLeafMap : public CPersistentObjBase
{
public:
    void Load(CPersistentStore& store) override { store >> m_leaves; }
    void Store(CPersistentStore& store) const override { store << m_leaves; }

    std::map<std::int32_t, UT_SharedPtr<TestLeaf>> m_leaves;
};

// A persistent class that is never registered.
class TestUnregistered : public CPersistentObjBase
{
public:
    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
};

template <> inline constexpr std::uint16_t DB_TypeId<TestLeaf> = 0xF001;
template <> inline constexpr std::uint16_t DB_TypeId<TestNode> = 0xF002;
template <> inline constexpr std::uint16_t DB_TypeId<TestLeafMap> = 0xF003;

inline void RegisterPersistTestTypes()
{
    static CPersistentType<TestLeaf> const s_leafType("TestLeaf");
    static CPersistentType<TestNode> const s_nodeType("TestNode");
    static CPersistentType<TestLeafMap> const s_leafMapType("TestLeafMap");
}
