#pragma once

// Helpers of the colour, texture and stored-picture tests: bodies written to and read from memory streams, and a
// shader factory that records what the colour model asks of the renderer.

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/PersistTestBytes.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/canvas/VS_TextureShader.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

inline Bytes Le32(std::uint32_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}

inline Bytes Le64(std::uint64_t value)
{
    Bytes bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    return bytes;
}

inline Bytes LeDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Le64(bits);
}

// A stored string: a 32-bit count of UTF-16 units, then the units (ASCII only here).
inline Bytes StoredString(char const* text)
{
    Bytes bytes = Le32(static_cast<std::uint32_t>(std::strlen(text)));
    for (char const* c = text; *c; ++c) {
        bytes.push_back(std::uint8_t(*c));
        bytes.push_back(0);
    }
    return bytes;
}

// The body of an object as it is written, at the current file version.
inline Bytes StoredBody(CPersistentObjBase const& object)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    object.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Reads a body into the object from the bytes, as data of the given file version; returns the bytes left unread.
inline std::uint32_t LoadBody(CPersistentObjBase& object, Bytes const& bytes, int fileVersion = 53)
{
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(fileVersion);
    object.Load(store);
    return stream.GetLength() - stream.GetPos();
}

// A shader that tells the test when it goes and what it was made for.
class RecordingShader : public VS_TextureShader
{
public:
    RecordingShader(int* liveCount, void const* target) : m_target(target), m_liveCount(liveCount) { ++*m_liveCount; }
    ~RecordingShader() override { --*m_liveCount; }

    void Draw(VS_Canvas*, VS_ColorTransform*, bool, VS_Vector const&, VS_Vector const&, unsigned char) override {}
    int UsedMemory() const override { return 0; }

    void SetTile(bool tile) override
    {
        m_tile = tile;
        ++m_tileCalls;
    }

    void const* m_target;
    bool m_tile = false;
    int m_tileCalls = 0;

private:
    int* m_liveCount;
};

// Installed for the life of a test: makes a RecordingShader for every colour and every picture.
class RecordingFramework : public VS_Framework
{
public:
    RecordingFramework() : m_previous(VS_Framework::m_pInst) { VS_Framework::m_pInst = this; }
    ~RecordingFramework() override { VS_Framework::m_pInst = m_previous; }

    VS_Shader* CreateGradientShader(CM_Color* color) override
    {
        ++m_gradientRequests;
        return new RecordingShader(&m_liveShaders, color);
    }
    VS_Shader* CreateTextureShader(BM_Bitmap const* bitmap) override
    {
        ++m_textureRequests;
        return new RecordingShader(&m_liveShaders, bitmap);
    }
    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateBitmapCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas*) override {}

    // The shader the cache holds for an id, or null.
    static RecordingShader* CachedShader(VS_CanvasObjId id)
    {
        return dynamic_cast<RecordingShader*>(VS_CanvasObjManager::Instance()->GetCanvasObj(id, 0.0f, 2.0f).Get());
    }

    int m_liveShaders = 0;
    int m_gradientRequests = 0;
    int m_textureRequests = 0;

private:
    VS_Framework* m_previous;
};
