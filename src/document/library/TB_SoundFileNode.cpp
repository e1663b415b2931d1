#include "document/library/TB_SoundFileNode.h"

#include "document/dragdrop/DD_DragSoundFileDescriptor.h"

TB_SoundFileNode::TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kSoundFile, file, modified)
{
}

TB_SoundFileNode::TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content,
                                   bool modified)
    : TB_TemplateNode(parent, name, kSoundFile, content, modified)
{
}

TB_SoundFileNode::TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kSoundFile, file, modified)
{
}

TB_SoundFileNode::TB_SoundFileNode() : TB_TemplateNode(kSoundFile) {}

DD_DragFileDescriptor* TB_SoundFileNode::CreateDragFileDescriptor() const
{
    return new DD_DragSoundFileDescriptor();
}

TB_Node* TB_SoundFileNode::DuplicateNode() const
{
    return DuplicateAs<TB_SoundFileNode>();
}
