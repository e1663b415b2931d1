/*
 * Joins the global list of action targets for exactly its own lifetime, setting its name before it
 * registers.
 */
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"

#include "uikit/actions/GUT_ActionTarget.h"

TL_CommandHandlerQT::TL_CommandHandlerQT()
{
    setObjectName(QString::fromLatin1(kTargetName));
    GUT_ActionTargetList::RegisterTarget(this);
}

TL_CommandHandlerQT::~TL_CommandHandlerQT()
{
    GUT_ActionTargetList::UnregisterTarget(this);
}
