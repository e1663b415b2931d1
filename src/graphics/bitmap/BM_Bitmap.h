#pragma once

#include <cstdint>
#include <memory>

// A raster picture: one byte buffer holding the pixel data of a width x height
// picture, optionally followed by annotation records (facts about the picture
// that are not pixels). How the pixels are laid out is up to the concrete class.
//
// The buffer is either owned (released with the bitmap; it must come from the
// byte-array allocator) or borrowed (outlives the bitmap). An empty bitmap has
// no buffer, all sizes 0 and counts as owning.
class BM_Bitmap
{
public:
    enum AnnotationType_t : uint32_t
    {
        AnnotationLowLevel = 1,  // one byte: the grey level shown as black
        AnnotationHighLevel = 2, // one byte: the grey level shown as white
        AnnotationTileList = 4,  // the tiles of the picture that hold anything
    };

    // The 8-byte head of every record: its type, then its size in bytes with
    // the head included. Both are little-endian whatever the host, so a buffer
    // reads the same wherever it was written.
    struct AnnotationDataHeader_t
    {
        uint8_t m_typeBytes[4] = {};
        uint8_t m_sizeBytes[4] = {};

        AnnotationType_t getType() const { return static_cast<AnnotationType_t>(ReadLittleEndian(m_typeBytes)); }
        void setType(AnnotationType_t type) { WriteLittleEndian(m_typeBytes, type); }
        uint32_t getSize() const { return ReadLittleEndian(m_sizeBytes); }
        void setSize(unsigned size) { WriteLittleEndian(m_sizeBytes, size); }

    private:
        static uint32_t ReadLittleEndian(const uint8_t* bytes)
        {
            return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        }
        static void WriteLittleEndian(uint8_t* bytes, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };

    // One record: the head, then getSize() - 8 bytes of payload.
    struct AnnotationData_t : AnnotationDataHeader_t
    {
        const uint8_t* GetPayload() const
        {
            return reinterpret_cast<const uint8_t*>(this) + sizeof(AnnotationDataHeader_t);
        }
        uint8_t* GetPayload() { return reinterpret_cast<uint8_t*>(this) + sizeof(AnnotationDataHeader_t); }
    };

    // Records shorter than this are never stored: the smallest record is a head
    // and one padded value.
    static constexpr uint32_t s_minimumAnnotationSize = 12;

    BM_Bitmap();
    // size zero-filled bytes, owned (no buffer when size is 0).
    BM_Bitmap(unsigned int size, unsigned int width, unsigned int height);
    // The given bytes as pixel data, adopted when owns is true, else borrowed.
    BM_Bitmap(unsigned char* data, unsigned int size, unsigned int width, unsigned int height, bool owns);
    BM_Bitmap(const BM_Bitmap& other);
    virtual ~BM_Bitmap();

    // A new owned copy of the whole buffer; the copy counts any annotation
    // bytes as pixel data and so reports no records.
    BM_Bitmap& operator=(const BM_Bitmap& other);

    virtual uint16_t GetPixelFormat() const = 0;
    virtual std::unique_ptr<BM_Bitmap> Duplicate() const = 0;

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    unsigned char* GetPixelBuffer() { return m_pixelBuffer; }
    const unsigned char* GetPixelBuffer() const { return m_pixelBuffer; }
    uint32_t GetBufferSize() const { return m_bufferSize; }
    uint32_t GetPixelDataSize() const { return m_pixelDataSize; }
    bool OwnsBuffer() const { return m_ownsBuffer; }

    // Walk: for (r = AnnotationBegin(); r != AnnotationEnd(); r = AnnotationNext(r)).
    // Every record handed out lies wholly inside the buffer; a record that is
    // shorter than s_minimumAnnotationSize or runs past the buffer ends the
    // walk with std::runtime_error.
    const AnnotationData_t* AnnotationBegin() const;
    const AnnotationData_t* AnnotationEnd() const;
    const AnnotationData_t* AnnotationNext(const AnnotationData_t* record) const;

    // Copies the record behind the existing ones; ignores a null record and one
    // shorter than s_minimumAnnotationSize. The bitmap then owns its buffer.
    void AppendAnnotation(const AnnotationData_t* record);
    // Overwrites the first record of the same type when its size is the same,
    // leaves the bitmap alone when the size differs, and appends when no
    // record has that type.
    void ReplaceAnnotation(const AnnotationData_t* record);

protected:
    // Takes data as the buffer (adopted or borrowed) with both sizes set to size.
    // Handing back the buffer the bitmap owns keeps it owned instead of
    // releasing memory that is still in use.
    void TakeBuffer(unsigned char* data, uint32_t size, bool owns);
    void ReleaseBuffer();
    void SetDimensions(uint32_t width, uint32_t height);
    void SetPixelDataSize(uint32_t size) { m_pixelDataSize = size; }

private:
    const AnnotationData_t* CheckedRecord(const uint8_t* position) const;

    std::unique_ptr<unsigned char[]> m_ownedBuffer;
    unsigned char* m_pixelBuffer = nullptr;
    uint32_t m_bufferSize = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_ownsBuffer = true;
    uint32_t m_pixelDataSize = 0;
};
