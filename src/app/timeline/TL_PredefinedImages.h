#pragma once

#include "app/timeline/toolkit/TL_BitmapImplementation.h"

class TL_BasicWindow;
class TL_Bitmap;

// The predefined picture shared by every control of the run, made from the window's back end the first time a
// window can make it; empty until then.
const TL_Bitmap& TL_PredefinedImage(TL_BasicWindow* window, TL_BitmapImplementation::Predefined picture);
