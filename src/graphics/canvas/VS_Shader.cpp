#include "graphics/canvas/VS_Shader.h"

VS_Shader::~VS_Shader() = default;
