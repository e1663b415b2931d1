#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <memory>

class CDopeSheetObj;
class CM_PaletteList;
class DD_DragLevelList;
class DD_DragLevelDescriptorList;

// A node of a template catalog, as the project's media see it. The template library implements the nodes and
// enters every node of an open catalog into the media manager.
class TB_Node
{
public:
    virtual ~TB_Node();
    virtual UT_Id GetId() const = 0;
    virtual UT_String GetName() const = 0;
    // The parent's full display name, "/" and the node's name.
    virtual UT_String GetFullDisplayName() const = 0;
};

// A catalog node that holds a template.
class TB_TemplateNode : public TB_Node
{
public:
    // The browser shows the node as one whose template could not be loaded.
    virtual void FailToLoad() const = 0;
};

// A catalog node whose template is a template file: its content is a block of dragged levels.
class TB_QuenDalaTemplate : public TB_TemplateNode
{
public:
    // Reads the template's dragged levels and their level descriptors, and the template file's version; false, with
    // both lists empty, when the template cannot be read.
    virtual bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                                  std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const = 0;
    // Changes whenever the template is saved again, so that drawings know which version they came from.
    virtual UT_Id GetVersionId() const = 0;
};

// The root node of a catalog.
class TB_CatalogRootNode : public TB_Node
{
};

// What the media need of the template library as a whole; installed by the library, absent (nothing loads, nothing
// is recovered) until then.
class TB_TemplateMgr
{
public:
    virtual ~TB_TemplateMgr();
    // Rebuilds a missing catalog node from a file found under the local (true) or global (false) template folder
    // along the path; null when there is none.
    virtual TB_Node* TryRecover(const UT_String& path, bool local) const = 0;
    // Drops the template's content into the fresh scene, whose palettes are the given list; false on failure.
    virtual bool DropTemplateToDopeSheet(const TB_TemplateNode& node, CDopeSheetObj& scene,
                                         CM_PaletteList& palettes) const = 0;

    static UT_Hook<TB_TemplateMgr*>& Hook();
};
