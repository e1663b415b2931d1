#pragma once

#include "document/scene/TB_TemplateNodeInterface.h"

#include <memory>

// The file half of a library node, for fakes that hold no file: no bytes, version 0, no descriptor.
template <class Interface> class NodeWithoutFile : public Interface
{
public:
    std::unique_ptr<unsigned char[]> CloneFileBuffer() const override { return nullptr; }
    unsigned int GetSize() const override { return 0; }
    UT_Id GetVersionId() const override { return UT_Id(0); }
    DD_DragFileDescriptor* CreateDragFileDescriptor() const override { return nullptr; }
};
