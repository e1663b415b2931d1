#pragma once

#include "document/commands/DC_Command.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/commands/UT_StreamCommand.h"
#include "foundation/strings/UT_String.h"

class AS_CellIteratorObservable;
class AS_DopeSheetObserverInterface;
class CAnimationSetObj;
class CDopeSheetObj;

// The edits of whole scenes and of the project's settings. But for the scene-visible flag of a level, they keep no
// scene context (undo does not change the current scene) and always notify.
//
// Every one refuses, changing nothing, when the scene it names has gone, and the renames refuse a name that cannot
// name a scene or that another scene has.

// Puts a scene back from the snapshot taken when the command was built, under the same id.
class DC_AddSceneCommand : public UT_StreamCommand
{
public:
    // The scene stays the caller's.
    DC_AddSceneCommand(CAnimationSetObj* animationSet, unsigned int position, CDopeSheetObj* scene,
                       AS_DopeSheetObserverInterface* sender);
    UT_Command* Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    unsigned int m_position;
    AS_DopeSheetObserverInterface* m_sender;
};

class DC_DeleteSceneCommand : public UT_StreamCommand
{
public:
    DC_DeleteSceneCommand(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene, bool deletionFlag,
                          AS_DopeSheetObserverInterface* sender);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return s_size; }

    static constexpr unsigned s_size = 12;

private:
    CAnimationSetObj* m_animationSet;
    AS_DopeSheetId m_scene;
    bool m_deletionFlag;
    AS_DopeSheetObserverInterface* m_sender;
};

// The name and the background colour, given as 0x00BBGGRR; the colour set is opaque.
class DC_ChangeSceneProperties : public UT_Command
{
public:
    DC_ChangeSceneProperties(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene, const UT_String& name,
                             const unsigned long& colour);
    UT_Command* Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    AS_DopeSheetId m_scene;
    UT_String m_name;
    unsigned long m_colour;
};

// The frame rate and camera size of the project; every scene's cameras follow the size.
class DC_ChangeASPropertiesCommand : public UT_Command
{
public:
    DC_ChangeASPropertiesCommand(CAnimationSetObj* animationSet, int frameRate, int cameraWidth, int cameraHeight);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return s_size; }

    static constexpr unsigned s_size = 20;

private:
    CAnimationSetObj* m_animationSet;
    int m_frameRate;
    int m_cameraWidth;
    int m_cameraHeight;
};

class DC_RenameScene : public UT_Command
{
public:
    DC_RenameScene(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene, const UT_String& name);
    UT_Command* Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    AS_DopeSheetId m_scene;
    UT_String m_name;
};

// Moves the scene at index from to just before the scene at index to (the number of scenes: the end).
class DC_ReorderScene : public UT_Command
{
public:
    DC_ReorderScene(CAnimationSetObj* animationSet, unsigned int from, unsigned int to,
                    AS_DopeSheetObserverInterface* sender);
    UT_Command* Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    unsigned int m_from;
    unsigned int m_to;
    AS_DopeSheetObserverInterface* m_sender;
};

// Whether the scene is exported; its own inverse.
class DC_ToggleSceneVisibility : public UT_Command
{
public:
    DC_ToggleSceneVisibility(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return s_size; }

    static constexpr unsigned s_size = 12;

private:
    CAnimationSetObj* m_animationSet;
    AS_DopeSheetId m_scene;
};

// The scene-visible flag of the entry at an index of the composition order the iterator looks at.
class DC_SetSceneVisibleCommand : public DC_Command
{
public:
    DC_SetSceneVisibleCommand(CAnimationSetObj* animationSet, bool notify, AS_CellIteratorObservable& iterator,
                              int levelIndex, bool visible, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    int m_levelIndex;
    bool m_visible;
    AS_CellIteratorObservable& m_iterator;
};
