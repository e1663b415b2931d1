#pragma once

struct CM_PaletteListData;

// Told about every change of the palettes of a palette list that it observes.
class CM_PaletteListObserverInterface
{
public:
    virtual ~CM_PaletteListObserverInterface() = default;
    virtual void OnUpdatePaletteList(CM_PaletteListData const& data) = 0;
};
