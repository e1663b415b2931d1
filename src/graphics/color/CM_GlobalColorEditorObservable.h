#pragma once

#include "foundation/shared/OB_Observable.h"
#include "graphics/color/CM_ColorEditorObserverInterface.h"
#include "graphics/color/CM_ColorUpdateData.h"

using CM_ColorEditorObservable = OB_Observable<CM_ColorEditorObserverInterface, CM_ColorUpdateData const,
                                               &CM_ColorEditorObserverInterface::OnUpdateColorEditor>;

// The one observable through which the colour editor announces the colour it edits; the views that show colours
// (the drawing canvas, the dope sheet and its level list) observe it. Constant-initialised, so it stands before any
// other code of the program runs and lasts until exit.
extern CM_ColorEditorObservable CM_GlobalColorEditorObservable;
