#pragma once

#include "document/dragdrop/DD_DragObjectType.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

#include <string>

// Declares, inside a descriptor class, its type object and the identity operations that every descriptor class has
// alike; DD_DEFINE_DRAG_OBJECT_TYPE in the class's source defines them from the type object and the direct base.
#define DD_DECLARE_DRAG_OBJECT_TYPE                                                                                    \
public:                                                                                                                \
    static const DD_DragObjectType s_pObjectType;                                                                      \
    static bool IsNameOfClassOrBase(const std::string& name);                                                          \
    std::string GetClassName() const override;                                                                         \
    int GetClassVersion() const override;                                                                              \
    bool IsCompatibleWith(const DD_DragObjectType& type) const override;                                               \
    bool IsCompatibleWith(const DD_DragObjectDescriptor& other) const override;                                        \
    bool IsKindOf(const DD_DragObjectType& type) const override;                                                       \
    bool IsKindOf(const DD_DragObjectDescriptor& other) const override;

// The own name is taken from the class's own type object, never through the virtual slot, so that a class's test
// answers for that class even when it runs on an object of a derived class. The chain of IsNameOfClassOrBase walks
// the bases up to the root.
#define DD_DEFINE_DRAG_OBJECT_TYPE(Class, Base)                                                                        \
    const DD_DragObjectType Class::s_pObjectType(#Class, 0);                                                           \
    bool Class::IsNameOfClassOrBase(const std::string& name)                                                           \
    {                                                                                                                  \
        return name == s_pObjectType.GetClassName() || Base::IsNameOfClassOrBase(name);                                \
    }                                                                                                                  \
    std::string Class::GetClassName() const                                                                            \
    {                                                                                                                  \
        return s_pObjectType.GetClassName();                                                                           \
    }                                                                                                                  \
    int Class::GetClassVersion() const                                                                                 \
    {                                                                                                                  \
        return s_pObjectType.GetClassVersion();                                                                        \
    }                                                                                                                  \
    bool Class::IsCompatibleWith(const DD_DragObjectType& type) const                                                  \
    {                                                                                                                  \
        return IsNameOfClassOrBase(type.GetClassName());                                                               \
    }                                                                                                                  \
    bool Class::IsCompatibleWith(const DD_DragObjectDescriptor& other) const                                           \
    {                                                                                                                  \
        return IsNameOfClassOrBase(other.GetClassName());                                                              \
    }                                                                                                                  \
    bool Class::IsKindOf(const DD_DragObjectType& type) const                                                          \
    {                                                                                                                  \
        return type.GetClassName() == s_pObjectType.GetClassName();                                                    \
    }                                                                                                                  \
    bool Class::IsKindOf(const DD_DragObjectDescriptor& other) const                                                   \
    {                                                                                                                  \
        return other.GetClassName() == s_pObjectType.GetClassName();                                                   \
    }

// The descriptor half of a drag payload: what is dragged, small enough for drop targets to look at while the mouse
// moves. Every descriptor class has a type object named after the class (version 0). IsKindOf is true exactly for
// the class itself; IsCompatibleWith also for each of its bases up to this root. Class versions never take part.
class DD_DragObjectDescriptor : public CPersistentObjBase
{
public:
    DD_DragObjectDescriptor() = default;
    ~DD_DragObjectDescriptor() override;

    // The root's body is empty.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual std::string GetClassName() const;
    virtual int GetClassVersion() const;
    virtual bool IsCompatibleWith(const DD_DragObjectType& type) const;
    virtual bool IsCompatibleWith(const DD_DragObjectDescriptor& other) const;
    virtual bool IsKindOf(const DD_DragObjectType& type) const;
    virtual bool IsKindOf(const DD_DragObjectDescriptor& other) const;
    // A fixed text that no class overrides.
    virtual UT_String GetName() const;

    static const DD_DragObjectType s_pObjectType;
    static const DD_DragObjectType& s_ObjectType();
    static bool IsNameOfClassOrBase(const std::string& name);
};
