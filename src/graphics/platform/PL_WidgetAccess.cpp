#include "graphics/platform/PL_WidgetAccess.h"

namespace {

PL_WidgetAccess* s_instance = nullptr;

} // namespace

PL_WidgetAccess::~PL_WidgetAccess() = default;

PL_WidgetAccess* PL_WidgetAccess::GetInstance()
{
    return s_instance;
}

PL_WidgetAccess* PL_WidgetAccess::SetInstance(PL_WidgetAccess* access)
{
    PL_WidgetAccess* const previous = s_instance;
    s_instance = access;
    return previous;
}
