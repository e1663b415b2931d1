/*
 * Classifies drag-and-drop descriptors by their dynamic type and hands the answer on as a number
 * or a localised name. A level descriptor goes through a chain of dynamic_cast tests to a level
 * type, and the name lookup starts from that same number, so the two answers agree. An extension
 * takes a similar path: a factory makes a descriptor for it, whose class decides the file kind. No
 * state is kept between calls.
 */
#include "document/library/TB_Utilities.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/library/TB_Node.h"
#include "foundation/strings/UT_LoadString.h"

#include <memory>

// Null needs no test of its own: dynamic_cast of a null pointer gives null, so the tests fail one
// after the other and the result is kNoLevel.
int TB_Utilities::GetLevelType(const DD_DragLevelDescriptor* descriptor)
{
    // Subclasses first: the order of the tests is the order of the classes' derivation.
    if (dynamic_cast<const DD_DragVectorLevelDescriptor*>(descriptor))
        return kVectorLevel;
    if (dynamic_cast<const DD_DragBitmapLevelDescriptor*>(descriptor))
        return kBitmapLevel;
    if (dynamic_cast<const DD_DragMediaLinkLevelDescriptor*>(descriptor))
        return kMediaLinkLevel;
    if (dynamic_cast<const DD_DragSoundLevelDescriptor*>(descriptor))
        return kSoundLevel;
    if (dynamic_cast<const DD_DragCameraLevelDescriptor*>(descriptor))
        return kCameraLevel;
    if (dynamic_cast<const DD_DragPegLevelDescriptor*>(descriptor))
        return kPegLevel;
    if (dynamic_cast<const DD_DragEffectLevelDescriptor*>(descriptor))
        return kEffectLevel;
    if (dynamic_cast<const DD_DragParamGroupLevelDescriptor*>(descriptor))
        return kParamGroupLevel;
    return kNoLevel;
}

UT_String TB_Utilities::GetLevelTypeAsString(const DD_DragLevelDescriptor* descriptor)
{
    const char* key = nullptr;
    switch (GetLevelType(descriptor)) {
    case kVectorLevel:
        key = "IDS_VECTOR";
        break;
    case kBitmapLevel:
        key = "IDS_BITMAP_BMP";
        break;
    case kSoundLevel:
        key = "IDS_SOUND";
        break;
    case kCameraLevel:
        key = "IDS_CAMERA";
        break;
    case kPegLevel:
        key = "IDS_PEG";
        break;
    case kMediaLinkLevel:
        key = "IDS_MEDIA_LINK_LEVEL";
        break;
    case kEffectLevel:
        key = "IDS_EFFECT";
        break;
    case kParamGroupLevel:
        key = "IDS_PARAMGROUP";
        break;
    // Covers kNoLevel and returns before the lookup, so a null key is never made into a string. A
    // level type added to the enum needs a case above, or its name comes out empty.
    default:
        return UT_String();
    }
    return UT_LoadString(UT_String(key), "TB_Strings");
}

int TB_Utilities::GetFileFormat(const UT_String& extension)
{
    // The descriptor is made just to ask for its class and is freed on return. If the factory
    // gives null, the tests below fail and the extension counts as kNotUsable.
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(DD_DragFileDescriptor::CreateFileDescriptor(extension));
    if (dynamic_cast<const DD_DragTemplateFileDescriptor*>(descriptor.get()))
        return TB_Node::kTemplateKind;
    if (dynamic_cast<const DD_DragImageFileDescriptor*>(descriptor.get()))
        return TB_Node::kImageKind;
    if (dynamic_cast<const DD_DragSoundFileDescriptor*>(descriptor.get()))
        return TB_Node::kSoundKind;
    if (dynamic_cast<const DD_DragMovieFileDescriptor*>(descriptor.get()))
        return TB_Node::kMovieKind;
    return TB_Node::kNotUsable;
}
