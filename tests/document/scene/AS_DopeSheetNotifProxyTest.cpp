#include "SceneTestSupport.h"

#include "document/scene/SP_SelectionMgrObservable.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <functional>
#include <string>

namespace {

// What one observer saw when it was called.
struct Heard
{
    std::string observer;
    int kind;
    int category;
    CDopeSheetObj* scene;
    bool currentRangeValid;
    int iteratorCount;
    int selectionCount;
    std::vector<DopeSheetLevelId> levelIds;
};

class Listener : public AS_DopeSheetObserverInterface
{
public:
    Listener(std::string name, CAnimationSetObj& project, std::vector<Heard>& log)
        : m_name(std::move(name)), m_project(project), m_log(log)
    {
    }

    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
    {
        m_log.push_back(Heard{m_name, data.m_kind, data.m_category, data.m_dopeSheet,
                              m_project.GetCurrentDopeSheet()->GetSPCompositionOrder()->IsFrameRangeValid(),
                              AS_GlobalCellIteratorObservable.GetNotificationCount(),
                              SP_GlobalSelectionMgrObservable.GetNotificationCount(), data.m_levelIds});
    }

private:
    std::string m_name;
    CAnimationSetObj& m_project;
    std::vector<Heard>& m_log;
};

class Notification : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        m_proxy = m_project->GetDopeSheetNotifProxy();
        m_first = std::make_unique<Listener>("first", *m_project, m_log);
        m_second = std::make_unique<Listener>("second", *m_project, m_log);
        m_proxy->AttachObserver(m_first.get());
        m_proxy->AttachObserver(m_second.get());
    }
    void TearDown() override
    {
        m_proxy->DetachObserver(m_first.get());
        m_proxy->DetachObserver(m_second.get());
        OpenProject::TearDown();
    }
    CDopeSheetObj& Current() { return *m_project->GetCurrentDopeSheet(); }

    AS_DopeSheetNotifProxy* m_proxy = nullptr;
    std::vector<Heard> m_log;
    std::unique_ptr<Listener> m_first;
    std::unique_ptr<Listener> m_second;
};

TEST_F(Notification, ContentChangesMarkTheFrameRangeBeforeAnyObserverRuns)
{
    using Data = AS_DopeSheetUpdateData;
    struct Case
    {
        const char* name;
        std::function<void(AS_DopeSheetNotifProxy&, CDopeSheetObj&)> send;
        int kind;
        int category;
        bool invalidates;
    } const cases[] = {
        {"level renamed", [](auto& p, auto& s) { p.NotifyLevel(nullptr, Data::kLevelRenamed, s, nullptr); },
         Data::kLevelRenamed, 1, true},
        {"levels added",
         [](auto& p, auto& s) { p.NotifyLevelList(nullptr, Data::kLevelsAdded, s, {2003}, {AS_CommonLevelId(2003)}); },
         Data::kLevelsAdded, 1, true},
        {"drawing renamed",
         [](auto& p, auto& s) {
             p.NotifyDrawingLevel(nullptr, Data::kDrawingRenamed, AS_DrawingKey(), s, nullptr, nullptr);
         },
         Data::kDrawingRenamed, 2, true},
        {"order changed",
         [](auto& p, auto& s) { p.NotifyCompositionOrder(nullptr, Data::kCompositionOrderChanged, s); },
         Data::kCompositionOrderChanged, 4, true},
        {"scene renamed", [](auto& p, auto& s) { p.NotifyDopeSheet(nullptr, Data::kSceneRenamed, s); },
         Data::kSceneRenamed, 0, false},
        {"project settings", [](auto& p, auto&) { p.NotifyAnimSettings(nullptr); }, Data::kSettingsChanged, 6, false},
        {"preferences", [](auto& p, auto&) { p.NotifyPreferences(nullptr); }, Data::kSettingsChanged, 7, false},
    };
    for (const Case& c : cases) {
        m_log.clear();
        Current().GetDSMaxRange();
        int const iteratorBefore = AS_GlobalCellIteratorObservable.GetNotificationCount();
        int const selectionBefore = SP_GlobalSelectionMgrObservable.GetNotificationCount();
        c.send(*m_proxy, Current());
        ASSERT_EQ(m_log.size(), 2u) << c.name;
        EXPECT_EQ(m_log[0].kind, c.kind) << c.name;
        EXPECT_EQ(m_log[0].category, c.category) << c.name;
        EXPECT_EQ(m_log[0].currentRangeValid, !c.invalidates) << c.name;
        // The global iterator and the selection were told first.
        EXPECT_EQ(m_log[0].iteratorCount, iteratorBefore + 1) << c.name;
        EXPECT_EQ(m_log[0].selectionCount, selectionBefore + 1) << c.name;
    }
    EXPECT_EQ(m_log[0].scene, nullptr);
}

TEST_F(Notification, LevelListsArriveCopied)
{
    std::vector<DopeSheetLevelId> ids = {2002, 2003};
    m_proxy->NotifyLevelList(nullptr, AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved, Current(), ids, {});
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1].levelIds, ids);
    EXPECT_EQ(m_log[1].scene, &Current());
}

TEST_F(Notification, TimingMarksTheIteratorsSceneAndDataWithoutSceneMarksTheCurrentOne)
{
    CDopeSheetObj* other = AddScene("Other");
    other->GetDSMaxRange();
    Current().GetDSMaxRange();
    m_proxy->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged,
                          AS_CellIterator(other, other->GetSPCompositionOrder()));
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0].scene, other);
    EXPECT_EQ(m_log[0].category, 3);
    EXPECT_FALSE(other->GetSPCompositionOrder()->IsFrameRangeValid());
    EXPECT_TRUE(Current().GetSPCompositionOrder()->IsFrameRangeValid());

    AS_DopeSheetUpdateData scenePlanning(AS_DopeSheetUpdateData::kPegUpdated,
                                         AS_DopeSheetUpdateData::kScenePlanningCategory);
    m_proxy->UpdateAllObserver(nullptr, scenePlanning);
    EXPECT_FALSE(Current().GetSPCompositionOrder()->IsFrameRangeValid());
}

TEST_F(Notification, SenderIsSkippedAndOthersHearInTheOrderTheyAttached)
{
    m_proxy->NotifyDopeSheet(m_first.get(), AS_DopeSheetUpdateData::kSceneRenamed, Current());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].observer, "second");

    m_log.clear();
    m_proxy->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, Current());
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0].observer, "first");
    EXPECT_EQ(m_log[1].observer, "second");
}

TEST_F(Notification, ProxyOfTheOpenProjectIsFoundThroughTheProject)
{
    EXPECT_EQ(AS_DopeSheetNotifProxy::GetInstance(), m_proxy);
    CAnimationSetObj::s_pAS = nullptr;
    EXPECT_EQ(AS_DopeSheetNotifProxy::GetInstance(), nullptr);
}

} // namespace
