#pragma once

class AS_DopeSheetUpdateData;

// What observes the scenes of a project: views, panels, the application and the model's own position and selection
// objects. Told of every change through the project's notification proxy.
class AS_DopeSheetObserverInterface
{
public:
    virtual ~AS_DopeSheetObserverInterface() = default;
    virtual void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) = 0;
};
