#pragma once

#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/support/WebQuenLayerListFixture.h"
#include "document/scene/AS_EffectLevel.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QPushButton>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

// The list's commands on a real scene: what they leave on the project's undo list, and what undoing gives back.
class WebQuenLayerCommandsTest : public WebQuenLayerListTest
{
public:
    UT_UndoRedoManager& History() const { return *m_project->GetUndoRedoManager(); }
    std::string LastLabel() const { return History().GetUndoLabel().utf8(); }
    static std::string Text(const char* key, const char* table) { return UT_LoadString(UT_String(key), table).utf8(); }

    // Selects the levels as the rows pane does, each over its range of cells (none: the whole row), the first
    // current, with the current frame at frame, and tells the iterator.
    void Select(const std::vector<std::pair<const AS_DopeSheetLevelObj*, TL_CellsSelection>>& levels, int frame = 0)
    {
        TL_Selection selection;
        for (const auto& [level, cells] : levels)
            selection.AddLayer(Entry(*level), cells);
        const int current = levels.empty() ? -1 : Entry(*levels.front().first);
        selection.SetCurrentSelectedLayer(current);
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, current < 0 ? 0 : current));
        m_list->SetInternalSelection(selection);
        m_list->NotifySelectionListeners();
    }
    void SelectRows(const std::vector<const AS_DopeSheetLevelObj*>& levels, int frame = 0)
    {
        std::vector<std::pair<const AS_DopeSheetLevelObj*, TL_CellsSelection>> rows;
        for (const AS_DopeSheetLevelObj* level : levels)
            rows.emplace_back(level, TL_CellsSelection());
        Select(rows, frame);
    }
    // Adds a colour-transform effect (or a clip, which has a parameter row) through the list; null when none came.
    AS_EffectLevel* AddEffect(bool clip = false)
    {
        if (clip)
            m_list->AddClipFxElement();
        else
            m_list->AddColorFxElement();
        Rebuild(true);
        for (int i = 0; i < Order()->GetSize(); ++i) {
            if (auto* effect = dynamic_cast<AS_EffectLevel*>(Order()->GetLevelPtr(static_cast<unsigned>(i))))
                return effect;
        }
        return nullptr;
    }
    // A clip effect showing its parameter row: the row's internal index, −1 when none came.
    int AddClipWithParameterRow(AS_EffectLevel*& clip)
    {
        clip = AddEffect(true);
        if (!clip)
            return -1;
        Order()->SetIncludeChildGroups(Entry(*clip), true);
        Rebuild(true);
        for (int internal = 0; internal < m_list->GetNumberOfInternalLayers(); ++internal) {
            if (dynamic_cast<TL_EffectPrmLayer*>(m_list->GetInternalLayer(internal)))
                return internal;
        }
        return -1;
    }
    void UndoLast()
    {
        ASSERT_TRUE(History().Undo());
        Rebuild(true);
    }
    // Drawing names of a level's cells over frames 0 to last, "-" for an empty cell, "+" for a drawing the test did
    // not name (made by the command).
    static std::string Cells(const AS_DrawingLevelObj& level, int last)
    {
        std::string cells;
        for (int frame = 0; frame <= last; ++frame) {
            if (level.GetCellDrawingId(static_cast<unsigned>(frame)) == -1) {
                cells += "-";
                continue;
            }
            AS_MediaName name;
            level.GetCellName(static_cast<unsigned>(frame), name);
            const std::string text = name.m_items.empty() ? std::string() : name.m_items.front().utf8();
            cells += text.size() == 1 ? text : std::string("+");
        }
        return cells;
    }

    // Whether the cells read as the pattern, where '*' stands for any drawing (one a command made).
    static bool Matches(const std::string& cells, const std::string& pattern)
    {
        if (cells.size() != pattern.size())
            return false;
        for (size_t frame = 0; frame < cells.size(); ++frame) {
            if (pattern[frame] == '*' ? cells[frame] == '-' : cells[frame] != pattern[frame])
                return false;
        }
        return true;
    }

    static void Press(QWidget* modal, bool ok)
    {
        auto* buttons = modal->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        ASSERT_NE(buttons, nullptr);
        (ok ? buttons->OKButton() : buttons->CancelButton())->click();
    }
    template <class Widget> static Widget* Field(QWidget* modal, const char* name)
    {
        auto* field = modal->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
};
