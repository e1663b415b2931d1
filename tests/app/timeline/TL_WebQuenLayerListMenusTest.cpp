#include "app/timeline/TL_Track.h"
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "app/timeline/toolkit/TL_MenuSeparator.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/support/FakeColorPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The context menus of the layer list and the colours of its bars.
class WebQuenLayerMenusTest : public WebQuenLayerCommandsTest
{
public:
    // An entry as its action id, a separator as "-", a sub-menu as its first entry in braces.
    static std::vector<std::string> Describe(const TL_Menu& menu)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < menu.GetNumberOfItems(); ++i)
            entries.push_back(Describe(*menu.GetItem(i)));
        return entries;
    }
    static std::string Describe(const TL_MenuItem& item)
    {
        if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(&item))
            return simple->m_action.utf8();
        if (const auto* submenu = dynamic_cast<const TL_Menu*>(&item))
            return "{" + Describe(*submenu->GetItem(0)) + "}";
        return "-";
    }
    std::vector<std::string> TrackMenu()
    {
        TL_Menu menu;
        m_list->FillMenuForTrackSelection(menu);
        return Describe(menu);
    }
    std::vector<std::string> LayerMenu()
    {
        TL_Menu menu;
        m_list->FillMenuForLayerSelection(menu);
        return Describe(menu);
    }
    // Every action id the menu reaches, sub-menus included.
    static void CollectActions(const TL_Menu& menu, std::vector<std::string>& ids)
    {
        for (int i = 0; i < menu.GetNumberOfItems(); ++i) {
            if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(menu.GetItem(i)))
                ids.push_back(simple->m_action.utf8());
            else if (const auto* submenu = dynamic_cast<const TL_Menu*>(menu.GetItem(i)))
                CollectActions(*submenu, ids);
        }
    }
};

// Counts the preference notifications the other views receive.
class WebQuenLayerMenusPreferenceWatcher : public AS_DopeSheetObserverInterface
{
public:
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
    {
        if (data.m_category == AS_DopeSheetUpdateData::kPreferencesCategory)
            ++m_told;
    }
    int m_told = 0;
};

} // namespace

TEST_F(WebQuenLayerMenusTest, TheTracksMenuFollowsTheKindOfTheFirstSelectedLayer)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* scan = Add<AS_BitmapLevelObj>("Scan");
    const DopeSheetLevelId mediaId = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_MediaLinkLevelObj::BuildLevel(UT_String("Clip"), mediaId));
    auto* media = m_scene->GetLevelPtr(mediaId);
    auto* voice = Add<AS_SoundLevel>("Voice");
    auto* peg = Add<AS_PegLevelObj>("Peg");
    auto* camera = Add<AS_CameraLevelObj>("Cam");
    Connect();
    AS_EffectLevel* clip = nullptr;
    const int parameterRow = AddClipWithParameterRow(clip);
    ASSERT_GE(parameterRow, 0);

    const std::vector<std::string> cells{"changeStartFrame",
                                         "{changeElementColor}",
                                         "-",
                                         "dopesheetAddNamedCells",
                                         "-",
                                         "addExposure",
                                         "removeExposure",
                                         "insertBlankFrame",
                                         "removeBlankFrame",
                                         "-",
                                         "dopesheetSetExposure1",
                                         "dopesheetSetExposure2",
                                         "dopesheetSetExposure3",
                                         "dopesheetSetExposureCustom",
                                         "extendExposure",
                                         "-",
                                         "createCycle",
                                         "advancedCreateCycle",
                                         "duplicateDrawingSP",
                                         "timelineUpdateFromTemplate"};
    const std::vector<std::string> clipboard{"-", "editCut", "editCopy", "editPaste", "editDelete"};
    const std::vector<std::string> pegKeys{"extendExposure",
                                           "-",
                                           "changeStartFrame",
                                           "changeDuration",
                                           "changeLoops",
                                           "-",
                                           "insertKeyframe",
                                           "removeKeyframe",
                                           "timelineAddDefaultKeyframe",
                                           "timelineUniformLeftKeyframe",
                                           "timelineUniformRightKeyframe",
                                           "-",
                                           "{changeElementColor}"};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char* what;
        int internal;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"a bitmap element", Entry(*scan), join(join(cells, {"-", "{dopesheetImportImageFiles}"}), clipboard)},
        {"a vector element", Entry(*ink), join(join(cells, {"-", "{dopesheetImportVectorize}"}), clipboard)},
        {"a media element", Entry(*media), join(cells, clipboard)},
        {"a sound element",
         Entry(*voice),
         {"changeStartFrame", "{changeElementColor}", "-", "dopesheetAddNamedCells", "-", "editCut", "editCopy",
          "editPaste", "editDelete"}},
        {"a peg", Entry(*peg), pegKeys},
        {"an effect", Entry(*clip), pegKeys},
        {"a camera", Entry(*camera), {"changeStartFrame", "changeDuration", "-", "{changeElementColor}"}},
        {"a parameter row", parameterRow, {"{changeElementColor}"}},
    };
    for (const Case& test : cases) {
        TL_Selection selection;
        selection.AddLayer(test.internal);
        // A second layer does not change the menu: the first one decides.
        selection.AddLayer(Entry(*voice) == test.internal ? Entry(*ink) : Entry(*voice));
        m_list->SetInternalSelection(selection);
        EXPECT_EQ(TrackMenu(), test.expected) << test.what;
    }
    m_list->SetInternalSelection(TL_Selection());
    EXPECT_TRUE(TrackMenu().empty());
}

TEST_F(WebQuenLayerMenusTest, TheLayersMenuOffersNewWithNothingSelectedAndTheElementCommandsOtherwise)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    Connect();
    m_list->SetInternalSelection(TL_Selection());
    EXPECT_EQ(LayerMenu(), (std::vector<std::string>{"{timelineAddVectorElement}", "-", "{showalleffectsparameters}"}));
    SelectRows({ink});
    EXPECT_EQ(LayerMenu(), (std::vector<std::string>{"{elementBringToFront}",
                                                     "-",
                                                     "{timelineSelectParent}",
                                                     "-",
                                                     "{showHideSP}",
                                                     "-",
                                                     "{lockLock}",
                                                     "-",
                                                     "cloneColumn",
                                                     "duplicateElementSP",
                                                     "-",
                                                     "dopesheetDeleteElement",
                                                     "dopesheetRenameElement",
                                                     "-",
                                                     "addPegReparent",
                                                     "clearPegsSP",
                                                     "ToggleConstantZ",
                                                     "timelineConstantKeyframe",
                                                     "timelineNonConstantKeyframe",
                                                     "-",
                                                     "insertElementAnnotation",
                                                     "editSound"}));
    TL_Menu option;
    m_list->FillTracksViewMenu(option);
    EXPECT_EQ(Describe(option), std::vector<std::string>{"showsoundwaveforms"});
    EXPECT_FALSE(m_list->MustDrawSoundWaveforms());
}

// The toolkit refuses an entry whose action the application does not define: every entry of every menu is defined.
TEST_F(WebQuenLayerMenusTest, EveryEntryOfTheMenusIsAnActionOfTheApplication)
{
    UI_Accelerators accelerators;
    QObject owner;
    RM_LoadActions(UT_String("actions.xml"), accelerators, &owner);
    auto* ink = Add<AS_VectorGraphicLevelObj>("Ink");
    auto* scan = Add<AS_BitmapLevelObj>("Scan");
    Connect();
    std::vector<std::string> ids;
    for (const std::vector<const AS_DopeSheetLevelObj*>& rows :
         {std::vector<const AS_DopeSheetLevelObj*>{}, {ink}, {scan}}) {
        SelectRows(rows);
        TL_Menu layers;
        TL_Menu tracks;
        m_list->FillMenuForLayerSelection(layers);
        m_list->FillMenuForTrackSelection(tracks);
        m_list->FillTracksViewMenu(tracks);
        CollectActions(layers, ids);
        CollectActions(tracks, ids);
    }
    EXPECT_GT(ids.size(), 60U);
    for (const std::string& id : ids)
        EXPECT_NE(accelerators.GetAction(QString::fromStdString(id)), nullptr) << id;
}

TEST_F(WebQuenLayerMenusTest, TheBarColourReachesThePickerRedLowestAndAPickChangesTheBar)
{
    FakeColorPicker picker;
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &picker);
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    PR_UserColorSettings& settings = *m_project->GetTimelineSettings();
    PR_UserColorSettings::ColumnSettings bar;
    bar.red = 0x99;
    bar.green = 0x66;
    bar.blue = 0x33;
    settings.SetSettingForLevelObj(*ink, bar);
    Connect();
    SelectRows({ink});
    TL_Track& track = m_list->GetInternalLayer(Entry(*ink))->GetTrack();
    ASSERT_EQ(track.GetBarColor(), 0x336699UL);
    // The colour picker's target was the background before: the bar colour takes over.
    m_list->SetColorPickerTarget(1);

    RecordingBasicWindow window;
    m_list->ChangeSelectionBarColor(window);
    EXPECT_TRUE(picker.m_shown);
    EXPECT_FALSE(picker.m_allowGradient);
    EXPECT_EQ(picker.m_listener, m_list.get());
    EXPECT_EQ((std::vector<int>{picker.m_color.r, picker.m_color.g, picker.m_color.b, picker.m_color.a}),
              (std::vector<int>{0x99, 0x66, 0x33, 255}));
    EXPECT_EQ(m_list->GetColorPickerTarget(), 0);
    const unsigned long background = track.GetBackgroundColor();

    picker.Pick(CM_Rgba(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(track.GetBarColor(), 0x302010UL);
    EXPECT_EQ(track.GetBackgroundColor(), background);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerMenusTest, DefaultColoursDropTheLevelsOwnAndTellTheOtherViews)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    PR_UserColorSettings& settings = *m_project->GetTimelineSettings();
    const PR_UserColorSettings::ColumnSettings preference = settings.GetSettingForLevelObj(*ink);
    PR_UserColorSettings::ColumnSettings own;
    own.red = 0x01;
    own.green = 0x02;
    own.blue = 0x03;
    settings.SetSettingForLevelObj(*ink, own);
    settings.SetBackgroundColorForLevelObj(*ink, own);
    Connect();
    SelectRows({ink});
    TL_Track& track = m_list->GetInternalLayer(Entry(*ink))->GetTrack();
    ASSERT_EQ(track.GetBarColor(), 0x030201UL);
    ASSERT_TRUE(track.HasBackgroundColor());
    WebQuenLayerMenusPreferenceWatcher watcher;
    m_project->GetDopeSheetNotifProxy()->AttachObserver(&watcher);

    m_list->SetSelectionDefaultColors();
    m_project->GetDopeSheetNotifProxy()->DetachObserver(&watcher);
    EXPECT_EQ(settings.GetSettingForLevelObj(*ink), preference);
    EXPECT_EQ(track.GetBarColor(),
              static_cast<unsigned long>(preference.red | (preference.green << 8) | (preference.blue << 16)));
    EXPECT_FALSE(track.HasBackgroundColor());
    EXPECT_EQ(watcher.m_told, 1);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}
