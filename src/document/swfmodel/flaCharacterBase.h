#pragma once

#include "document/swfmodel/flaCharacter.h"

// The base of the characters that draw: shapes and texts.
class flaCharacterBase : public flaCharacter
{
public:
    using flaCharacter::flaCharacter;
};
