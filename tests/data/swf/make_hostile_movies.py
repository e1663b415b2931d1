#!/usr/bin/env python3
"""Writes the damaged SWF movies the import tests and the fuzz seeds use, each from a valid movie of one square.

Run from this folder: python3 make_hostile_movies.py (the files are committed; this keeps them reproducible)."""

import random
import struct


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        for shift in range(count - 1, -1, -1):
            self.bits.append((value >> shift) & 1)

    def put_signed(self, value, count):
        self.put(value & ((1 << count) - 1), count)

    def bytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def rect(xmin, xmax, ymin, ymax, nbits=16):
    bits = Bits()
    bits.put(nbits, 5)
    for value in (xmin, xmax, ymin, ymax):
        bits.put_signed(value, nbits)
    return bits.bytes()


def tag(code, body, long_form=False, length=None):
    length = len(body) if length is None else length
    if long_form or length >= 0x3F:
        return struct.pack("<HI", code << 6 | 0x3F, length) + body
    return struct.pack("<H", code << 6 | length) + body


def square_shape(character, side=2000):
    """DefineShape: a red square filled with fill style 1."""
    bits = Bits()
    bits.put(1, 4)  # fill index bits
    bits.put(0, 4)  # line index bits
    bits.put(0, 1)  # style change record
    bits.put(0b00101, 5)  # move to, fill style 1
    bits.put(13, 5)
    bits.put_signed(0, 13)
    bits.put_signed(0, 13)
    bits.put(1, 1)  # fill style 1
    for vertical, delta in ((0, side), (1, side), (0, -side), (1, -side)):
        bits.put(1, 1)  # edge
        bits.put(1, 1)  # straight
        bits.put(13 - 2, 4)
        bits.put(0, 1)  # not general
        bits.put(vertical, 1)
        bits.put_signed(delta, 13)
    bits.put(0, 6)  # end
    styles = bytes([1, 0x00, 255, 0, 0, 0])  # one solid red fill, no lines
    return tag(2, struct.pack("<H", character) + rect(0, side, 0, side) + styles + bits.bytes())


def place(character, depth=1):
    return tag(26, struct.pack("<BHH", 0x06, depth, character) + b"\x00")


def move(x, depth=1):
    bits = Bits()
    bits.put(0, 1)  # no scale
    bits.put(0, 1)  # no rotation
    bits.put(16, 5)
    bits.put_signed(x, 16)
    bits.put_signed(0, 16)
    return tag(26, struct.pack("<BH", 0x05, depth) + bits.bytes())


SHOW = tag(1, b"")
END = tag(0, b"")


def movie(tags, frames=1):
    body = rect(0, 11000, 0, 8000) + struct.pack("<HH", 12 << 8, frames) + tags
    return b"FWS" + bytes([6]) + struct.pack("<I", 8 + len(body)) + body


def write(name, data):
    with open(name, "wb") as out:
        out.write(data)


def main():
    shape = square_shape(1)
    whole = movie(shape + place(1) + SHOW + END)
    # Cut inside the shape's tag.
    header = len(movie(b""))
    write("cut-inside-shape.swf", whole[:header + len(shape) // 2])
    # The shape's tag claims 0x7FFFFFFF bytes, and 10.
    body = shape[2:]
    write("shape-length-huge.swf", movie(tag(2, body, True, 0x7FFFFFFF) + place(1) + SHOW + END))
    write("shape-length-ten.swf", movie(tag(2, body, True, 10) + place(1) + SHOW + END))
    # Random bytes after a valid header.
    generator = random.Random(160)
    write("random-body.swf", movie(bytes(generator.randrange(256) for _ in range(2000))))
    # A placement of a character no tag defines.
    write("undefined-character.swf", movie(place(7) + SHOW + END))
    # The square inside 2000 sprites, each placing the one before.
    sprites = b""
    for character in range(2, 2002):
        sprites += tag(39, struct.pack("<HH", character, 1) + place(character - 1) + SHOW + END, True)
    write("nested-sprites.swf", movie(shape + sprites + place(2001) + SHOW + END))
    # The header claims 65535 frames; the movie shows 5, the square moving right.
    steps = b"".join(move(400 * frame) + SHOW for frame in range(5))
    write("frames-claimed.swf", movie(shape + place(1) + steps + END, 65535))


if __name__ == "__main__":
    main()
