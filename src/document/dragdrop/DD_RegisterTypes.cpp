/*
 * Registers the persistent classes of drag payloads by building one static type object for each,
 * pairing the C++ class with its registry name. The objects are local statics, so the first call
 * does the work, in the order written, and a later call builds nothing. They then live until the
 * program ends.
 */
#include "document/dragdrop/DD_RegisterTypes.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "foundation/persist/CPersistentType.h"

void DD_RegisterTypes()
{
    // The registry name is a separate string without the DD_ prefix of the class. Renaming a C++
    // class therefore leaves its registry name as it is, and a changed string gives the class
    // another registry name even though the code still compiles.
    static const CPersistentType<DD_DragDataStore> s_dataStoreType("DragDataStore");
    static const CPersistentType<DD_DragFrame> s_frameType("DragFrame");
    static const CPersistentType<DD_DragSequence> s_sequenceType("DragSequence");
    static const CPersistentType<DD_DragVectorLevelDescriptor> s_vectorLevelType("DragVectorLevelDescriptor");
    static const CPersistentType<DD_DragBitmapLevelDescriptor> s_bitmapLevelType("DragBitmapLevelDescriptor");
    static const CPersistentType<DD_DragSoundLevelDescriptor> s_soundLevelType("DragSoundLevelDescriptor");
    // A list is a persistent class in its own right, with its own type id, so it is registered in
    // addition to the classes of its entries.
    static const CPersistentType<DD_DragLevelDescriptorList> s_levelDescriptorListType("DragLevelDescriptorList");
    // Template, sound, image and movie files have a descriptor class each, matching the kinds of
    // DD_FileFormatTable other than eNoKind. A new kind with its own descriptor class needs a
    // registration here as well.
    static const CPersistentType<DD_DragTemplateFileDescriptor> s_templateFileType("DragTemplateFileDescriptor");
    static const CPersistentType<DD_DragSoundFileDescriptor> s_soundFileType("DragSoundFileDescriptor");
    static const CPersistentType<DD_DragImageFileDescriptor> s_imageFileType("DragImageFileDescriptor");
    static const CPersistentType<DD_DragMovieFileDescriptor> s_movieFileType("DragMovieFileDescriptor");
    static const CPersistentType<DD_DragLevelDescriptor> s_levelDescriptorType("DragLevelDescriptor");
    static const CPersistentType<DD_DragLevel> s_levelType("DragLevel");
    static const CPersistentType<DD_DragPegLevelDescriptor> s_pegLevelType("DragPegLevelDescriptor");
    static const CPersistentType<DD_DragCameraLevelDescriptor> s_cameraLevelType("DragCameraLevelDescriptor");
    static const CPersistentType<DD_DragMediaLinkLevelDescriptor> s_mediaLinkLevelType("DragMediaLinkLevelDescriptor");
    static const CPersistentType<DD_DragLevelList> s_levelListType("DragLevelList");
    static const CPersistentType<DD_DragObjectDescriptor> s_descriptorType("DragObjectDescriptor");
    static const CPersistentType<DD_DragObjectDescriptorList> s_descriptorListType("DragObjectDescriptorList");
    static const CPersistentType<DD_DragFileDescriptor> s_fileDescriptorType("DragFileDescriptor");
    static const CPersistentType<DD_DragObjectDataList> s_dataListType("DragObjectDataList");
    static const CPersistentType<DD_DragFile> s_fileType("DragFile");
    static const CPersistentType<DD_DragEffectLevelDescriptor> s_effectLevelType("DragEffectLevelDescriptor");
    static const CPersistentType<DD_DragParamGroupLevelDescriptor> s_paramGroupLevelType(
        "DragParamGroupLevelDescriptor");
    // The one registry name that keeps its prefix.
    static const CPersistentType<DD_DragCatalogFileDescriptor> s_catalogFileType("DD_DragCatalogFileDescriptor");
    // This is the 26th registration, which fills the ids 50 to 75 (75 - 50 + 1 = 26). A further
    // class with an id outside that range would also need the DD_PayloadClass bounds widened, or
    // the payload operators << and >> would not accept it.
    static const CPersistentType<DD_DragOffset> s_offsetType("DragOffset");
}
