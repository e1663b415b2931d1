#include "graphics/RegisterGraphicsTypes.h"

#include "foundation/persist/CPersistentType.h"
#include "graphics/vector/CPenStyle.h"
#include "graphics/vector/CPenStyleList.h"

void RegisterGraphicsTypes()
{
    static CPersistentType<CPenStyle> const s_penStyleType("CPenStyle");
    static CPersistentType<CPenStyleList> const s_penStyleListType("CPenStyleList");
}
