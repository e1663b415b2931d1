#pragma once

struct CM_ColorUpdateData;

// Told which colour the colour editor is editing.
class CM_ColorEditorObserverInterface
{
public:
    virtual ~CM_ColorEditorObserverInterface() = default;
    virtual void OnUpdateColorEditor(CM_ColorUpdateData const& data) = 0;
};
