#pragma once

#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

class AS_CommonPegLevel;

// A new project, published as the open one, that withdraws itself at the end of the test.
class OpenProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
    }
    void TearDown() override { m_project.reset(); }

    // A further scene with the default levels of a new scene, appended to the order.
    CDopeSheetObj* AddScene(const char* name);

    std::unique_ptr<CAnimationSetObj> m_project;
};

// The bytes of a memory stream.
std::vector<unsigned char> BytesOf(const DB_MemFile& stream);
// A memory stream holding the bytes.
std::unique_ptr<DB_MemFile> StreamOf(const std::vector<unsigned char>& bytes);

// Writes the object as a typed object of a project store and reads it back as a new object of its class; null when
// what comes back is of another class.
template <class T> std::unique_ptr<T> RoundTripObject(const T& object)
{
    DB_MemFile file;
    {
        CPersistentStore out(file, false);
        out.StoreObject(&object);
    }
    file.Reset();
    CPersistentStore in(file, false);
    return std::unique_ptr<T>(dynamic_cast<T*>(in.LoadDynamic()));
}

// Stores the object as a typed object and checks that reading every step-th truncation of those bytes throws.
void ExpectTruncationsThrow(const CPersistentObjBase& object, std::size_t step);

// The keys of a peg's seven functions (rotation, north-south and east-west scale, skewing, velocity, motion path,
// pivot path), each as frame and value (the east-west position for the two paths).
std::vector<std::vector<std::pair<double, double>>> PegFunctionKeys(const AS_CommonPegLevel& common);
