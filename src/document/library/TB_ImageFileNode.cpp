/*
 * Binds the template node to the image type: the constructors pass kImageFile and leave the
 * content, whether from a file, a data store or a dragged file, to the base class.
 */
#include "document/library/TB_ImageFileNode.h"

#include "document/dragdrop/DD_DragImageFileDescriptor.h"

TB_ImageFileNode::TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kImageFile, file, modified)
{
}

TB_ImageFileNode::TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content,
                                   bool modified)
    : TB_TemplateNode(parent, name, kImageFile, content, modified)
{
}

TB_ImageFileNode::TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kImageFile, file, modified)
{
}

TB_ImageFileNode::TB_ImageFileNode() : TB_TemplateNode(kImageFile) {}

DD_DragFileDescriptor* TB_ImageFileNode::CreateDragFileDescriptor() const
{
    return new DD_DragImageFileDescriptor();
}

// DuplicateAs gets the concrete class as its argument, so the copy is an image node too.
TB_Node* TB_ImageFileNode::DuplicateNode() const
{
    return DuplicateAs<TB_ImageFileNode>();
}
