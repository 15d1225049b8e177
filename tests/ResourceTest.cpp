// The resources as compiled into setup.exe, read from the file the way the
// system reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Settings.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {
// The numbers and texts the templates must carry, written out here rather
// than taken from the header the program is built with, so that a changed
// symbol cannot agree with itself.
const WORD kSetupDialog = 101, kReadmeDialog = 110, kIcon = 102, kLinkCursor = 105;
const int kOk = 1, kReadmeEdit = 1000, kLink = 1001, kFile = 1002, kInstalling = 1003, kMessage = 1004;
const int kStatic = -1;
const char kTitle[] = "Setup for Vantrellis Actions/Restrictions";
const char kHomePage[] = "https://vantrellis.com";

const WORD kCzech = MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);

std::string SetupExePath() { return ModuleFolder() + "..\\setup.exe"; }

class SetupModule {
public:
    SetupModule() : m_hModule(LoadLibraryExA(SetupExePath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~SetupModule() {
        if (m_hModule)
            FreeLibrary(m_hModule);
    }
    HMODULE Get() const { return m_hModule; }
    // The resource's bytes, stored under the Czech language.
    std::string Load(LPCSTR type, WORD id) const {
        HRSRC hInfo = FindResourceExA(m_hModule, type, MAKEINTRESOURCEA(id), kCzech);
        if (!hInfo)
            return std::string();
        const char* data = static_cast<const char*>(LockResource(LoadResource(m_hModule, hInfo)));
        return std::string(data, SizeofResource(m_hModule, hInfo));
    }

private:
    HMODULE m_hModule;
};

struct ControlRow {
    int id;
    std::string className;
    std::string text;
    short x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, className, caption, font;
    WORD pointSize = 0;
    std::vector<ControlRow> controls;
    std::vector<WORD> creationData;
};

// Reads the classic dialog template format field by field.
class TemplateReader {
public:
    explicit TemplateReader(const std::string& bytes) : m_bytes(bytes), m_pos(0) {}
    WORD Word() {
        WORD w = 0;
        memcpy(&w, m_bytes.data() + m_pos, 2);
        m_pos += 2;
        return w;
    }
    DWORD Dword() {
        DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    std::string String() {
        std::string text;
        for (WORD w = Word(); w; w = Word())
            text += static_cast<char>(w);
        return text;
    }
    // A name or an ordinal; ordinals come back as "#n".
    std::string NameOrOrdinal() {
        WORD first = Word();
        if (first == 0)
            return std::string();
        if (first == 0xFFFF)
            return "#" + std::to_string(Word());
        m_pos -= 2;
        return String();
    }
    void AlignDword() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }

private:
    const std::string& m_bytes;
    size_t m_pos;
};

std::string ClassName(const std::string& raw) {
    if (raw == "#128")
        return "Button";
    if (raw == "#129")
        return "Edit";
    if (raw == "#130")
        return "Static";
    return raw;
}

DialogTemplate ParseTemplate(const std::string& bytes) {
    DialogTemplate t;
    TemplateReader r(bytes);
    t.style = r.Dword();
    t.exStyle = r.Dword();
    WORD count = r.Word();
    t.x = r.Word();
    t.y = r.Word();
    t.cx = r.Word();
    t.cy = r.Word();
    t.menu = r.NameOrOrdinal();
    t.className = r.NameOrOrdinal();
    t.caption = r.String();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Word();
        t.font = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword();
        ControlRow row;
        row.style = r.Dword();
        r.Dword();  // extended style
        row.x = r.Word();
        row.y = r.Word();
        row.cx = r.Word();
        row.cy = r.Word();
        row.id = static_cast<short>(r.Word());
        row.className = ClassName(r.NameOrOrdinal());
        row.text = r.NameOrOrdinal();
        t.creationData.push_back(r.Word());
        t.controls.push_back(row);
    }
    return t;
}

void ExpectControls(const std::vector<ControlRow>& expected, const DialogTemplate& actual) {
    ASSERT_EQ(expected.size(), actual.controls.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ControlRow& e = expected[i];
        const ControlRow& a = actual.controls[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(e.id, a.id);
        EXPECT_EQ(e.className, a.className);
        EXPECT_EQ(e.text, a.text);
        EXPECT_EQ(e.x, a.x);
        EXPECT_EQ(e.y, a.y);
        EXPECT_EQ(e.cx, a.cx);
        EXPECT_EQ(e.cy, a.cy);
        EXPECT_EQ(e.style, a.style);
        EXPECT_EQ(0, actual.creationData[i]) << "no creation data";
    }
}

void ExpectSharedDialogSettings(const DialogTemplate& t) {
    EXPECT_EQ(0x80C800C0u, t.style);
    EXPECT_EQ(0u, t.exStyle);
    EXPECT_EQ(0, t.x);
    EXPECT_EQ(0, t.y);
    EXPECT_EQ("", t.menu);
    EXPECT_EQ("", t.className);
    EXPECT_EQ(kTitle, t.caption);
    EXPECT_EQ(8, t.pointSize);
    EXPECT_EQ("MS Sans Serif", t.font);
}
}  // namespace

TEST(Resources, SetupDialogTemplate) {
    SetupModule module;
    ASSERT_TRUE(module.Get()) << SetupExePath();
    std::string bytes = module.Load(RT_DIALOG, kSetupDialog);
    ASSERT_FALSE(bytes.empty());
    DialogTemplate t = ParseTemplate(bytes);
    ExpectSharedDialogSettings(t);
    EXPECT_EQ(250, t.cx);
    EXPECT_EQ(100, t.cy);
    ExpectControls(
        {
            {kOk, "Button", "&Install", 189, 10, 50, 14, 0x50010001},
            {kFile, "Static", "", 10, 75, 230, 15, 0x5000128C},
            {kInstalling, "Static", "Installing:", 10, 65, 229, 10, 0x5002008C},
            {kStatic, "Static", "#102", 10, 10, 20, 20, 0x50000003},
            {kStatic, "Static", kTitle, 40, 10, 138, 8, 0x50020000},
            {kLink, "Static", kHomePage, 39, 35, 82, 8, 0x50020000},
            {kStatic, "Static", SETUP_COPYRIGHT, 40, 25, 128, 8, 0x50020000},
            {kMessage, "Static", "Static", 10, 53, 230, 42, 0x40020001},
        },
        t);
    EXPECT_FALSE(t.controls[7].style & WS_VISIBLE) << "the message label starts hidden";
}

TEST(Resources, ReadmeDialogTemplate) {
    SetupModule module;
    ASSERT_TRUE(module.Get());
    std::string bytes = module.Load(RT_DIALOG, kReadmeDialog);
    ASSERT_FALSE(bytes.empty()) << "dialog 110";
    DialogTemplate t = ParseTemplate(bytes);
    ExpectSharedDialogSettings(t);
    EXPECT_EQ(320, t.cx);
    EXPECT_EQ(221, t.cy);
    ExpectControls(
        {
            {kOk, "Button", "&Continue", 265, 10, 45, 14, 0x50030001},
            {kReadmeEdit, "Edit", "", 10, 50, 300, 160, 0x50A30804},
            {kStatic, "Static", "#102", 10, 10, 20, 20, 0x50000003},
            {kStatic, "Static", kTitle, 40, 10, 138, 8, 0x50020000},
            {kLink, "Static", kHomePage, 39, 35, 82, 8, 0x50020000},
            {kStatic, "Static", SETUP_COPYRIGHT, 40, 25, 128, 8, 0x50020000},
        },
        t);
}

TEST(Resources, BothTemplatesCreateTheirControls) {
    SetupModule module;
    ASSERT_TRUE(module.Get());
    struct Case {
        WORD id;
        int controls;
    } cases[] = {{kSetupDialog, 8}, {kReadmeDialog, 6}};
    for (const Case& c : cases) {
        HWND hDlg = CreateDialogParamA(module.Get(), MAKEINTRESOURCEA(c.id), NULL, NULL, 0);
        ASSERT_TRUE(hDlg) << c.id;
        EXPECT_FALSE(IsWindowVisible(hDlg)) << "created hidden";
        int count = 0;
        for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            ++count;
        EXPECT_EQ(c.controls, count);
        DestroyWindow(hDlg);
    }
}

TEST(Resources, IconIsOne32x32ImageOf256Colours) {
    SetupModule module;
    std::string group = module.Load(RT_GROUP_ICON, kIcon);
    ASSERT_GE(group.size(), 6u + 14u);
    const BYTE* g = reinterpret_cast<const BYTE*>(group.data());
    EXPECT_EQ(1, g[2] | (g[3] << 8)) << "type icon";
    ASSERT_EQ(1, g[4] | (g[5] << 8)) << "one image";
    EXPECT_EQ(32, g[6]);
    EXPECT_EQ(32, g[7]);
    EXPECT_EQ(8, g[12] | (g[13] << 8)) << "bits per pixel";
    WORD imageId = g[18] | (g[19] << 8);

    std::string image = module.Load(RT_ICON, imageId);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, image.data(), sizeof(header));
    EXPECT_EQ(32, header.biWidth);
    EXPECT_EQ(64, header.biHeight) << "colour bitmap and mask";
    EXPECT_EQ(8, header.biBitCount);
    EXPECT_TRUE(header.biClrUsed == 0 || header.biClrUsed == 256);
    // Header, palette, 32 x 32 bytes of colour, 32 rows of 4 mask bytes.
    EXPECT_EQ(sizeof(header) + 256 * 4 + 32 * 32 + 32 * 4, image.size());

    HICON hIcon = LoadIconA(module.Get(), MAKEINTRESOURCEA(kIcon));
    EXPECT_TRUE(hIcon);
}

TEST(Resources, CursorIsMonochromeWithItsHotSpotAtTheFingerTip) {
    SetupModule module;
    std::string group = module.Load(RT_GROUP_CURSOR, kLinkCursor);
    ASSERT_GE(group.size(), 6u + 14u);
    const BYTE* g = reinterpret_cast<const BYTE*>(group.data());
    EXPECT_EQ(2, g[2] | (g[3] << 8)) << "type cursor";
    ASSERT_EQ(1, g[4] | (g[5] << 8)) << "one image";
    WORD imageId = g[18] | (g[19] << 8);

    std::string image = module.Load(RT_CURSOR, imageId);
    ASSERT_GE(image.size(), 4 + sizeof(BITMAPINFOHEADER));
    const BYTE* c = reinterpret_cast<const BYTE*>(image.data());
    EXPECT_EQ(6, c[0] | (c[1] << 8)) << "hot spot x";
    EXPECT_EQ(0, c[2] | (c[3] << 8)) << "hot spot y";
    BITMAPINFOHEADER header;
    memcpy(&header, image.data() + 4, sizeof(header));
    EXPECT_EQ(32, header.biWidth);
    EXPECT_EQ(64, header.biHeight);
    EXPECT_EQ(1, header.biBitCount);

    // The finger tip is drawn: black (not transparent) at the hot spot.
    const BYTE* bits = c + 4 + sizeof(header) + 2 * 4;
    const BYTE* andMask = bits + 32 * 4;
    int topRow = 31;  // rows are stored bottom-up
    EXPECT_FALSE(andMask[topRow * 4] & (0x80 >> 6)) << "the hot spot is on the cursor";
    EXPECT_TRUE(LoadCursorA(module.Get(), MAKEINTRESOURCEA(kLinkCursor)));
}

TEST(Resources, VersionBlock) {
    std::string path = SetupExePath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(MAKELONG(0, 1), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(322, 304), fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, fixed->dwFileFlagsMask);
    EXPECT_EQ(0u, fixed->dwFileFlags);
    EXPECT_EQ(0x40004u, fixed->dwFileOS);
    EXPECT_EQ(0u, fixed->dwFileDateMS);
    EXPECT_EQ(0u, fixed->dwFileDateLS);

    WORD* translation = NULL;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0405, translation[0]);
    EXPECT_EQ(1200, translation[1]);

    const std::pair<const char*, const char*> strings[] = {
        {"Comments", ""},
        {"CompanyName", SETUP_COMPANY_NAME},
        {"FileDescription", "Setup for Vantrellis Actions/Restrictions"},
        {"FileVersion", "1, 0, 304, 322"},
        {"InternalName", "setup"},
        {"LegalCopyright", SETUP_COPYRIGHT},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "setup.exe"},
        {"PrivateBuild", ""},
        {"ProductName", "Setup for Vantrellis Actions/Restrictions"},
        {"ProductVersion", "1, 0, 304, 322"},
        {"SpecialBuild", ""},
    };
    for (const auto& s : strings) {
        char* value = NULL;
        std::string query = std::string("\\StringFileInfo\\040504b0\\") + s.first;
        ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << s.first;
        EXPECT_STREQ(s.second, value) << s.first;
    }

    // The keys stand in this order in the string table.
    SetupModule module;
    std::string raw = module.Load(RT_VERSION, 1);
    std::string keys;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        keys += raw[i] ? raw[i] : ' ';
    size_t last = 0;
    for (const auto& s : strings) {
        size_t at = keys.find(s.first, last);
        EXPECT_NE(std::string::npos, at) << s.first << " in order";
        last = at == std::string::npos ? last : at;
    }
}
