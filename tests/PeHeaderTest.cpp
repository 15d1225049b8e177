// The header of setup.exe as the loader reads it: the protections it asks for
// and the oldest Windows it says it runs on.
#include <gtest/gtest.h>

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
