#pragma once

#include "foundation/strings/UT_String.h"

class DD_DragLevelDescriptor;

// Names of level kinds and kinds of files, for the library's views and its import.
class TB_Utilities
{
public:
    TB_Utilities() = delete;

    enum LevelType
    {
        kNoLevel = 0,
        kVectorLevel = 59414,
        kBitmapLevel = 59415,
        kSoundLevel = 59420,
        kCameraLevel = 59421,
        kPegLevel = 59422,
        kMediaLinkLevel = 59425,
        kEffectLevel = 59440,
        kParamGroupLevel = 59441,
    };

    // The level type of a descriptor; kNoLevel for null or another descriptor.
    static int GetLevelType(const DD_DragLevelDescriptor* descriptor);
    // Its localised name; empty for kNoLevel.
    static UT_String GetLevelTypeAsString(const DD_DragLevelDescriptor* descriptor);
    // The file kind (TB_Node::FileKind) of an extension, as the drag-and-drop file factory sees it.
    static int GetFileFormat(const UT_String& extension);
};
