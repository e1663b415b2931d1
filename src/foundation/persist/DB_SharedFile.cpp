/*
 * Supplies the fixed name that this stream reports.
 */
#include "foundation/persist/DB_SharedFile.h"

#include "foundation/strings/UT_String.h"

UT_String DB_SharedFile::GetStreamName() const
{
    return UT_String("SharedStream");
}
