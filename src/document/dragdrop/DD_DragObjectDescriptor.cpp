/*
 * Supplies the root of the descriptor classes: an empty body and identity answers based on
 * comparing class names. Derived classes get their versions of these answers from the macros in
 * the header.
 */
#include "document/dragdrop/DD_DragObjectDescriptor.h"

const DD_DragObjectType DD_DragObjectDescriptor::s_pObjectType("DD_DragObjectDescriptor", 0);

DD_DragObjectDescriptor::~DD_DragObjectDescriptor() = default;

void DD_DragObjectDescriptor::Load(CPersistentStore&) {}

void DD_DragObjectDescriptor::Store(CPersistentStore&) const {}

std::string DD_DragObjectDescriptor::GetClassName() const
{
    return s_pObjectType.GetClassName();
}

int DD_DragObjectDescriptor::GetClassVersion() const
{
    return s_pObjectType.GetClassVersion();
}

bool DD_DragObjectDescriptor::IsCompatibleWith(const DD_DragObjectType& type) const
{
    return IsNameOfClassOrBase(type.GetClassName());
}

bool DD_DragObjectDescriptor::IsCompatibleWith(const DD_DragObjectDescriptor& other) const
{
    // The test runs one way: a media-link level descriptor is compatible with a plain level
    // descriptor, but not the reverse.
    return IsNameOfClassOrBase(other.GetClassName());
}

bool DD_DragObjectDescriptor::IsKindOf(const DD_DragObjectType& type) const
{
    return type.GetClassName() == s_pObjectType.GetClassName();
}

bool DD_DragObjectDescriptor::IsKindOf(const DD_DragObjectDescriptor& other) const
{
    return other.GetClassName() == s_pObjectType.GetClassName();
}

UT_String DD_DragObjectDescriptor::GetName() const
{
    return UT_String("Toto");
}

const DD_DragObjectType& DD_DragObjectDescriptor::s_ObjectType()
{
    return s_pObjectType;
}

bool DD_DragObjectDescriptor::IsNameOfClassOrBase(const std::string& name)
{
    // The root compares its own name and calls no base, which ends the recursion begun in derived
    // classes.
    return name == s_pObjectType.GetClassName();
}
