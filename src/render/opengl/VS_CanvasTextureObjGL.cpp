/*
 * Binds and deletes one OpenGL texture name, in whichever context is current then.
 */
#include "render/opengl/VS_CanvasTextureObjGL.h"

#include <GL/gl.h>

VS_CanvasTextureObjGL::~VS_CanvasTextureObjGL()
{
    const GLuint name = m_name;
    glDeleteTextures(1, &name);
}

void VS_CanvasTextureObjGL::MakeCurrent() const
{
    glBindTexture(GL_TEXTURE_2D, m_name);
}
