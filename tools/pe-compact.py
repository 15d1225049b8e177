#!/usr/bin/env python3
"""Packs a linked 32-bit Windows image into fewer file sectors, with the
same code, data and addresses.

    tools/pe-compact.py setup.exe

- The base relocations move from their own last section to the end of the
  section before it, where they start on the next 4-byte boundary; the
  loader finds them through the optional header's base relocation entry,
  which is updated, wherever they are. One section fewer, and one padded
  tail fewer.
- The import tables lose what the loader never reads: GNU ld leaves, after
  the last function name, one 4-byte pointer per imported function back to
  its DLL's import descriptor (the import library's way of pulling the
  descriptor in), between the DLL names. The names move together after the
  function names, the descriptors point to them there, and the import
  directory entry covers the descriptors alone. The tables may have a
  section of their own or end one, after its other data (lld's and, with
  the project's script, GNU ld's); nothing else moves, and a section holding
  anything else after them is left as it is.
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
DIR_IMPORT, DIR_SECURITY, DIR_BASERELOC, DIR_DEBUG, DIR_BOUND_IMPORT = 1, 4, 5, 6, 11
IMPORT_DESCRIPTOR_SIZE = 20
IMPORT_BY_ORDINAL = 0x80000000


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

    import_rva, import_size = directory(DIR_IMPORT)
    for section in sections:
        if import_size and section.raw and 0 <= import_rva - section.rva < section.virtual_size:
            old_raw = len(section.raw)
            descriptors_size = drop_import_back_pointers(section, import_rva, file_unit)
            if descriptors_size:
                struct.pack_into("<II", optional, 96 + 8 * DIR_IMPORT, import_rva, descriptors_size)
                initialized_data += len(section.raw) - old_raw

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


def c_string(data, at):
    end = data.find(b"\0", at)
    if end < 0:
        fail("an import name runs past its section")
    return data[at:end + 1]


def drop_import_back_pointers(section, import_rva, file_unit):
    """Packs the DLL names of the import tables at import_rva, which end
    the section, against the end of their other tables, dropping the
    descriptor pointers between them; the size of the descriptor table, or
    0 when the section was left as it was."""
    data = bytes(section.raw[:section.virtual_size])

    def at(rva):
        offset = rva - section.rva
        if not 0 <= offset < len(data):
            fail("an import table lies outside its section")
        return offset

    start = offset = at(import_rva)
    descriptors = []
    while True:
        fields = struct.unpack_from("<5I", data, offset)
        offset += IMPORT_DESCRIPTOR_SIZE
        if not any(fields):
            break
        descriptors.append(fields)
    tables_end = offset
    names = []
    for lookup, _, _, name, thunks in descriptors:
        for table in (lookup, thunks):
            entry = at(table)
            while True:
                value, = struct.unpack_from("<I", data, entry)
                entry += 4
                if not value:
                    break
                if not value & IMPORT_BY_ORDINAL:
                    tables_end = max(tables_end, at(value) + 2 + len(c_string(data, at(value) + 2)))
            tables_end = max(tables_end, entry)
        names.append((at(name), c_string(data, at(name))))

    # Only the names, pointers to a descriptor and zeros of alignment may
    # follow the tables; anything else is somebody's, and stays.
    descriptor_rvas = {import_rva + IMPORT_DESCRIPTOR_SIZE * i for i in range(len(descriptors))}
    named = dict(names)
    offset, pointers = tables_end, 0
    while offset < len(data):
        if offset in named:
            offset += len(named[offset])
        elif offset % 4 == 0 and offset + 4 <= len(data) and \
                struct.unpack_from("<I", data, offset)[0] in descriptor_rvas:
            offset += 4
            pointers += 1
        elif data[offset] == 0:
            offset += 1
        else:
            return 0
    if not pointers:
        return 0

    packed = bytearray(data[:tables_end])
    for index, (_, text) in enumerate(names):
        struct.pack_into("<I", packed, start + IMPORT_DESCRIPTOR_SIZE * index + 12, section.rva + len(packed))
        packed += text
    section.virtual_size = len(packed)
    section.raw = align_raw(bytes(packed), file_unit)
    return IMPORT_DESCRIPTOR_SIZE * (len(descriptors) + 1)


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
