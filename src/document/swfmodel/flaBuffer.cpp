/*
 * Sizes the buffer to the tag's remaining bytes before they are copied in.
 */
#include "document/swfmodel/flaBuffer.h"

#include "document/swfmodel/flaRead.h"

void flaBuffer::Read(flaRead& reader)
{
    m_data.assign(reader.GetBytesLeftInTag(), 0);
    reader.ReadRestOfTagData(m_data.data());
}
