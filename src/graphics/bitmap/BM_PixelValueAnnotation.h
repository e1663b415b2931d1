#pragma once

#include "graphics/bitmap/BM_Bitmap.h"

#include <cstring>
#include <type_traits>

// An annotation record of type T whose payload is one value of type V, padded
// to whole 4-byte words (a byte value makes a 12-byte record, its padding 0).
//
// Constructing one reads the value from a bitmap: the last record of type T in
// the bitmap wins, and the default stands when there is none. The record can be
// appended to a bitmap as it is.
template <typename V, BM_Bitmap::AnnotationType_t T> class BM_PixelValueAnnotation : public BM_Bitmap::AnnotationData_t
{
    static_assert(std::is_trivially_copyable_v<V>);

public:
    BM_PixelValueAnnotation(const BM_Bitmap& bitmap, V defaultValue)
    {
        setType(T);
        setSize(sizeof(*this));
        SetValue(defaultValue);
        for (const auto* record = bitmap.AnnotationBegin(); record != bitmap.AnnotationEnd();
             record = bitmap.AnnotationNext(record)) {
            if (record->getType() == T && record->getSize() >= sizeof(AnnotationDataHeader_t) + sizeof(V))
                std::memcpy(m_value, record->GetPayload(), sizeof(V));
        }
    }

    V GetValue() const
    {
        V value;
        std::memcpy(&value, m_value, sizeof(V));
        return value;
    }
    void SetValue(V value) { std::memcpy(m_value, &value, sizeof(V)); }

private:
    static constexpr size_t s_paddedValueSize = (sizeof(V) + 3) / 4 * 4;

    uint8_t m_value[s_paddedValueSize] = {};
};
