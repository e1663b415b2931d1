#pragma once

#include "document/scene/TB_TemplateNodeInterface.h"

#include <memory>

class DD_DragLevelList;
class DD_DragLevelDescriptorList;

// A catalog node whose file is a template: its content is a block of dragged levels.
class TB_QuenDalaTemplateInterface : public virtual TB_TemplateNodeInterface
{
public:
    // Reads the template's dragged levels and their level descriptors, and the template file's version; false, with
    // both lists empty, when the template cannot be read.
    virtual bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                                  std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const = 0;
};
