#pragma once

#include <QByteArray>

#include <memory>

class CPersistentObjBase;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DropMode;

// The private drag format between windows and programs: a payload stream under the MIME type "application/qds.dd"
// (the drag's drop mode, the data version, then the descriptor and the data object as typed objects). The bytes come
// from any program that offers the type, so every read either gives well-formed objects or throws DB_Exception.
class DD_QtDragStream
{
public:
    static constexpr char kMimeType[] = "application/qds.dd";

    DD_QtDragStream() = delete;

    // The stream of the payload under the mode the source permits; empty when the payload lacks an object. The
    // data versions 30 and 31 are written as the store's own version (their objects are written in its layout).
    static QByteArray Write(const DD_DropMode& permitted, const DD_DragObject& payload);
    // The source's mode, the data version and the descriptor: all a target looks at while the mouse moves. A data
    // version of 0 reads the objects at the version of the store that carries the stream.
    static std::unique_ptr<DD_DragObjectDescriptor> ReadHead(const QByteArray& bytes, DD_DropMode& permitted,
                                                             int& dataVersion);
    // The data object, read at the data version the head gave (0: the carrying store's).
    static std::unique_ptr<CPersistentObjBase> ReadData(const QByteArray& bytes, int dataVersion);
};
