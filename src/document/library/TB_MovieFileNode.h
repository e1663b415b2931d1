#pragma once

#include "document/library/TB_TemplateNode.h"

// A library node whose content is a SWF movie file, as it is.
class TB_MovieFileNode : public TB_TemplateNode
{
public:
    TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file, bool modified);
    TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content, bool modified);
    TB_MovieFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file, bool modified);
    TB_MovieFileNode();

    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    TB_Node* DuplicateNode() const override;
};
