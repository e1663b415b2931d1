#!/usr/bin/python3
"""Prints what yaswfp's swfparser reads from an SWF file, as JSON on the standard output.

    /usr/bin/python3 yaswfp-dump.py movie.swf

Every parsed object becomes a dictionary of its attributes with its name under "name" and its kind under "kind"
(UnknownObject and FailingObject mark tags the parser skipped or could not read); bytes become lists of numbers.
"""
import json
import sys

from yaswfp import swfparser


def convert(value):
    if isinstance(value, swfparser.SWFObject):
        result = {"kind": type(value).__name__, "name": getattr(value, "name", None)}
        for attribute in value._attribs:
            result[attribute] = convert(getattr(value, attribute))
        return result
    if isinstance(value, (bytes, bytearray)):
        return list(value)
    if isinstance(value, (list, tuple)):
        return [convert(item) for item in value]
    if hasattr(value, "__next__"):
        return [convert(item) for item in value]
    return value


def main():
    if len(sys.argv) != 2:
        print("usage: yaswfp-dump.py <file.swf>", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as source:
        parser = swfparser.SWFParser(source)
        movie = {"header": convert(parser.header), "tags": [convert(tag) for tag in parser.tags]}
    json.dump(movie, sys.stdout)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
