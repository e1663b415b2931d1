#pragma once

#include "app/shell/CPropertyBar.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ScenePanelTest {

// A project whose property bar follows the application's selection, as the running program builds it: the tabs are
// the real panels from their forms in the bundle, bound to the project.
class PropertyBarOnProject : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        scene = m_project->GetCurrentDopeSheet();
        bar = std::make_unique<CPropertyBar>(nullptr, "propertyBar");
        bar->SetWorkingDoc(m_project.get());
        bar->resize(260, 420);
        bar->show();
    }
    void TearDown() override
    {
        bar.reset();
        PR_Preferences::GetInstance()->DeleteUserPref(UT_String("UIUnits"));
        OpenProject::TearDown();
    }

    AS_PegLevelObj* AddPeg(const char* name, int duration = 20)
    {
        auto* peg = AS_PegLevelObj::BuildPeg(UT_String(name), scene->GetNextLevelId(), duration);
        scene->AddLevel(peg);
        return peg;
    }
    static AS_CommonPegLevel::Attributes& Statics(AS_PegLevelObj* peg) { return peg->GetPegCommon()->GetAttributes(); }

    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }
    template <class T> T* Child(QWidget* panel, const char* name)
    {
        T* child = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Types into the field as a user does and presses Return, which commits it as a loss of focus would.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }

    CDopeSheetObj* scene = nullptr;
    std::unique_ptr<CPropertyBar> bar;
};

} // namespace ScenePanelTest
