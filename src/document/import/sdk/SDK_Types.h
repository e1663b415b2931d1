#pragma once

// The plain records and handles that cross the boundary between the application and importer plug-ins. Plug-ins
// are built apart from the application, so these headers include only standard headers, and every size and offset
// below is fixed: a plug-in built against them must keep working without recompiling either side.
//
// The binary interface is that of x86_64 Linux (System V, Itanium C++ ABI): int and enumerations 32-bit, pointers
// 64-bit, bool one byte, little-endian. Interfaces hold virtual operations only; the destructor comes first.

#include <cstddef>
#include <cstdint>

static_assert(sizeof(int) == 4, "the importer interface needs a 32-bit int");
static_assert(sizeof(void*) == 8, "the importer interface is defined for 64-bit pointers");
static_assert(sizeof(bool) == 1, "the importer interface needs a one-byte bool");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "the importer interface needs IEEE float and double");
#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the importer interface is defined little-endian");
#endif

// Version of the binary interface. A module exports it as the int SDKImporterABIVersion; the application refuses a
// module that lacks it or gives another value.
#define SDK_IMPORTER_ABI_VERSION 1

// Marks the two symbols a module exports, whatever visibility the module is built with.
#define SDK_EXPORT extern "C" __attribute__((visibility("default")))
// The interfaces keep one identity (type information) across the application and its modules.
#define SDK_INTERFACE __attribute__((visibility("default")))

// Handles a plug-in receives from the palette manager and only passes back.
struct SDK_Palette;
struct SDK_ColorID;
struct SDK_GradientID;
struct SDK_TextureID;

// One colour; 255 alpha is opaque.
struct SDK_RGBA
{
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;

    friend bool operator==(const SDK_RGBA& x, const SDK_RGBA& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    // Lexicographic by r, g, b, a.
    friend bool operator<(const SDK_RGBA& x, const SDK_RGBA& y)
    {
        if (x.r != y.r)
            return x.r < y.r;
        if (x.g != y.g)
            return x.g < y.g;
        if (x.b != y.b)
            return x.b < y.b;
        return x.a < y.a;
    }
};

// A point in model units.
struct SDK_Point
{
    float x;
    float y;
};

// (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
struct SDK_Matrix2x3
{
    double a;
    double b;
    double c;
    double d;
    double tx;
    double ty;
};

// Up to eight markers; entries from m_count on take no part.
struct SDK_Gradient
{
    enum
    {
        kMaxMarkers = 8
    };
    std::int32_t m_type; // 0 radial, anything else linear
    std::int32_t m_count;
    SDK_RGBA m_colors[kMaxMarkers];
    float m_positions[kMaxMarkers];

    // Marker by marker over a's markers: position first, then colour; m_type takes no part. Counts outside 0..8
    // are held to that range so that comparing never reads past the arrays.
    friend bool operator<(const SDK_Gradient& x, const SDK_Gradient& y)
    {
        const int xCount = x.m_count < 0 ? 0 : (x.m_count > kMaxMarkers ? int(kMaxMarkers) : x.m_count);
        for (int i = 0; i < xCount; ++i) {
            if (x.m_positions[i] != y.m_positions[i])
                return x.m_positions[i] < y.m_positions[i];
            if (!(x.m_colors[i] == y.m_colors[i]))
                return x.m_colors[i] < y.m_colors[i];
        }
        return false;
    }
};

static_assert(sizeof(SDK_RGBA) == 4 && alignof(SDK_RGBA) == 1);
static_assert(offsetof(SDK_RGBA, r) == 0 && offsetof(SDK_RGBA, g) == 1 && offsetof(SDK_RGBA, b) == 2 &&
              offsetof(SDK_RGBA, a) == 3);
static_assert(sizeof(SDK_Point) == 8 && offsetof(SDK_Point, x) == 0 && offsetof(SDK_Point, y) == 4);
static_assert(sizeof(SDK_Matrix2x3) == 48);
static_assert(offsetof(SDK_Matrix2x3, a) == 0 && offsetof(SDK_Matrix2x3, b) == 8 && offsetof(SDK_Matrix2x3, c) == 16 &&
              offsetof(SDK_Matrix2x3, d) == 24 && offsetof(SDK_Matrix2x3, tx) == 32 &&
              offsetof(SDK_Matrix2x3, ty) == 40);
static_assert(sizeof(SDK_Gradient) == 72);
static_assert(offsetof(SDK_Gradient, m_type) == 0 && offsetof(SDK_Gradient, m_count) == 4 &&
              offsetof(SDK_Gradient, m_colors) == 8 && offsetof(SDK_Gradient, m_positions) == 40);
