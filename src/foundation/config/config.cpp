#include "foundation/config/config.h"

namespace config {

UT_String GetProjectExtension()
{
    return UT_String(u"qdp");
}

UT_String GetDrawingExtension()
{
    return UT_String(u"qdd");
}

} // namespace config
