#pragma once

#include "SDK_Types.h"

class SDK_DrawingFactory;

// A reader of one kind of drawing file; implemented by a plug-in, which keeps it alive while it is registered.
class SDK_INTERFACE SDK_DrawingImporter
{
public:
    virtual ~SDK_DrawingImporter() {}
    // path: the file's absolute path, NUL-terminated UTF-16. 0 or more is success.
    virtual int ImportFile(const unsigned short* path, SDK_DrawingFactory* factory) = 0;
    // UTF-8, read at once and not kept.
    virtual const char* GetFormatName() = 0;
    virtual int GetExtensionCount() = 0;
    // Without the dot; compared without regard to case.
    virtual const char* GetExtension(int index) = 0;
};

// A movie reader; the application keeps registered ones and calls none of their operations.
class SDK_INTERFACE SDK_MovieImporter
{
public:
    virtual ~SDK_MovieImporter() {}
};
