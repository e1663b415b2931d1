/*
 * Sets up a gtest fixture with an animation project, its first scene and, once asked, the layer
 * list under test. A test adds levels, fills their cells and parents them, then calls Connect,
 * which points the global iterator at the scene and builds the list on the same order. Changes
 * made after that reach the rows through Rebuild. The project and the iterator are global state,
 * so TearDown clears both for the next test.
 */
#pragma once

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_WebQuenLayerList.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A project whose current scene holds, in composition order, the levels the test adds; the global iterator is on it.
class WebQuenLayerListTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
        // A fresh scene has a camera of its own; the tests start from an empty order.
        while (Order()->GetSize() > 0)
            m_scene->DeleteLevel(Order()->GetLevelId(0), false);
    }
    void TearDown() override
    {
        // The list goes first because it is connected to the project; the global pointer and the
        // iterator are then emptied so that neither keeps a deleted scene.
        m_list.reset();
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    }

    AS_SPCompositionOrder* Order() const { return m_scene->GetSPCompositionOrder(); }

    template <class Level> Level* Add(const char* name)
    {
        // The id is taken before the level is built so that the level can be looked up again after
        // the scene has it. The answer is null when the level found is not of the asked type.
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(Level::BuildLevel(UT_String(name), id));
        return dynamic_cast<Level*>(m_scene->GetLevelPtr(id));
    }
    // Drawing ids, −1 for an empty cell.
    static void Expose(AS_DrawingLevelObj& level, const std::vector<int>& drawings)
    {
        // The index is the frame and equal numbers share one drawing: {1, -1, 1} creates drawing
        // "1" for frame 0, an empty cell at frame 1, and finds "1" again for frame 2.
        for (size_t frame = 0; frame < drawings.size(); ++frame) {
            if (drawings[frame] < 0) {
                level.CreateCells(static_cast<int>(frame), false, 1);
                continue;
            }
            const UT_String name(std::to_string(drawings[frame]).c_str());
            DopeSheetDrawingId id = level.FindDrawing(name);
            if (id == -1)
                id = level.CreateDrawing(name);
            level.SetCellDrawingId(id, static_cast<unsigned>(frame));
        }
    }
    void Parent(const AS_DopeSheetLevelObj& child, const AS_DopeSheetLevelObj& parent)
    {
        Order()->ChangeParent(Order()->GetIdxFromLevelId(child.GetLevelId()),
                              Order()->GetIdxFromLevelId(parent.GetLevelId()));
        Order()->UpdateVisibleLevels();
    }
    int Entry(const AS_DopeSheetLevelObj& level) const { return Order()->GetIdxFromLevelId(level.GetLevelId()); }

    void Connect()
    {
        AS_GlobalCellIteratorObservable.Initialize(m_scene, Order());
        m_list = std::make_unique<TL_WebQuenLayerList>();
        m_list->ConnectToDataSet(m_project.get(), &AS_GlobalCellIteratorObservable, nullptr);
    }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < m_list->GetNumberOfLayers(); ++row)
            names.push_back(m_list->GetLayer(row)->GetName().utf8());
        return names;
    }
    void Rebuild(bool keepSelection)
    {
        m_list->MarkForUpdate(true);
        m_list->Update(keepSelection);
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<TL_WebQuenLayerList> m_list;
};
