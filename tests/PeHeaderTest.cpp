// The header of setup.exe as the loader reads it: the protections it asks for
// and the oldest Windows it says it runs on.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "TestSupport.h"
// After windows.h, which it builds on.
#include <wintrust.h>

using namespace testing_support;

namespace {
// The optional header of a 32-bit image; empty when the file is not one.
struct PeImage {
    bool valid = false;
    std::string bytes;
    IMAGE_FILE_HEADER file = {};
    IMAGE_OPTIONAL_HEADER32 optional = {};
};

PeImage ReadImage(const std::string& path) {
    PeImage image;
    std::string bytes;
    if (!ReadFile(path, &bytes) || bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return image;
    IMAGE_DOS_HEADER dos;
    memcpy(&dos, bytes.data(), sizeof(dos));
    size_t at = static_cast<size_t>(dos.e_lfanew);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || at + sizeof(IMAGE_NT_HEADERS32) > bytes.size())
        return image;
    IMAGE_NT_HEADERS32 nt;
    memcpy(&nt, bytes.data() + at, sizeof(nt));
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return image;
    image.valid = true;
    image.bytes = bytes;
    image.file = nt.FileHeader;
    image.optional = nt.OptionalHeader;
    return image;
}

// The header of the section whose file data holds an address of the image;
// false outside every section's data.
bool SectionOf(const PeImage& image, DWORD rva, IMAGE_SECTION_HEADER* section) {
    IMAGE_DOS_HEADER dos;
    memcpy(&dos, image.bytes.data(), sizeof(dos));
    const size_t table = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + image.file.SizeOfOptionalHeader;
    for (WORD i = 0; i < image.file.NumberOfSections; ++i) {
        memcpy(section, image.bytes.data() + table + i * sizeof(*section), sizeof(*section));
        if (rva >= section->VirtualAddress && rva - section->VirtualAddress < section->SizeOfRawData)
            return true;
    }
    return false;
}

// The file offset of an address of the image, from its section table;
// npos outside every section's data.
size_t FileOffset(const PeImage& image, DWORD rva) {
    IMAGE_SECTION_HEADER section;
    if (!SectionOf(image, rva, &section))
        return std::string::npos;
    return section.PointerToRawData + (rva - section.VirtualAddress);
}

// 0 where the file holds no such address.
DWORD FileDword(const PeImage& image, DWORD rva) {
    DWORD value = 0;
    size_t at = FileOffset(image, rva);
    if (at != std::string::npos && at + sizeof(value) <= image.bytes.size())
        memcpy(&value, image.bytes.data() + at, sizeof(value));
    return value;
}

// The NUL-terminated text at that address; empty where the file holds none.
std::string FileString(const PeImage& image, DWORD rva) {
    size_t at = FileOffset(image, rva);
    if (at == std::string::npos)
        return std::string();
    size_t end = image.bytes.find('\0', at);
    return end == std::string::npos ? std::string() : image.bytes.substr(at, end - at);
}
}  // namespace

TEST(PeHeader, AsksForEveryProtection) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid) << ProgramUnderTest();
    const struct {
        WORD flag;
        const char* name;
    } flags[] = {
        {IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, "DYNAMIC_BASE (ASLR)"},
        {IMAGE_DLLCHARACTERISTICS_NX_COMPAT, "NX_COMPAT (DEP)"},
        {IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, "TERMINAL_SERVER_AWARE"},
    };
    for (const auto& f : flags)
        EXPECT_TRUE(image.optional.DllCharacteristics & f.flag) << f.name;
    // A movable image needs its relocations to be moved.
    EXPECT_FALSE(image.file.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
    const IMAGE_DATA_DIRECTORY& relocs = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    EXPECT_GT(relocs.Size, 0u) << "relocations";
}

TEST(PeHeader, SaysWindows7IsTheOldestItRunsOn) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, image.optional.Subsystem);
    const struct {
        WORD major, minor;
        const char* name;
    } versions[] = {
        {image.optional.MajorSubsystemVersion, image.optional.MinorSubsystemVersion, "subsystem"},
        {image.optional.MajorOperatingSystemVersion, image.optional.MinorOperatingSystemVersion, "operating system"},
    };
    for (const auto& v : versions) {
        EXPECT_EQ(6, v.major) << v.name;
        EXPECT_EQ(1, v.minor) << v.name;
    }
}

// The relocations Windows applies when ASLR moves the image, read as its
// loader reads them: blocks of whole 4 KB pages found through the header,
// each entry naming a 32-bit address of the image's own. (Wine loads
// setup.exe where it was linked and never applies them.)
TEST(PeHeader, EveryRelocationNamesAnAddressOfTheImage) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);

    const DWORD base = image.optional.ImageBase, end = base + image.optional.SizeOfImage;
    const IMAGE_DATA_DIRECTORY& relocs = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    ASSERT_NE(std::string::npos, FileOffset(image, relocs.VirtualAddress + relocs.Size - 1)) << "outside the file";
    bool relocated = false;
    for (DWORD block = relocs.VirtualAddress; block < relocs.VirtualAddress + relocs.Size;) {
        const DWORD page = FileDword(image, block), size = FileDword(image, block + 4);
        ASSERT_EQ(0u, page % 0x1000) << "block at " << block;
        ASSERT_LT(page, image.optional.SizeOfImage) << "block at " << block;
        ASSERT_GE(size, sizeof(IMAGE_BASE_RELOCATION)) << "block at " << block;
        ASSERT_EQ(0u, size % 4) << "block at " << block;
        for (DWORD entry = block + sizeof(IMAGE_BASE_RELOCATION); entry < block + size; entry += 2) {
            const WORD item = static_cast<WORD>(FileDword(image, entry));
            if (item >> 12 == IMAGE_REL_BASED_ABSOLUTE)
                continue;  // padding
            ASSERT_EQ(IMAGE_REL_BASED_HIGHLOW, item >> 12) << "entry at " << entry;
            const DWORD address = FileDword(image, page + (item & 0xFFF));
            EXPECT_TRUE(address >= base && address < end) << std::hex << address << " at " << page + (item & 0xFFF);
            relocated = true;
        }
        block += size;
    }
    EXPECT_TRUE(relocated);
}

// The imports as the loader reads them: the directory covers every DLL's
// descriptor and the null one after them, and every name the descriptors
// and their lookup tables point to is a system DLL's and one of its
// functions, with the address table a copy of the lookup table until the
// loader fills it in.
TEST(PeHeader, EveryImportNamesAFunctionOfItsDll) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);
    const IMAGE_DATA_DIRECTORY& imports = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int dlls = 0, functions = 0;
    for (DWORD at = imports.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        ASSERT_LE(at + sizeof(IMAGE_IMPORT_DESCRIPTOR), imports.VirtualAddress + imports.Size) << "descriptor at " << at;
        const DWORD lookup = FileDword(image, at), name = FileDword(image, at + 12), thunks = FileDword(image, at + 16);
        if (!lookup && !name && !thunks)
            break;
        const std::string dll = FileString(image, name);
        HMODULE hModule = LoadLibraryA(dll.c_str());
        ASSERT_TRUE(hModule) << "DLL \"" << dll << "\" of the descriptor at " << at;
        ++dlls;
        for (DWORD entry = 0;; entry += 4) {
            const DWORD hintName = FileDword(image, lookup + entry);
            EXPECT_EQ(hintName, FileDword(image, thunks + entry)) << dll << ", entry " << entry / 4;
            if (!hintName)
                break;
            ASSERT_FALSE(hintName & IMAGE_ORDINAL_FLAG32) << dll << " by ordinal";
            const std::string function = FileString(image, hintName + 2);
            EXPECT_TRUE(GetProcAddress(hModule, function.c_str())) << dll << ": \"" << function << "\"";
            ++functions;
        }
    }
    EXPECT_GT(dlls, 0);
    EXPECT_GT(functions, 0);
}

// The import tables lie in read-only data, as link.exe lays them out: the
// loader fills in the address tables through the IAT directory, which must
// cover every DLL's table, and no code can write them after it.
TEST(PeHeader, ImportTablesAreReadOnly) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);
    const IMAGE_DATA_DIRECTORY& imports = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_DATA_DIRECTORY& iat = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    IMAGE_SECTION_HEADER section;
    ASSERT_TRUE(SectionOf(image, imports.VirtualAddress, &section));
    EXPECT_FALSE(section.Characteristics & IMAGE_SCN_MEM_WRITE) << "descriptors in a writable section";
    ASSERT_TRUE(SectionOf(image, iat.VirtualAddress, &section));
    EXPECT_FALSE(section.Characteristics & IMAGE_SCN_MEM_WRITE) << "address tables in a writable section";
    int dlls = 0;
    for (DWORD at = imports.VirtualAddress; FileDword(image, at + 16); at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        DWORD end = FileDword(image, at + 16);
        while (FileDword(image, end))
            end += 4;
        EXPECT_GE(FileDword(image, at + 16), iat.VirtualAddress) << "descriptor at " << at;
        EXPECT_LE(end + 4, iat.VirtualAddress + iat.Size) << "descriptor at " << at;
        ++dlls;
    }
    EXPECT_GT(dlls, 0);
}

TEST(PeHeader, CarriesNoLinkTime) {
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);
    EXPECT_EQ(0u, image.file.TimeDateStamp) << "the same sources must give the same bytes";
}

// The signing check runs this suite on a signed copy: its certificate table
// holds one Authenticode signature and ends the file.
TEST(PeHeader, SignedCopyCarriesItsSignature) {
    if (!GetEnvironmentVariableA("SETUP_EXPECT_SIGNATURE", NULL, 0))
        GTEST_SKIP() << "only for a signed program";
    PeImage image = ReadImage(ProgramUnderTest());
    ASSERT_TRUE(image.valid);
    const IMAGE_DATA_DIRECTORY& table = image.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
    ASSERT_GE(table.Size, sizeof(WIN_CERTIFICATE));
    ASSERT_EQ(image.bytes.size(), static_cast<size_t>(table.VirtualAddress) + table.Size);
    WIN_CERTIFICATE certificate;
    memcpy(&certificate, image.bytes.data() + table.VirtualAddress, sizeof(certificate));
    EXPECT_EQ(WIN_CERT_REVISION_2_0, certificate.wRevision);
    EXPECT_EQ(WIN_CERT_TYPE_PKCS_SIGNED_DATA, certificate.wCertificateType);
    EXPECT_EQ(table.Size, certificate.dwLength);
}
