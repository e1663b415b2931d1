#include "app/views/DS_StaticLightTableControl.h"

DS_StaticLightTableControl::~DS_StaticLightTableControl()
{
    m_canvas = nullptr;
}

void DS_StaticLightTableControl::DrawUnderlay(CGraphicOps& /*ops*/) {}

void DS_StaticLightTableControl::DrawOverlay(CGraphicOps& /*ops*/) {}
