/*
 * Defines the shared observable; constinit stops compilation if it needed run-time initialisation.
 */
#include "graphics/color/CM_GlobalColorEditorObservable.h"

constinit CM_ColorEditorObservable CM_GlobalColorEditorObservable;
