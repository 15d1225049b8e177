// The resources as compiled into setup.exe, read from the file the way the
// system reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

using namespace testing_support;

namespace {
// The numbers and texts the templates must carry, written out here rather
// than taken from the header the program is built with, so that a changed
// symbol cannot agree with itself.
const WORD kSetupDialog = 101, kReadmeDialog = 110, kIcon = 102, kLinkCursor = 105;
const int kOk = 1, kReadmeEdit = 1000, kLink = 1001, kFile = 1002, kInstalling = 1003, kMessage = 1004;
// The template stores this id as the word 0xFFFF; ParseTemplate casts it to short, which gives -1.
// Several controls share it, so only their row order tells them apart.
const int kStatic = -1;
const char kTitle[] = "Setup for Vantrellis Actions/Restrictions";
const char kHomePage[] = "https://vantrellis.com";
const char kCopyright[] = "Copyright (C) 2003-2026 Taven s.r.o.";

// The value is 0x0405, the same language that VersionBlock expects in the translation entry.
const WORD kCzech = MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);

// Owns the module handle from construction to destruction. Load copies bytes out, so its strings
// stay valid after the module is freed, while handles from Get do not.
class SetupModule {
public:
    // As a data file the program is only mapped: none of its code runs and its imports are not
    // loaded, yet its resources can be read. A failed load leaves NULL, which Get passes on for
    // the test to check.
    SetupModule() : m_hModule(LoadLibraryExA(ProgramUnderTest().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~SetupModule() {
        if (m_hModule)
            FreeLibrary(m_hModule);
    }
    HMODULE Get() const { return m_hModule; }
    // The resource's bytes, stored under the Czech language.
    std::string Load(LPCSTR type, WORD id) const {
        // The lookup names the language, and a resource that is not found comes back as an empty
        // string. Callers therefore check the size before they read any field.
        HRSRC hInfo = FindResourceExA(m_hModule, type, MAKEINTRESOURCEA(id), kCzech);
        if (!hInfo)
            return std::string();
        const char* data = static_cast<const char*>(LockResource(LoadResource(m_hModule, hInfo)));
        // The length is passed because resources hold zero bytes, at which a string built from the
        // pointer alone would end.
        return std::string(data, SizeofResource(m_hModule, hInfo));
    }

private:
    HMODULE m_hModule;
};

// Serves both for the expected rows, written by hand, and for the rows ParseTemplate reads, so
// that ExpectControls can compare them field by field. An ordinal in place of a text stands here
// as "#n", such as "#102" for the icon.
struct ControlRow {
    int id;
    std::string className;
    std::string text;
    short x, y, cx, cy;
    DWORD style;
};

// pointSize and font keep their defaults when the template's style has no DS_SETFONT. creationData
// runs parallel to controls: element i belongs to control i.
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
    // Only a reference to the bytes is kept, so the string must outlive the reader; a temporary
    // passed here would be gone before the first read.
    explicit TemplateReader(const std::string& bytes) : m_bytes(bytes), m_pos(0) {}
    WORD Word() {
        WORD w = 0;
        // Copying the two bytes needs no aligned pointer and takes them in the machine's own
        // order, low byte first, as resources store them.
        memcpy(&w, m_bytes.data() + m_pos, 2);
        m_pos += 2;
        return w;
    }
    DWORD Dword() {
        // The low word comes first in the file. Reading it in a statement of its own fixes the
        // order, since two calls of Word in one expression could be evaluated either way round.
        // The words 0x00C0 and 0x80C8 give 0x80C800C0.
        DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    std::string String() {
        std::string text;
        // The closing zero word is consumed as well, so the position is then at the next field; an
        // empty string still takes one word. Each UTF-16 unit is narrowed to one char, which keeps
        // ASCII text only.
        for (WORD w = Word(); w; w = Word())
            text += static_cast<char>(w);
        return text;
    }
    // A name or an ordinal; ordinals come back as "#n".
    std::string NameOrOrdinal() {
        // The first word decides the form: 0 means there is no name, 0xFFFF announces an ordinal
        // in the next word, and anything else is already the first character of a string. The
        // words 0xFFFF, 0x0080 come back as "#128".
        WORD first = Word();
        if (first == 0)
            return std::string();
        if (first == 0xFFFF)
            return "#" + std::to_string(Word());
        // Steps back over the word just read, because it is the first character and String must
        // read it again.
        m_pos -= 2;
        return String();
    }
    // Rounds up to the next multiple of 4, counted from the start of the template: 18 becomes 20,
    // and 20 stays 20.
    void AlignDword() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }

private:
    const std::string& m_bytes;
    size_t m_pos;
};

// The predefined classes by their ordinals; a class stored by name comes back
// quoted, so that a template naming "Button" instead of 0x80 shows up.
std::string ClassName(const std::string& raw) {
    // The ordinal arrives in decimal, so 0x80 is "#128" here.
    if (raw == "#128")
        return "Button";
    if (raw == "#129")
        return "Edit";
    if (raw == "#130")
        return "Static";
    return "\"" + raw + "\"";
}

// Each read moves the reader on, so the statements must stay in the order of the stored fields. An
// extended template begins with the words 1 and 0xFFFF; its style would read as 0xFFFF0001 and
// fail the check in ExpectSharedDialogSettings.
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
    // The font fields are stored only when this bit is set. Reading them without it would take the
    // first control's bytes for a font and shift everything after.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Word();
        t.font = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a 4-byte boundary, but the strings before it can end on a 2-byte
        // one. Without this step the style would be read from the padding.
        r.AlignDword();
        ControlRow row;
        row.style = r.Dword();
        // Read only to move past it: rows do not keep the extended style, so no test compares it.
        r.Dword();  // extended style
        row.x = r.Word();
        row.y = r.Word();
        row.cx = r.Word();
        row.cy = r.Word();
        // The cast turns 0xFFFF into -1, to match kStatic; a plain conversion to int would give
        // 65535.
        row.id = static_cast<short>(r.Word());
        row.className = ClassName(r.NameOrOrdinal());
        row.text = r.NameOrOrdinal();
        // The size of the creation data that would follow. The loop goes straight on to the next
        // control, which holds as long as the size is 0, as ExpectControls demands.
        t.creationData.push_back(r.Word());
        t.controls.push_back(row);
    }
    return t;
}

// Rows are compared by position, so a changed order fails even when the same controls are there.
// The order matters to users too, as it sets the tab order.
void ExpectControls(const std::vector<ControlRow>& expected, const DialogTemplate& actual) {
    // Stops this helper before the loop could index past the shorter list. It returns only from
    // the helper; the calling test carries on with its next step.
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
    // The value includes DS_SETFONT (0x40). Without that bit ParseTemplate would leave the size
    // and font blank, and the last two checks here would fail as well.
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

TEST(Resources, DialogTemplates) {
    SetupModule module;
    // With a NULL module, the resource lookups would search the running test program instead of
    // setup.exe.
    ASSERT_TRUE(module.Get()) << ProgramUnderTest();
    const struct {
        WORD id;
        short cx, cy;
        std::vector<ControlRow> controls;
        int hiddenId;  // the control that starts hidden (the message label), or 0
    } dialogs[] = {
        {kSetupDialog,
         250,
         100,
         {
             {kOk, "Button", "&Install", 189, 10, 50, 14, 0x50010001},
             {kFile, "Static", "", 10, 75, 230, 15, 0x5000128C},
             {kInstalling, "Static", "Installing:", 10, 65, 229, 10, 0x5002008C},
             {kStatic, "Static", "#102", 10, 10, 20, 20, 0x50000003},
             {kStatic, "Static", kTitle, 40, 10, 138, 8, 0x50020000},
             {kLink, "Static", kHomePage, 39, 35, 82, 8, 0x50020000},
             {kStatic, "Static", kCopyright, 40, 25, 128, 8, 0x50020000},
             {kMessage, "Static", "Static", 10, 53, 230, 42, 0x40020001},
         },
         kMessage},
        {kReadmeDialog,
         320,
         221,
         {
             {kOk, "Button", "&Continue", 265, 10, 45, 14, 0x50030001},
             {kReadmeEdit, "Edit", "", 10, 50, 300, 160, 0x50A30804},
             {kStatic, "Static", "#102", 10, 10, 20, 20, 0x50000003},
             {kStatic, "Static", kTitle, 40, 10, 138, 8, 0x50020000},
             {kLink, "Static", kHomePage, 39, 35, 82, 8, 0x50020000},
             {kStatic, "Static", kCopyright, 40, 25, 128, 8, 0x50020000},
         },
         0},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.id));
        std::string bytes = module.Load(RT_DIALOG, dialog.id);
        // Ends the test here, as there would be nothing for ParseTemplate to read.
        ASSERT_FALSE(bytes.empty());
        DialogTemplate t = ParseTemplate(bytes);
        ExpectSharedDialogSettings(t);
        EXPECT_EQ(dialog.cx, t.cx);
        EXPECT_EQ(dialog.cy, t.cy);
        ExpectControls(dialog.controls, t);
        for (const ControlRow& control : t.controls) {
            // The exact style was compared already; this adds a message that says what a
            // difference means. A hiddenId of 0 matches no control, since no row in the tables has
            // that id.
            if (control.id == dialog.hiddenId) {
                EXPECT_FALSE(control.style & WS_VISIBLE) << "the message label starts hidden";
            }
        }
    }
}

// Lets Windows itself build the dialogs, which the field-by-field test cannot show: creation
// fails, for example, when a control's class is not registered. No dialog procedure is needed, as
// nothing is sent to the dialogs beyond their creation.
TEST(Resources, BothTemplatesCreateTheirControls) {
    SetupModule module;
    ASSERT_TRUE(module.Get());
    struct Case {
        WORD id;
        // The same numbers of controls as the rows listed for each dialog in the DialogTemplates
        // test.
        int controls;
    } cases[] = {{kSetupDialog, 8}, {kReadmeDialog, 6}};
    for (const Case& c : cases) {
        HWND hDlg = CreateDialogParamA(module.Get(), MAKEINTRESOURCEA(c.id), NULL, NULL, 0);
        ASSERT_TRUE(hDlg) << c.id;
        EXPECT_FALSE(IsWindowVisible(hDlg)) << "created hidden";
        int count = 0;
        // Starts at the first child and follows its siblings, so each direct child is counted
        // once, hidden ones such as the message label included.
        for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            ++count;
        EXPECT_EQ(c.controls, count);
        DestroyWindow(hDlg);
    }
}

namespace {
// One row of an icon or cursor group: its size, its two fields (planes and
// bits per pixel, or for a cursor the hot spot stored in the image) and the
// image's resource number.
struct GroupEntry {
    int width, height, bitCount;
    WORD imageId;
};

// Reads a 6-byte header, whose last word is the number of rows, and then rows of 14 bytes. A group
// too short for its header gives no entries.
std::vector<GroupEntry> GroupEntries(const std::string& group, bool cursor) {
    std::vector<GroupEntry> entries;
    const BYTE* g = reinterpret_cast<const BYTE*>(group.data());
    int count = group.size() >= 6 ? g[4] | (g[5] << 8) : 0;
    // Stops at the first row that is not wholly there, whatever the header claims. Seven rows need
    // 6 + 14 * 7 = 104 bytes; a group of 103 bytes gives six.
    for (int i = 0; i < count && group.size() >= 6u + 14u * (i + 1); ++i) {
        const BYTE* e = g + 6 + 14 * i;
        GroupEntry entry;
        // A cursor row gives its size in words, the height doubled for the mask.
        entry.width = cursor ? e[0] | (e[1] << 8) : e[0];
        entry.height = cursor ? (e[2] | (e[3] << 8)) / 2 : e[1];
        entry.bitCount = e[6] | (e[7] << 8);
        // A group stored as a resource names each image by its resource number, which is what Load
        // takes to fetch the image itself.
        entry.imageId = static_cast<WORD>(e[12] | (e[13] << 8));
        entries.push_back(entry);
    }
    return entries;
}

// The width and height a PNG image gives itself, or 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& image) {
    // The 8-byte signature is followed by the header chunk's length and type, 4 bytes each, so the
    // width begins at byte 16 and the height at byte 20. Hence 24 bytes are the least that can be
    // read.
    if (image.size() < 24 || image.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    const BYTE* b = reinterpret_cast<const BYTE*>(image.data());
    // PNG stores numbers with the high byte first, unlike the resource fields elsewhere here: a
    // width of 48 is stored as 0, 0, 0, 48.
    return {(b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19], (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]};
}

// The resource number of the image Windows picks from the group for that size.
int PickedImageId(const std::string& group, bool icon, int size) {
    // Returns 0 when nothing can be picked. Load then normally finds no image for that number, and
    // the caller's size check fails. The const_cast is there only because the parameter is
    // declared non-const.
    return LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(const_cast<char*>(group.data())), icon, size, size,
                                       LR_DEFAULTCOLOR);
}
}  // namespace

TEST(Resources, IconKeepsIts32x32ImageOf256ColoursAndHasEverySizeWindowsAsksFor) {
    SetupModule module;
    std::string group = module.Load(RT_GROUP_ICON, kIcon);
    // A header and at least one row, so that the type field read below exists.
    ASSERT_GE(group.size(), 6u + 14u);
    const BYTE* g = reinterpret_cast<const BYTE*>(group.data());
    EXPECT_EQ(1, g[2] | (g[3] << 8)) << "type icon";
    std::vector<GroupEntry> entries = GroupEntries(group, false);

    int found32 = 0;
    for (const GroupEntry& entry : entries) {
        if (entry.width != 32)
            continue;
        ++found32;
        EXPECT_EQ(32, entry.height);
        EXPECT_EQ(8, entry.bitCount) << "bits per pixel";
        std::string image = module.Load(RT_ICON, entry.imageId);
        // Makes sure that a missing or cut-off image fails here, before the header is copied out
        // of it.
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, image.data(), sizeof(header));
        EXPECT_EQ(32, header.biWidth);
        EXPECT_EQ(64, header.biHeight) << "colour bitmap and mask";
        EXPECT_EQ(8, header.biBitCount);
        // At 8 bits per pixel a count of 0 stands for all 256 colours, so both values mean the
        // same palette. The size expected below is thus 40 + 1024 + 1024 + 128 = 2216 bytes.
        EXPECT_TRUE(header.biClrUsed == 0 || header.biClrUsed == 256);
        // Header, palette, 32 x 32 bytes of colour, 32 rows of 4 mask bytes.
        EXPECT_EQ(sizeof(header) + 256 * 4 + 32 * 32 + 32 * 4, image.size());
    }
    EXPECT_EQ(1, found32) << "one 32 x 32 image";

    // Captions, dialogs and higher DPI each find an image of their own size,
    // stored compressed.
    for (int size : {16, 20, 24, 40, 48, 64}) {
        SCOPED_TRACE(size);
        int id = PickedImageId(group, TRUE, size);
        std::string image = module.Load(RT_ICON, static_cast<WORD>(id));
        // The picked image must have exactly the size asked for; a neighbouring size that Windows
        // would have to stretch fails, and so does an image stored uncompressed, for which PngSize
        // gives 0 x 0.
        EXPECT_EQ(std::make_pair(size, size), PngSize(image));
        HICON hIcon = static_cast<HICON>(LoadImageA(module.Get(), MAKEINTRESOURCEA(kIcon), IMAGE_ICON, size,
                                                    size, 0));
        EXPECT_TRUE(hIcon) << "loads";
        // An icon loaded without LR_SHARED belongs to the caller. The one from LoadIconA at the
        // end is shared and must not be destroyed.
        if (hIcon)
            DestroyIcon(hIcon);
    }
    // The 32 x 32 image and the six sizes of the loop, so an extra or doubled image is noticed
    // too.
    EXPECT_EQ(7u, entries.size());
    EXPECT_TRUE(LoadIconA(module.Get(), MAKEINTRESOURCEA(kIcon)));
}

TEST(Resources, CursorIsMonochromeWithItsHotSpotAtTheFingerTipAtEverySize) {
    SetupModule module;
    std::string group = module.Load(RT_GROUP_CURSOR, kLinkCursor);
    ASSERT_GE(group.size(), 6u + 14u);
    const BYTE* g = reinterpret_cast<const BYTE*>(group.data());
    EXPECT_EQ(2, g[2] | (g[3] << 8)) << "type cursor";
    const struct {
        // The hot spot keeps its place in the drawing as the size grows: 6 of 32, 9 of 48 and 12
        // of 64 are the same fraction.
        int size, hotX;
    } sizes[] = {{32, 6}, {48, 9}, {64, 12}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.size);
        std::string image = module.Load(RT_CURSOR, static_cast<WORD>(PickedImageId(group, FALSE, c.size)));
        // A cursor image begins with two words for its hot spot, x then y; the bitmap header or
        // the PNG data starts only at byte 4.
        ASSERT_GE(image.size(), 4 + sizeof(BITMAPINFOHEADER));
        const BYTE* cur = reinterpret_cast<const BYTE*>(image.data());
        EXPECT_EQ(c.hotX, cur[0] | (cur[1] << 8)) << "hot spot x";
        EXPECT_EQ(0, cur[2] | (cur[3] << 8)) << "hot spot y";
        // Only the 32 x 32 image is stored as a plain bitmap. The others are checked as PNG, with
        // the hot spot's 4 bytes cut off, and skip the bitmap checks below.
        if (c.size != 32) {
            EXPECT_EQ(std::make_pair(c.size, c.size), PngSize(image.substr(4)));
            continue;
        }
        BITMAPINFOHEADER header;
        memcpy(&header, image.data() + 4, sizeof(header));
        EXPECT_EQ(32, header.biWidth);
        // Twice the cursor's height, because the two masks are stored one above the other.
        EXPECT_EQ(64, header.biHeight);
        EXPECT_EQ(1, header.biBitCount);

        // The finger tip is drawn: black (not transparent) at the hot spot.
        const BYTE* bits = cur + 4 + sizeof(header) + 2 * 4;
        // The colour mask comes first: 32 rows of 32 bits, 4 bytes each, or 128 bytes. The
        // transparency mask follows it.
        const BYTE* andMask = bits + 32 * 4;
        int topRow = 31;  // rows are stored bottom-up
        // The hot spot is at x = 6, y = 0. Row 0 of the picture is stored last, as row 31, and the
        // leftmost pixel is the highest bit, so 0x80 >> 6 = 0x02 selects pixel 6. A clear bit
        // means the screen does not show through.
        EXPECT_FALSE(andMask[topRow * 4] & (0x80 >> 6)) << "the hot spot is on the cursor";
    }
    EXPECT_TRUE(LoadCursorA(module.Get(), MAKEINTRESOURCEA(kLinkCursor)));
}

TEST(Resources, VersionBlock) {
    std::string path = ProgramUnderTest();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));

    // VerQueryValueA sets this to point into data, as it does the pointers queried later, so the
    // buffer must stay unchanged while they are in use.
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
    // Four bytes are one pair of language and code page, so there is a single translation.
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0405, translation[0]);
    // 1200 is 0x04B0. With the language 0x0405 it forms the block name 040504b0 used in the string
    // queries below.
    EXPECT_EQ(1200, translation[1]);

    // Used twice: for the values, and for the order in which the keys are stored. A new entry must
    // therefore go in at its stored place.
    const std::pair<const char*, const char*> strings[] = {
        {"Comments", ""},
        {"CompanyName", "Taven s.r.o."},
        {"FileDescription", "Setup for Vantrellis Actions/Restrictions"},
        {"FileVersion", "1, 0, 304, 322"},
        {"InternalName", "setup"},
        {"LegalCopyright", kCopyright},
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
    // Takes the low byte of each UTF-16 unit and turns zeros into spaces, which makes the block
    // one searchable text. This works because the keys are ASCII and begin at even offsets.
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        keys += raw[i] ? raw[i] : ' ';
    size_t last = 0;
    for (const auto& s : strings) {
        // Each search starts at the previous hit, so a key that stands only before it is not
        // found. After a miss the start stays where it was, and the remaining keys are still
        // checked.
        size_t at = keys.find(s.first, last);
        EXPECT_NE(std::string::npos, at) << s.first << " in order";
        last = at == std::string::npos ? last : at;
    }
}

// The manifest as Windows reads it when the program starts: an activation
// context made from the program's own resource 1, asked what it holds.
TEST(Resources, ManifestIsReadAsTheProgramsIdentityAndNeeds) {
    std::string program = ProgramUnderTest();
    ACTCTXA actCtx = {};
    actCtx.cbSize = sizeof(actCtx);
    actCtx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    // Only the pointer is stored, so program must live until the context is created.
    actCtx.lpSource = program.c_str();
    actCtx.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE hContext = CreateActCtxA(&actCtx);
    ASSERT_NE(INVALID_HANDLE_VALUE, hContext) << "the manifest does not parse: " << GetLastError();

    // Its own assembly comes first: its identity carries the version.
    DWORD index = 1;
    SIZE_T needed = 0;
    // Called without a buffer just to learn the size, so its failure is expected and not checked.
    // The second call is the one that must succeed.
    QueryActCtxW(0, hContext, &index, AssemblyDetailedInformationInActivationContext, NULL, 0, &needed);
    // At least one byte, so that data() points to real storage even when no size was reported; the
    // call below then fails with its error shown.
    std::vector<char> buffer(needed ? needed : 1);
    ASSERT_TRUE(QueryActCtxW(0, hContext, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                             buffer.size(), &needed))
        << GetLastError();
    // The strings this structure points to lie in the same buffer, which must outlive it.
    const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    ASSERT_TRUE(assembly->lpAssemblyEncodedAssemblyIdentity != NULL);
    std::wstring identity = assembly->lpAssemblyEncodedAssemblyIdentity;
    // Position 0 means that the identity starts with the name, and the comma rules out a longer
    // name with the same beginning.
    EXPECT_EQ(0u, identity.find(L"Taven.Vantrellis.Setup,")) << std::string(identity.begin(), identity.end());
    EXPECT_NE(std::wstring::npos, identity.find(L"version=\"1.0.304.322\""))
        << std::string(identity.begin(), identity.end());

    // It asks to run elevated, without UI access.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    // This answer has a fixed size, so no call to ask for the size is needed.
    ASSERT_TRUE(QueryActCtxW(0, hContext, NULL, RunlevelInformationInActivationContext, &runLevel, sizeof(runLevel),
                             &needed))
        << GetLastError();
    EXPECT_EQ(ACTCTX_RUN_LEVEL_REQUIRE_ADMIN, runLevel.RunLevel);
    EXPECT_EQ(0u, runLevel.UiAccess);

    // And names the four Windows versions it knows, 7 to 11, the ones it runs on.
    needed = 0;
    QueryActCtxW(0, hContext, NULL, CompatibilityInformationInActivationContext, NULL, 0, &needed);
    // Leaves room at least for the element count, which is read first.
    std::vector<char> compatibility(needed ? needed : sizeof(DWORD));
    ASSERT_TRUE(QueryActCtxW(0, hContext, NULL, CompatibilityInformationInActivationContext, compatibility.data(),
                             compatibility.size(), &needed))
        << GetLastError();
    const auto* known = reinterpret_cast<const ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(compatibility.data());
    EXPECT_EQ(4u, known->ElementCount);
    // Newer systems give each element a tested-version field the older
    // layout lacks, so each id is looked for in the answer as it is stored.
    const struct {
        GUID id;
        const char* name;
    } systems[] = {
        {{0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}, "7"},
        {{0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}, "8"},
        {{0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}, "8.1"},
        {{0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}, "10 and 11"},
    };
    // Kept as raw bytes, so that each id can be found at any offset, whatever the size of an
    // element. The ids are compared just as they lie in memory, which is how the system stores
    // them too.
    std::string answer(compatibility.begin(), compatibility.end());
    for (const auto& system : systems)
        EXPECT_NE(std::string::npos, answer.find(std::string(reinterpret_cast<const char*>(&system.id), sizeof(GUID))))
            << system.name;
    ReleaseActCtx(hContext);
}
