#pragma once

#include "document/scene/TB_NodeInterface.h"

#include <memory>

class DD_DragFileDescriptor;

// A catalog node that holds the bytes of one file: a template, an image, a sound or a movie. The bytes come from a
// file of the library, which anybody may have written: whoever reads them reads them as outside input.
class TB_TemplateNodeInterface : public virtual TB_NodeInterface
{
public:
    // The browser shows the node as one whose template could not be loaded.
    virtual void FailToLoad() const = 0;
    // A copy of the file's bytes (GetSize() of them), the caller's; null when there are none.
    virtual std::unique_ptr<unsigned char[]> CloneFileBuffer() const = 0;
    virtual unsigned int GetSize() const = 0;
    // Changes whenever the node's file is saved again, so that drawings know which version they came from.
    virtual UT_Id GetVersionId() const = 0;
    // A new descriptor of the file's kind (template, image, sound or movie), the caller's.
    virtual DD_DragFileDescriptor* CreateDragFileDescriptor() const = 0;
};
