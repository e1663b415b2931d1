/*
 * Binds the template node to the movie type: the constructors pass kMovieFile and leave the
 * content, whether from a file, a data store or a dragged file, to the base class.
 */
#include "document/library/TB_MovieFileNode.h"

#include "document/dragdrop/DD_DragMovieFileDescriptor.h"

TB_MovieFileNode::TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kMovieFile, file, modified)
{
}

TB_MovieFileNode::TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content,
                                   bool modified)
    : TB_TemplateNode(parent, name, kMovieFile, content, modified)
{
}

TB_MovieFileNode::TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file,
                                   bool modified)
    : TB_TemplateNode(parent, name, kMovieFile, file, modified)
{
}

TB_MovieFileNode::TB_MovieFileNode() : TB_TemplateNode(kMovieFile) {}

DD_DragFileDescriptor* TB_MovieFileNode::CreateDragFileDescriptor() const
{
    return new DD_DragMovieFileDescriptor();
}

// DuplicateAs gets the concrete class as its argument, so the copy is a movie node too.
TB_Node* TB_MovieFileNode::DuplicateNode() const
{
    return DuplicateAs<TB_MovieFileNode>();
}
