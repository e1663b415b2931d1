/*
 * Adds scenes to the open project, moves bytes in and out of memory streams, and flattens a peg's
 * functions into plain pairs that tests can compare. The truncation check stores an object once,
 * copies the bytes out, then loads ever longer prefixes through fresh streams. Nothing here keeps
 * state beyond the fixture's project.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/CDopeSheetObj.h"

CDopeSheetObj* OpenProject::AddScene(const char* name)
{
    auto* scene = new CDopeSheetObj();
    scene->Initialize(m_project->GetNextDopeSheetId(), UT_String(name), m_project->GetMainPaletteList());
    scene->AddDefaultLevelsForNewScene(m_project->GetCameraWidth(), m_project->GetCameraHeight());
    m_project->AddDopeSheet(scene, -1);
    return scene;
}

std::vector<unsigned char> BytesOf(const DB_MemFile& stream)
{
    return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Empty input skips the write, since the data pointer of an empty vector may be null; the result
// is then an empty stream.
std::unique_ptr<DB_MemFile> StreamOf(const std::vector<unsigned char>& bytes)
{
    auto stream = std::make_unique<DB_MemFile>();
    if (!bytes.empty())
        stream->Write(bytes.data(), bytes.size());
    return stream;
}

void ExpectTruncationsThrow(const CPersistentObjBase& object, std::size_t step)
{
    DB_MemFile file;
    {
        // The store is destroyed before the bytes are copied, so whatever it does on destruction
        // has already happened.
        CPersistentStore out(file, false);
        out.StoreObject(&object);
    }
    const std::vector<unsigned char> bytes = BytesOf(file);
    // Starts with the empty stream and stops short of the full length: 10 bytes with step 4 are
    // cut at 0, 4 and 8. A step of 0 would never end.
    for (std::size_t cut = 0; cut < bytes.size(); cut += step) {
        const std::unique_ptr<DB_MemFile> part =
            StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
        CPersistentStore in(*part, false);
        // If a load does not throw, the unique_ptr frees the object it returned.
        EXPECT_ANY_THROW(std::unique_ptr<CPersistentObjBase>(in.LoadDynamic())) << cut;
    }
}

std::vector<std::vector<std::pair<double, double>>> PegFunctionKeys(const AS_CommonPegLevel& common)
{
    const AS_CommonPegLevel::Attributes& a = common.GetAttributes();
    std::vector<std::vector<std::pair<double, double>>> functions;
    for (const CFunctionBox* box : {&a.rotationAngle, &a.scaleNS, &a.scaleEW, &a.skewingAngle, &a.velocity}) {
        // The list is added before the box is tested, so a missing function leaves an empty list
        // and the indexes stay fixed: motion path 5, pivot path 6.
        auto& keys = functions.emplace_back();
        if (box->Get())
            for (const auto& key : box->Get()->GetConstPointList())
                keys.emplace_back(key->GetEW(), key->GetNS());
    }
    for (const C3DFunctionBox* box : {&a.motionPath, &a.pivotPath}) {
        auto& keys = functions.emplace_back();
        if (box->Get())
            for (const auto& key : std::as_const(*box->Get()).GetPointList())
                keys.emplace_back(key->GetFrame(), key->GetX());
    }
    return functions;
}
