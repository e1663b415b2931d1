#include "app/shell/QDS_TemplateLibrary.h"

UT_Hook<QDS_TemplateLibrary*>& QDS_TemplateLibrary::Hook()
{
    static QDS_TemplateLibrary s_absent;
    static UT_Hook<QDS_TemplateLibrary*> s_hook(&s_absent);
    return s_hook;
}
