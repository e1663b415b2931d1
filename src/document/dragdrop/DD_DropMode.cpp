#include "document/dragdrop/DD_DropMode.h"

#include "foundation/persist/CPersistentStore.h"

DD_DropMode::DD_DropMode()
{
    Init();
}

DD_DropMode::DD_DropMode(WriteMode writeMode) : DD_DropMode()
{
    m_writeMode = writeMode;
}

DD_DropMode::DD_DropMode(bool copy, bool move, bool link) : DD_DropMode()
{
    m_copy = copy;
    m_move = move;
    m_link = link;
}

void DD_DropMode::Init()
{
    m_copy = false;
    m_move = false;
    m_link = false;
    m_writeMode = eInsert;
    m_removeMode = eEmptyInPlace;
    m_drawingMode = 2;
    m_templateSource = 0;
    m_velocity = true;
    m_motion = true;
    m_scaling = true;
    m_rotation = true;
    m_skew = true;
    m_pivotPath = true;
    m_createKeyframe = false;
    m_autoExtendExposure = false;
    m_drawingTiming = true;
    m_keyframeMode = false;
    m_updateColors = false;
}

DD_DropMode DD_DropMode::GetClipBoardDefault()
{
    DD_DropMode mode(true, false, false);
    mode.m_writeMode = eOverwrite;
    return mode;
}

DD_DropMode DD_DropMode::GetSPDefault()
{
    DD_DropMode mode(eOverwrite);
    mode.m_autoExtendExposure = true;
    mode.m_keyframeMode = true;
    return mode;
}

void DD_DropMode::SetTemplateSource(const UT_Id& templateId, const UT_Id& templateVersionId)
{
    m_templateId = templateId;
    m_templateVersionId = templateVersionId;
    m_templateSource = 1;
}

void DD_DropMode::ReflectWrite(DD_DropMode& mode) const
{
    mode = *this;
    switch (m_writeMode) {
    case eInsert:
        mode.m_writeMode = eNoCell;
        mode.m_removeMode = eRemoveAndShift;
        break;
    case eOverwrite:
        mode.m_writeMode = eOverwrite;
        mode.m_removeMode = eEmptyInPlace;
        break;
    case eNoCell:
        mode.m_writeMode = eInsert;
        mode.m_removeMode = eRemoveNothing;
        break;
    default:
        break;
    }
}

void DD_DropMode::Reverse(DD_DropMode& mode) const
{
    mode = *this;
    switch (m_writeMode) {
    case eOverwrite:
        mode.m_removeMode = eEmptyInPlace;
        break;
    case eNoCell:
        mode.m_removeMode = eRemoveNothing;
        break;
    default:
        mode.m_removeMode = eRemoveAndShift;
        break;
    }
    switch (m_removeMode) {
    case eEmptyInPlace:
        mode.m_writeMode = eOverwrite;
        break;
    case eRemoveNothing:
        mode.m_writeMode = eNoCell;
        break;
    default:
        mode.m_writeMode = eInsert;
        break;
    }
}

CPersistentStore& operator<<(CPersistentStore& store, const DD_DropMode& mode)
{
    store << mode.m_copy << mode.m_move << mode.m_link;
    store << mode.m_writeMode << mode.m_removeMode << mode.m_drawingMode << mode.m_templateSource;
    store << mode.m_templateId << mode.m_templateVersionId;
    store << mode.m_velocity << mode.m_motion << mode.m_scaling << mode.m_rotation << mode.m_skew << mode.m_pivotPath;
    store << mode.m_createKeyframe << mode.m_autoExtendExposure << mode.m_drawingTiming << mode.m_keyframeMode
          << mode.m_updateColors;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, DD_DropMode& mode)
{
    store >> mode.m_copy >> mode.m_move >> mode.m_link;
    store >> mode.m_writeMode >> mode.m_removeMode >> mode.m_drawingMode >> mode.m_templateSource;
    store >> mode.m_templateId >> mode.m_templateVersionId;
    store >> mode.m_velocity >> mode.m_motion >> mode.m_scaling >> mode.m_rotation >> mode.m_skew >> mode.m_pivotPath;
    store >> mode.m_createKeyframe >> mode.m_autoExtendExposure >> mode.m_drawingTiming >> mode.m_keyframeMode >>
        mode.m_updateColors;
    return store;
}
