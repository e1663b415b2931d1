#pragma once

#include "document/library/TB_TemplateNode.h"

// A library node whose content is an image file, as it is.
class TB_ImageFileNode : public TB_TemplateNode
{
public:
    TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file, bool modified);
    TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content, bool modified);
    TB_ImageFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file, bool modified);
    TB_ImageFileNode();

    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    TB_Node* DuplicateNode() const override;
};
