#pragma once

#include <cstdint>
#include <type_traits>

// The largest value of a pixel sample: bytes go to 255, 16-bit samples to 32767.
template <class T> constexpr int SR_SampleMax()
{
    return sizeof(T) == 1 ? 255 : 32767;
}

// x on 0..1 to a sample: at or above 1 the maximum, at or below 0 zero, otherwise truncated toward zero.
template <class T> T SR_ClampValue(float x)
{
    if (x >= 1.0f)
        return T(SR_SampleMax<T>());
    if (x <= 0.0f)
        return T(0);
    return T(int(x * float(SR_SampleMax<T>())));
}

// A sample read back on the 0-255 scale.
template <class T> float SR_StoredValue(T sample)
{
    if constexpr (sizeof(T) == 1)
        return float(uint8_t(sample));
    else
        return float(int(sample) * 255 / SR_SampleMax<T>());
}

// The renderer's colour: blue, green, red premultiplied by alpha on the 0-255 scale, alpha on 0-1.
struct SR_Colour
{
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
    float alpha = 0.0f;

    SR_Colour& operator+=(const SR_Colour& c)
    {
        blue += c.blue;
        green += c.green;
        red += c.red;
        alpha += c.alpha;
        return *this;
    }
    friend SR_Colour operator+(SR_Colour a, const SR_Colour& b) { return a += b; }
    friend SR_Colour operator*(const SR_Colour& c, float k)
    {
        return SR_Colour{c.blue * k, c.green * k, c.red * k, c.alpha * k};
    }
    // This colour in front of c.
    SR_Colour Over(const SR_Colour& c) const { return *this + c * (1.0f - alpha); }

    // Puts the colour over the pixel whose colour samples are at the given indices; alpha is not touched.
    template <class T> void Compose(T* pixel, int red, int green, int blue) const
    {
        if (alpha <= 0.0f)
            return;
        if (alpha >= 1.0f) {
            pixel[red] = SR_ClampValue<T>(this->red / 255.0f);
            pixel[green] = SR_ClampValue<T>(this->green / 255.0f);
            pixel[blue] = SR_ClampValue<T>(this->blue / 255.0f);
            return;
        }
        const float keep = 1.0f - alpha;
        pixel[red] = SR_ClampValue<T>((keep * SR_StoredValue(pixel[red]) + this->red) / 255.0f);
        pixel[green] = SR_ClampValue<T>((keep * SR_StoredValue(pixel[green]) + this->green) / 255.0f);
        pixel[blue] = SR_ClampValue<T>((keep * SR_StoredValue(pixel[blue]) + this->blue) / 255.0f);
    }

    // Replaces the pixel, alpha included, un-premultiplying the colour.
    template <class T> void Copy(T* pixel, int red, int green, int blue, int alphaIndex) const
    {
        if (alpha <= 0.0f) {
            pixel[alphaIndex] = T(0);
            return;
        }
        const float divisor = alpha >= 1.0f ? 255.0f : alpha * 255.0f;
        pixel[red] = SR_ClampValue<T>(this->red / divisor);
        pixel[green] = SR_ClampValue<T>(this->green / divisor);
        pixel[blue] = SR_ClampValue<T>(this->blue / divisor);
        pixel[alphaIndex] = alpha >= 1.0f ? T(SR_SampleMax<T>()) : SR_ClampValue<T>(alpha);
    }
};

// The same order and scales without the premultiplication.
struct SR_ColourNonPreMul
{
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
    float alpha = 0.0f;

    SR_Colour Premultiplied() const { return SR_Colour{blue * alpha, green * alpha, red * alpha, alpha}; }
};

// What the renderer hands to its layers and canvas.
struct SR_Options
{
    int32_t subPixelEdges = 0;
    int32_t filterTextures = 0;
    int32_t writeAlpha = 0;
};
