#pragma once

#include "foundation/strings/UT_String.h"

class GR_DrawingObj;

// How a drawing reaches its file: the shared data of its level makes, finds, reads, writes and deletes the content's
// file. A name here is the drawing's full name ("<level>-<drawing>"), which is also its file name.
class AS_DrawingObjCreator
{
public:
    virtual ~AS_DrawingObjCreator();

    // A new empty content of the level's kind; owned by the caller.
    virtual GR_DrawingObj* Create() = 0;
    virtual bool FileExists(const UT_String& name) = 0;
    // Both throw DB_Exception when the file cannot be read or written, a path that cannot be formed included.
    virtual void Load(GR_DrawingObj* content, const UT_String& name) = 0;
    virtual void Save(GR_DrawingObj* content, const UT_String& name) = 0;
    virtual UT_String GetDrawingBaseName() const = 0;
    // Registers the file's deletion with the save log; false when there is no path.
    virtual bool DeleteDrawingFiles(const UT_String& name) = 0;
};
