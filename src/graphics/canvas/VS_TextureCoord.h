#pragma once

// A texture coordinate: s across, t down the texture, both 0..1 over one copy of the picture.
struct VS_TextureCoord
{
    float s = 0.0f;
    float t = 0.0f;

    friend constexpr bool operator==(const VS_TextureCoord&, const VS_TextureCoord&) = default;
};
