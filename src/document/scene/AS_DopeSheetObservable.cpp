/*
 * Turns each kind of change into an AS_DopeSheetUpdateData record and hands it to
 * UpdateAllObserver. That call is virtual, so on a project's proxy it runs the override that
 * invalidates the frame range before the observers are called. The record is a local of the
 * operation: an observer must copy what it wants to keep after its callback returns.
 */
#include "document/scene/AS_DopeSheetObservable.h"

AS_DopeSheetObservable::~AS_DopeSheetObservable() = default;

void AS_DopeSheetObservable::NotifyDopeSheet(AS_DopeSheetObserverInterface* sender, enNotifKind kind,
                                             CDopeSheetObj& scene)
{
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kSceneCategory);
    data.m_dopeSheet = &scene;
    UpdateAllObserver(sender, data);
}

// Reports one level by pointer; the id lists stay at their defaults.
void AS_DopeSheetObservable::NotifyLevel(AS_DopeSheetObserverInterface* sender, enNotifKind kind, CDopeSheetObj& scene,
                                         AS_DopeSheetLevelObj* level)
{
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kLevelCategory);
    data.m_dopeSheet = &scene;
    data.m_level = level;
    UpdateAllObserver(sender, data);
}

// Shares its category with NotifyLevel but fills the id lists and leaves m_level at its default,
// so an observer of level changes has to handle both forms.
void AS_DopeSheetObservable::NotifyLevelList(AS_DopeSheetObserverInterface* sender, enNotifKind kind,
                                             CDopeSheetObj& scene, const std::vector<DopeSheetLevelId>& levelIds,
                                             const std::vector<AS_CommonLevelId>& commonLevelIds)
{
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kLevelCategory);
    data.m_dopeSheet = &scene;
    data.m_levelIds = levelIds;
    data.m_commonLevelIds = commonLevelIds;
    UpdateAllObserver(sender, data);
}

void AS_DopeSheetObservable::NotifyDrawingLevel(AS_DopeSheetObserverInterface* sender, enNotifKind kind,
                                                const AS_DrawingKey& key, CDopeSheetObj& scene,
                                                AS_DopeSheetLevelObj* level, AS_DopeSheetDrawingObj* drawing)
{
    // Carries the drawing both as a key and as a pointer, along with its level and scene.
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kDrawingCategory);
    data.m_dopeSheet = &scene;
    data.m_level = level;
    data.m_drawing = drawing;
    data.m_drawingKey = key;
    UpdateAllObserver(sender, data);
}

void AS_DopeSheetObservable::NotifyTiming(AS_DopeSheetObserverInterface* sender, enNotifKind kind,
                                          AS_CellIterator cells)
{
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kTimingCategory);
    // If the iterator has no scene, this stays null and the proxy falls back to the project's
    // current scene.
    data.m_dopeSheet = cells.GetDopeSheet();
    data.m_cells = cells;
    UpdateAllObserver(sender, data);
}

void AS_DopeSheetObservable::NotifyCompositionOrder(AS_DopeSheetObserverInterface* sender, enNotifKind kind,
                                                    CDopeSheetObj& scene)
{
    AS_DopeSheetUpdateData data(kind, AS_DopeSheetUpdateData::kCompositionOrderCategory);
    data.m_dopeSheet = &scene;
    UpdateAllObserver(sender, data);
}

void AS_DopeSheetObservable::NotifyAnimSettings(AS_DopeSheetObserverInterface* sender)
{
    // No scene is named, because the settings belong to the project. The kind is the same as in
    // NotifyPreferences, so an observer must test the category and not the kind alone.
    AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kSettingsChanged,
                                AS_DopeSheetUpdateData::kProjectSettingsCategory);
    UpdateAllObserver(sender, data);
}

void AS_DopeSheetObservable::NotifyPreferences(AS_DopeSheetObserverInterface* sender)
{
    AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kSettingsChanged, AS_DopeSheetUpdateData::kPreferencesCategory);
    UpdateAllObserver(sender, data);
}
