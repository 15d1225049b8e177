#!/usr/bin/env python3
"""Packs a linked 32-bit Windows image into fewer file sectors, with the
same code, data and addresses.

    tools/pe-compact.py setup.exe

- The base relocations move from their own last section to the end of the
  section before it, where they start on the next 4-byte boundary; the
  loader finds them through the optional header's base relocation entry,
  which is updated, wherever they are. One section fewer, and one padded
  tail fewer.
- The MS-DOS program after the MS-DOS header goes: the PE header follows
  the 64-byte MS-DOS header at once (e_lfanew 0x40), and the headers take
  the fewest file-alignment units they fit in. The raw data of every
  section moves down by what that frees; no address in the image changes.

The image must be stripped and unsigned (nothing may point at a file offset
past the headers). The same input gives the same output.
"""
import struct
import sys

DOS_HEADER_SIZE = 0x40
SECTION_HEADER_SIZE = 40
SCN_CNT_CODE = 0x00000020
SCN_MEM_EXECUTE = 0x20000000
DIR_SECURITY, DIR_BASERELOC, DIR_DEBUG, DIR_BOUND_IMPORT = 4, 5, 6, 11


def align(value, unit):
    return (value + unit - 1) // unit * unit


class Section:
    def __init__(self, header, data):
        self.name = header[:8]
        self.rest = bytearray(header[8:])
        self.virtual_size, self.rva, raw_size, raw_at = struct.unpack_from("<IIII", header, 8)
        self.characteristics = struct.unpack_from("<I", header, 36)[0]
        self.raw = data[raw_at:raw_at + raw_size] if raw_at else b""

    def header(self, raw_at):
        out = bytearray(self.name) + self.rest
        struct.pack_into("<IIII", out, 8, self.virtual_size, self.rva, len(self.raw), raw_at if self.raw else 0)
        return bytes(out)


def fail(message):
    sys.exit("pe-compact: " + message)


def compact(data):
    if data[:2] != b"MZ":
        fail("not an MS-DOS header")
    pe_at = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe_at:pe_at + 4] != b"PE\0\0":
        fail("no PE header")
    coff_at, optional_at = pe_at + 4, pe_at + 24
    sections_count, = struct.unpack_from("<H", data, coff_at + 2)
    symbols_at, = struct.unpack_from("<I", data, coff_at + 8)
    optional_size, = struct.unpack_from("<H", data, coff_at + 16)
    optional = bytearray(data[optional_at:optional_at + optional_size])
    if struct.unpack_from("<H", optional, 0)[0] != 0x10B:
        fail("not a 32-bit image")
    section_unit, file_unit = struct.unpack_from("<II", optional, 32)
    directories, = struct.unpack_from("<I", optional, 92)

    def directory(index):
        return struct.unpack_from("<II", optional, 96 + 8 * index) if index < directories else (0, 0)

    if symbols_at:
        fail("the image carries a symbol table: strip it first")
    for index, what in ((DIR_SECURITY, "a signature"), (DIR_DEBUG, "debug data"), (DIR_BOUND_IMPORT, "bound imports")):
        if directory(index)[1]:
            fail("the image carries " + what)

    table_at = optional_at + optional_size
    sections = [Section(data[table_at + SECTION_HEADER_SIZE * i:table_at + SECTION_HEADER_SIZE * (i + 1)], data)
                for i in range(sections_count)]
    end = max(sum(struct.unpack_from("<II", data, table_at + SECTION_HEADER_SIZE * i + 16)) for i in range(sections_count))
    if end != len(data):
        fail("the image has data after its last section")
    initialized_data, = struct.unpack_from("<I", optional, 8)

    # The relocations into the section before theirs, which must hold data
    # only and end where theirs begin, so that no other address moves.
    reloc_rva, reloc_size = directory(DIR_BASERELOC)
    last, before = sections[-1], sections[-2]
    if reloc_size and last.name.rstrip(b"\0") == b".reloc" and last.rva == reloc_rva and before.raw \
            and not before.characteristics & (SCN_CNT_CODE | SCN_MEM_EXECUTE) \
            and align(before.rva + before.virtual_size, section_unit) == last.rva:
        relocations = last.raw[:reloc_size]
        at = align(before.virtual_size, 4)
        old_raw = len(before.raw) + len(last.raw)
        before.raw = align_raw(before.raw[:before.virtual_size] + bytes(at - before.virtual_size) + relocations,
                               file_unit)
        before.virtual_size = at + reloc_size
        initialized_data += len(before.raw) - old_raw
        struct.pack_into("<II", optional, 96 + 8 * DIR_BASERELOC, before.rva + at, reloc_size)
        sections.pop()
        struct.pack_into("<I", optional, 56, align(before.rva + before.virtual_size, section_unit))
        struct.pack_into("<I", optional, 8, initialized_data)

    headers_size = align(DOS_HEADER_SIZE + 24 + optional_size + SECTION_HEADER_SIZE * len(sections), file_unit)
    struct.pack_into("<I", optional, 60, headers_size)

    dos = bytearray(data[:DOS_HEADER_SIZE])
    struct.pack_into("<I", dos, 0x3C, DOS_HEADER_SIZE)
    coff = bytearray(data[coff_at:coff_at + 20])
    struct.pack_into("<H", coff, 2, len(sections))
    head = bytes(dos) + b"PE\0\0" + bytes(coff) + bytes(optional)
    body = b""
    for section in sections:
        head += section.header(headers_size + len(body))
        body += section.raw
    image = bytearray(head + bytes(headers_size - len(head)) + body)
    # GNU ld writes the image checksum, the Visual C++ way; lld writes none.
    checksum_at = DOS_HEADER_SIZE + 24 + 64
    if struct.unpack_from("<I", image, checksum_at)[0]:
        struct.pack_into("<I", image, checksum_at, 0)
        struct.pack_into("<I", image, checksum_at, checksum(image))
    return bytes(image)


def checksum(image):
    """The optional header's CheckSum of an image whose CheckSum field is 0:
    the 16-bit one's-complement-style sum of the file plus its length."""
    total = 0
    for (word,) in struct.iter_unpack("<H", image + bytes(len(image) % 2)):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total & 0xFFFF) + len(image)


def align_raw(raw, unit):
    return raw + bytes(align(len(raw), unit) - len(raw))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    packed = compact(data)
    with open(path, "wb") as f:
        f.write(packed)


if __name__ == "__main__":
    main()
