#pragma once

#include "document/library/TB_TemplateNode.h"

// A library node whose content is a sound file (or a movie whose sound the media layer reads), as it is.
class TB_SoundFileNode : public TB_TemplateNode
{
public:
    TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file, bool modified);
    TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragDataStore& content, bool modified);
    TB_SoundFileNode(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file, bool modified);
    TB_SoundFileNode();

    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    TB_Node* DuplicateNode() const override;
};
