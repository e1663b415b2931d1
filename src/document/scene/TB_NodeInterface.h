#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

// A node of a template catalog, as the project's media and drops see it. The template library's nodes implement it
// and enter every node of an open catalog into the media manager, which finds them by id.
class TB_NodeInterface
{
public:
    virtual ~TB_NodeInterface();
    virtual UT_Id GetId() const = 0;
    virtual UT_String GetName() const = 0;
    // The parent's full display name, "/" and the node's name.
    virtual UT_String GetFullDisplayName() const = 0;
};
