/*
 * Gives each test its own empty project and helpers that fill it with scenes, levels, libraries,
 * folders and templates. SetUp also publishes the project through the global
 * CAnimationSetObj::s_pAS and makes its first scene current, and TearDown takes this down in the
 * opposite direction. The helpers hand each new object to its scene, project, parent folder or the
 * template manager and return a plain pointer to it, which the test must not delete.
 */
#pragma once

#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <memory>

// An open project whose first scene is current, for the template browser's tests.
class LibraryProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
    }
    void TearDown() override
    {
        // The template manager is shared by the whole process, so libraries left in it would show
        // up in the next test. It is cleared while the project is still alive and still the global
        // one.
        TB_TemplateMgr::Clear();
        CAnimationSetObj::s_pAS = nullptr;
        m_project.reset();
    }

    CDopeSheetObj* AddScene(const char* name)
    {
        auto* scene = new CDopeSheetObj();
        scene->Initialize(m_project->GetNextDopeSheetId(), UT_String(name), m_project->GetMainPaletteList());
        m_project->AddDopeSheet(scene, -1);
        return scene;
    }

    // Looks the level up again by its id after adding it. The result is null if the scene holds a
    // level of another type under that id.
    template <class Level> static Level* AddLevel(CDopeSheetObj& scene, const char* name)
    {
        const DopeSheetLevelId id = scene.GetNextLevelId();
        scene.AddLevel(Level::BuildLevel(UT_String(name), id));
        return dynamic_cast<Level*>(scene.GetLevelPtr(id));
    }

    // A drawing level with one drawing per name, exposed one after the other.
    static AS_DrawingLevelObj* AddExposedLevel(CDopeSheetObj& scene, const char* name, int frames)
    {
        AS_DrawingLevelObj* level = AddLevel<AS_VectorGraphicLevelObj>(scene, name);
        for (int frame = 0; frame < frames; ++frame) {
            // With frames = 2, drawing "1" lands on frame 0 and drawing "2" on frame 1. The cell
            // is created before a drawing is assigned to it.
            const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
            level->CreateCells(frame, false, 1);
            level->SetCellDrawingId(drawing, static_cast<unsigned>(frame));
        }
        return level;
    }

    // A global library root of that name, owned by the template manager and registered with the project.
    static TB_CatalogRootNode* AddLibrary(const char* name)
    {
        auto* root = new TB_CatalogRootNode(UT_String(name));
        TB_TemplateMgr::GetInstance().InsertNode(root, UT_String());
        return root;
    }

    static TB_CatalogNode* AddFolder(TB_CatalogNode& parent, const char* name)
    {
        auto* folder = new TB_CatalogNode(&parent, UT_String(name), false);
        parent.AddChild(folder);
        return folder;
    }

    // A template of one drawing level exposed over that many frames, made the way a drop of scene cells makes one.
    TB_QuenDalaTemplate* AddTemplate(TB_CatalogNode& folder, const char* name, int frames)
    {
        // A temporary scene that is never added to the project and is gone on return. The iterator
        // is built on it and the drag adapter on the iterator, so they are declared in this order
        // and destroyed in reverse.
        CDopeSheetObj source;
        source.Initialize(AS_DopeSheetId(4000), UT_String("Source"), m_project->GetMainPaletteList());
        AddExposedLevel(source, "Hero", frames);
        AS_CellIterator cells(&source, source.GetSPCompositionOrder());
        cells.BeginFullIteration(true);
        DD_DragMode mode;
        mode.SetAllDrawings(true);
        DD_CellItrDragAdapter drag(cells, mode);
        auto* node = new TB_QuenDalaTemplate(&folder, UT_String(name), drag);
        folder.AddChild(node);
        return node;
    }

    std::unique_ptr<CAnimationSetObj> m_project;
};
