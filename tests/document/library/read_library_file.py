#!/usr/bin/env python3
"""Reads template library files from their layout tables alone, as a check that our writers follow them.

    read_library_file.py catalog FILE   prints the catalog's header and one line per node:
                                        depth, type id, node type, name and save path
    read_library_file.py template FILE  prints the template's header and the type ids of its two objects

Exits non-zero, with a message, when a file does not follow the layout.
"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise ValueError("the file ends at %d, %d bytes are missing" % (len(self.data), self.at + count - len(self.data)))
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]

    def text_zero(self, limit=None):
        end = self.data.find(b"\0", self.at)
        if end < 0 or (limit is not None and end - self.at + 1 > limit):
            raise ValueError("no terminating zero byte")
        text = self.data[self.at:end].decode("latin-1")
        self.at = end + 1
        return text

    def string(self, wide=True):
        count = self.u32()
        if wide:
            return self.take(2 * count).decode("utf-16-le")
        return self.take(count).decode("latin-1")


CATALOG_SIGNATURE = "QuenDalaTechnologiesInc "
TEMPLATE_SIGNATURE = "Template - Quendala Technologies (c)2000"
FOLDER_TYPES = (100, 101)
FILE_NODE_TYPES = (103, 104, 105, 106)
NODE_TYPES = {59426: "image", 59427: "sound", 59429: "template", 59430: "movie", 59443: "catalog"}


def read_node(reader, type_id, depth, lines):
    children = []
    if type_id in FOLDER_TYPES:
        count = reader.u32()
        for _ in range(count):
            child_type = reader.u16()
            if child_type not in FOLDER_TYPES[1:] + FILE_NODE_TYPES:
                raise ValueError("type id %d is not a node below a folder" % child_type)
            children.append(read_node(reader, child_type, depth + 1, []))
    elif type_id not in FILE_NODE_TYPES:
        raise ValueError("type id %d is not a node" % type_id)
    name = reader.string()
    reader.i64()
    reader.string()
    save_path = reader.string()
    node_type = reader.u32()
    if node_type not in NODE_TYPES:
        raise ValueError("node type %d is not one of the table" % node_type)
    lines.append("%d %d %s %s %s" % (depth, type_id, NODE_TYPES[node_type], name, save_path))
    for child in children:
        lines.extend(child)
    return lines


def read_catalog(data):
    reader = Reader(data)
    if reader.text_zero() != CATALOG_SIGNATURE:
        raise ValueError("not a data file")
    version = int(reader.text_zero())
    file_type = reader.i32()
    if file_type != 3:
        raise ValueError("file type %d is not a catalog" % file_type)
    if 51 <= version <= 53:
        reader.take(1)
    root_type = reader.u16()
    if root_type != 100:
        raise ValueError("the object is %d, not a catalog root" % root_type)
    lines = ["catalog version %d" % version]
    lines.extend(read_node(reader, root_type, 0, []))
    if reader.at != len(data):
        raise ValueError("%d bytes follow the root" % (len(data) - reader.at))
    return lines


STORE_VERSIONS = {"3.1": 54, "3.0": 53, "2.0": 51, "1.0": 30, "1.2": 31}


def read_template(data):
    reader = Reader(data)
    if reader.text_zero(limit=42) != TEMPLATE_SIGNATURE:
        raise ValueError("not a template")
    version = reader.text_zero()
    if version not in STORE_VERSIONS:
        raise ValueError("version %r is not read" % version)
    wide = STORE_VERSIONS[version] >= 51
    copyright_text = reader.string(wide)
    artist = reader.string(wide)
    lines = ["template %s copyright %s artist %s" % (version, copyright_text, artist)]
    if STORE_VERSIONS[version] >= 54:
        lines.append("version id %d" % reader.i64())
    lines.append("first object %d" % reader.u16())
    return lines


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("catalog", "template"):
        sys.stderr.write(__doc__)
        return 2
    with open(sys.argv[2], "rb") as handle:
        data = handle.read()
    try:
        lines = read_catalog(data) if sys.argv[1] == "catalog" else read_template(data)
    except ValueError as error:
        sys.stderr.write("%s: %s\n" % (sys.argv[2], error))
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
