#pragma once

// A texture that a back end has uploaded. Recordings hold textures through SmPtr<VS_CanvasTextureObj const>, so a
// texture lives as long as any recording refers to it.
class VS_CanvasTextureObj
{
public:
    VS_CanvasTextureObj() = default;
    VS_CanvasTextureObj(const VS_CanvasTextureObj&) = delete;
    VS_CanvasTextureObj& operator=(const VS_CanvasTextureObj&) = delete;
    virtual ~VS_CanvasTextureObj() = 0;

    // Binds the texture for the next primitive.
    virtual void MakeCurrent() const = 0;
};
