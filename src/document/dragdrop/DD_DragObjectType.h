#pragma once

#include <string>

// The identity of a descriptor class: its name, spelled exactly as the class, and a version. Drop receivers keep
// references to the one static instance of each class (s_pObjectType) and test payload descriptors against it; the
// tests compare names only, so any type object that carries a class's name stands for that class.
class DD_DragObjectType
{
public:
    DD_DragObjectType(const char* className, int classVersion) : m_className(className), m_classVersion(classVersion) {}
    virtual ~DD_DragObjectType() = default;

    virtual std::string GetClassName() const { return m_className; }
    virtual int GetClassVersion() const { return m_classVersion; }

private:
    std::string m_className;
    int m_classVersion;
};
