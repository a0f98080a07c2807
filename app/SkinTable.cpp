// Sections:
//   1. Key tables: colour keys (current and older names), flag keys, radius keys
//   2. The built-in skin
//   3. Fallbacks applied after a skin file is loaded
//   4. Listing the skins
//   5. Loading a skin

#include "app/SkinTable.h"

#include "app/IniLine.h"
#include "controls/SkinSlots.h"
#include "platform/FileListing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

namespace {

// ---- 1. Key tables --------------------------------------------------------------------------

struct KeySlot {
    // Matched whole and case-sensitively against the key read from a skin file.
    std::string_view key;
    int slot;
};

// Current key names first, then the older names that skin files may still use.
constexpr KeySlot kColourKeys[] = {
    {"box_LineColorNrm", kBoxLineColorNrm},
    {"box_LineColorSel", kBoxLineColorSel},
    {"box_FillColorNrm", kBoxFillColorNrm},
    {"box_FillColorSel", kBoxFillColorSel},
    {"box_FontColorDef", kBoxFontColorDef},
    {"box_FontColorNrm", kBoxFontColorNrm},
    {"box_FontColorSel", kBoxFontColorSel},
    {"box_LabelFontColorNrm", kBoxLabelFontColorNrm},
    {"box_LabelFontColorSel", kBoxLabelFontColorSel},
    {"box_SelFrameColor", kBoxSelFrameColor},
    {"boxArw_LineColorNrm", kBoxArwLineColorNrm},
    {"boxArw_LineColorSel", kBoxArwLineColorSel},
    {"boxArw_FillColorNrm", kBoxArwFillColorNrm},
    {"boxArw_FillColorSel", kBoxArwFillColorSel},
    {"boxArw_MarkColorNrm", kBoxArwMarkColorNrm},
    {"boxArw_MarkColorSel", kBoxArwMarkColorSel},
    {"box_MarkColorProg", kBoxMarkColorProg},
    {"box_MarkColorBank", kBoxMarkColorBank},
    {"bar_FillColor", kBarFillColor},
    {"bar_OutlineColor", kBarOutlineColor},
    {"bar_LabelFontColorNrm", kBarLabelFontColorNrm},
    {"bar_LabelFontColorSel", kBarLabelFontColorSel},
    {"editBox_FontColor", kEditBoxFontColor},
    {"editBox_UnderlineColor", kEditBoxUnderlineColor},
    {"btn_FillColorNrm", kBtnFillColorNrm},
    {"btn_FillColorSel", kBtnFillColorSel},
    {"btn_LineColorNrm", kBtnLineColorNrm},
    {"btn_LineColorSel", kBtnLineColorSel},
    {"btn_FontColorNrm", kBtnFontColorNrm},
    {"btn_FontColorSel", kBtnFontColorSel},
    {"led_BackColor", kLedBackColor},
    {"led_OnColorOuter", kLedOnColorOuter},
    {"led_OnColorInner", kLedOnColorInner},
    {"led_OffColorOuter", kLedOffColorOuter},
    {"led_OffColorInner", kLedOffColorInner},
    {"scr_BackColor", kScrBackColor},
    {"scr_GridBackColor", kScrGridBackColor},
    {"scr_LineColorBright", kScrLineColorBright},
    {"scr_LineColorDark", kScrLineColorDark},
    {"scr_LabelColorBright", kScrLabelColorBright},
    {"scr_LabelColorDark", kScrLabelColorDark},
    {"scr_BrickColorOn", kScrBrickColorOn},
    {"scr_BrickColorOff", kScrBrickColorOff},
    {"gui_BackColor", kGuiBackColor},
    {"gui_OutlineColor", kGuiOutlineColor},
    {"gui_BlockLabelColor", kGuiBlockLabelColor},
    {"gui_TopPanelColor", kGuiTopPanelColor},
    {"gui_LeftPanelColor", kGuiLeftPanelColor},
    {"gui_MainPanelColor", kGuiMainPanelColor},
    {"gui_ChainsPanelColor", kGuiChainsPanelColor},
    {"gui_InfoPanelColor", kGuiInfoPanelColor},
    {"gui_InfoPanelFontColor", kGuiInfoPanelFontColor},
    {"gui_AuthorPanelColor", kGuiAuthorPanelColor},
    {"gui_MChainPanelColor", kGuiMChainPanelColor},
    // Older names.
    {"box_LineColor", kBoxLineColorNrm},
    {"box_FillColor", kBoxFillColorNrm},
    {"box_FillColorActive", kBoxFillColorSel},
    {"box_FontColor", kBoxFontColorDef},
    {"box_FontColorActive", kBoxFontColorNrm},
    {"box_LabelFontColor", kBoxLabelFontColorSel},
    {"box_LabelFontColorInActive", kBoxLabelFontColorNrm},
    {"bar_LabelFontColor", kBarLabelFontColorNrm},
    {"bar_LabelFontColorHighlight", kBarLabelFontColorSel},
    {"btn_FillColor", kBtnFillColorNrm},
    {"btn_FillColorActive", kBtnFillColorSel},
    {"btn_FontColor", kBtnFontColorNrm},
    {"panels_BackColor", kGuiBackColor},
    {"panels_OutlineColor", kGuiOutlineColor},
    {"panels_BlockLabelColor", kGuiBlockLabelColor},
    {"panels_TopPanelColor", kGuiTopPanelColor},
    {"panels_SettingsPanelColor", kGuiLeftPanelColor},
    {"panels_InfoPanelColor", kGuiInfoPanelColor},
    {"info_panel_LabelFontColor", kGuiInfoPanelFontColor},
};

// The form of a value, not its key, decides which table is searched, so a key listed here takes
// effect only with a plain whole number.
constexpr KeySlot kFlagKeys[] = {
    {"gui_FlagHidePBMarks", SkinTable::kHidePBMarks},
    {"box_FlagNoOutline", SkinTable::kNoOutline},
    {"box_FlagNewStyle", SkinTable::kNewStyle},
    {"box_SelFrameStyle", SkinTable::kSelFrameStyle},
};

// Searched only for values that contain a decimal point; "3.0" reaches this table, while "3" is
// looked up among the flag keys instead.
constexpr KeySlot kRadiusKeys[] = {
    {"box_OutlineRoundR", SkinTable::kBoxRound},    {"boxStp_OutlineRoundR", SkinTable::kStepBoxRound},
    {"chkBox_RoundR", SkinTable::kCheckBoxRound},   {"gui_OutlineRoundR", SkinTable::kGuiRound},
    {"btn_OutlineRoundR", SkinTable::kButtonRound}, {"bar_OutlineRoundR", SkinTable::kBarRound},
};

// Linear search that returns the first matching entry's slot. The array is taken by reference so
// that its length is deduced and one function serves all three key tables.
template <std::size_t N>
int FindSlot(const KeySlot (&table)[N], std::string_view key) {
    for (const KeySlot& entry : table)
        if (entry.key == key) return entry.slot;
    // No slot is negative, so -1 can stand for an unknown key; callers must test for it before
    // indexing.
    return -1;
}

// ---- 2. The built-in skin -------------------------------------------------------------------

struct SlotColour {
    // Used as an index without a range check, so it must stay below kColourSlots.
    int slot;
    uint32_t rgb; // red in bits 16-23, green in 8-15, vova in 0-7
};

// Slots missing from this list stay unset in the built-in skin, because LoadDefaultSkin does not
// run the fallbacks. A colour that the built-in skin needs must therefore be listed here itself.
constexpr SlotColour kBuiltInColours[] = {
    {1, 0x3C5279},   {2, 0x5060A0},   {3, 0x30396D},   {4, 0x384580},   {5, 0xA0B1D2},   {6, 0xE8EDF2},
    {7, 0xE8EDF2},   {8, 0xB5C3E0},   {9, 0xE8EDF2},   {10, 0xE8EDF2},  {20, 0x2D4275},  {21, 0x404060},
    {22, 0x20325D},  {23, 0x20325D},  {24, 0x5B76B0},  {25, 0xC0C0E8},  {30, 0x536AA2},  {31, 0x3C527D},
    {40, 0x01061C},  {41, 0x7D92B0},  {42, 0xA0B1D9},  {43, 0xF3F6F9},  {50, 0xB5C3E0},  {51, 0x7D92B0},
    {60, 0x20325D},  {61, 0xA0B1D9},  {62, 0x748AA9},  {63, 0xA0B1D9},  {64, 0xA0B1D9},  {65, 0x20325D},
    {70, 0x000000},  {71, 0xB1C50A},  {72, 0xFFFF75},  {73, 0x002F00},  {74, 0x008040},  {80, 0x020622},
    {81, 0x0C1B2A},  {82, 0xD0D098},  {83, 0x787860},  {84, 0xD0D0A0},  {85, 0x707058},  {86, 0xBCC9A9},
    {87, 0x687060},  {100, 0x010101}, {101, 0x7D92B0}, {102, 0xD9E1A1}, {103, 0x16254D}, {104, 0x081131},
    {105, 0x081131}, {106, 0x02061C}, {107, 0x01041C}, {108, 0xAAB9D9}, {109, 0x01041C}, {110, 0x081131},
};

// Radii of slots 1 to 6: the built-in skin's, and the start values of a skin read from a file.
constexpr std::array<float, 7> kBuiltInRadii = {0.0f, 2.0f, 0.0f, 2.0f, 3.0f, 2.0f, 3.0f};
// Differs from the built-in radii only in slot 2, which starts at 2 instead of 0 and keeps that
// value unless the file sets it.
constexpr std::array<float, 7> kFileSkinRadii = {0.0f, 2.0f, 2.0f, 2.0f, 3.0f, 2.0f, 3.0f};

// Splits a packed number into bytes at full alpha: 0x3C5279 becomes red 0x3C, green 0x52 and vova
// 0x79. The alpha of 0xFF also keeps black, 0x000000, distinct from an unset slot; bits above 23
// are dropped.
IArgb OpaqueColour(uint32_t rgb) {
    return IArgb{0xFF, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb)};
}

// ---- 3. Fallbacks ---------------------------------------------------------------------------

struct Fallback {
    int target;
    int source;
};

// In this order, each only into a slot that is still unset; the source may be unset itself.
constexpr Fallback kFallbacks[] = {
    {41, 101}, {7, 6},   {10, 6},  {20, 1},  {21, 2},    {22, 3},    {23, 4},    {2, 1},     {20, 1},
    {21, 1},   {22, 60}, {23, 61}, {24, 64}, {25, 64},   {42, 8},    {30, 8},    {31, 3},    {50, 9},
    {51, 8},   {65, 64}, {62, 64}, {63, 64}, {105, 104}, {106, 104}, {109, 100}, {110, 104},
};

// ---- Value parsing --------------------------------------------------------------------------

// The hexadecimal digits at the start of text as a number (the last eight digits count);
// false when text does not begin with a hexadecimal digit.
bool ParseHex(std::string_view text, uint32_t& value) {
    // Cleared first, so the caller's number is 0 when no digit is found.
    value = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        const uint32_t d =
            std::isdigit(static_cast<unsigned char>(c))
                ? static_cast<uint32_t>(c - '0')
                : static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        // Each digit pushes the earlier ones up four bits and the oldest fall off the top, so
        // "123456789" yields 0x23456789.
        value = value << 4 | d;
        ++digits;
    }
    // Trailing text is no failure: "12G4" stops at the G and yields 0x12.
    return digits > 0;
}

// Lets a FilePtr close its file on every return path. unique_ptr does not call the deleter for a
// null pointer, so a failed fopen needs no special case.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// ---- The table ------------------------------------------------------------------------------

SkinTable::SkinTable() {
    // Entry 0 has to exist before any listing, since skins from files are appended after it and
    // skin numbers are indexes into this list. Its file index stays -1.
    skins_.push_back(SkinEntry{std::string(kBuiltInName)});
    LoadDefaultSkin();
}

// Has to be called before ListSkins, which looks in the folder only once. "/opt/app" and
// "/opt/app/" both give "/opt/app/skins/"; an empty folder leaves the path empty, and ListSkins
// then searches nowhere.
void SkinTable::SetProgramFolder(std::string_view programFolder) {
    skinsFolder_.clear();
    if (programFolder.empty()) return;
    skinsFolder_ = programFolder;
    if (skinsFolder_.back() != '/') skinsFolder_ += '/';
    skinsFolder_ += "skins/";
}

// The view points into the skin list's own string, so it must not be kept across ListSkins, which
// can grow the list and move its entries.
std::string_view SkinTable::GetSkinName(int index) const {
    if (index < 0 || index >= GetSkinCount()) return {};
    return skins_[static_cast<std::size_t>(index)].name;
}

// Callers may pass any number, since the range is checked here; a slot outside the table looks the
// same as one the skin left unset.
IArgb SkinTable::GetColour(int slot) const {
    return slot >= 0 && slot < kColourSlots ? colours_[static_cast<std::size_t>(slot)] : SkinTable::kUnset;
}

int16_t SkinTable::GetFlag(int slot) const {
    return slot >= 0 && slot < kFlagSlots ? flags_[static_cast<std::size_t>(slot)] : int16_t{0};
}

float SkinTable::GetRadius(int slot) const {
    return slot >= 0 && slot < kRadiusSlots ? radii_[static_cast<std::size_t>(slot)] : 0.0f;
}

// A stale or negative index falls back to the built-in skin here, whereas LoadSkin called directly
// with such an index leaves the current skin in place.
void SkinTable::SelectSkin(int index) {
    if (index > 0 && index < GetSkinCount())
        LoadSkin(index);
    else
        LoadDefaultSkin();
}

// Everything is cleared before the tables are copied in, because they cover only some of the slots
// and the rest would otherwise keep values from the skin loaded before.
void SkinTable::LoadDefaultSkin() {
    currentSkin_ = 0;
    colours_.fill(SkinTable::kUnset);
    flags_.fill(0);
    radii_.fill(0.0f);
    for (const SlotColour& entry : kBuiltInColours)
        colours_[static_cast<std::size_t>(entry.slot)] = OpaqueColour(entry.rgb);
    flags_[kHidePBMarks] = 1;
    flags_[kNewStyle] = 1;
    // Fills only the first seven slots; the others keep the 0 set above.
    std::copy(kBuiltInRadii.begin(), kBuiltInRadii.end(), radii_.begin());
}

// Current and older names of a colour share one slot, so when a section has both, the line read
// last wins.
void SkinTable::SetSkinColour(std::string_view key, IArgb colour) {
    const int slot = FindSlot(kColourKeys, key);
    if (slot >= 0) colours_[static_cast<std::size_t>(slot)] = colour;
}

// Order matters, because a rule sees what earlier rules filled in. With only slot 1 set, the rule
// 21 from 2 copies an unset colour, 2 from 1 then fills slot 2, and the later 21 from 1 fills slot
// 21.
void SkinTable::ApplyFallbacks() {
    for (const Fallback& rule : kFallbacks) {
        IArgb& target = colours_[static_cast<std::size_t>(rule.target)];
        // Colours read from a file carry alpha 0xFF, so a slot the file set to black is not taken
        // for unset and keeps its colour.
        if (target == SkinTable::kUnset) target = colours_[static_cast<std::size_t>(rule.source)];
    }
}

// ---- 4. Listing the skins -------------------------------------------------------------------

namespace {

// The skin name of a header line "[name]": the text after "[" without final blanks and one
// final "]".
std::string HeaderName(std::string_view line) {
    // The line must begin with "[", as the caller has checked. The end is trimmed before the
    // bracket test, so blanks after "]" do not hide it; a header without "]" is accepted too.
    std::string_view name = TrimLineEnd(line.substr(1));
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    return CleanText(name, SkinTable::kMaxNameLength);
}

// Binary mode makes file positions plain byte offsets, which the arithmetic on a stored position
// in LoadSkin relies on. The result is null when the file cannot be opened, and callers test for
// that.
FilePtr OpenFile(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

} // namespace

void SkinTable::ListSkins() {
    // The mark is set before any work, so a call made without a folder also counts as the one
    // listing, and a folder set later is not searched.
    if (listed_) return;
    listed_ = true;
    if (skinFileCount_ == -1 && !skinsFolder_.empty()) {
        // Sorted byte-wise, so that skin numbers stay the same from run to run.
        skinFiles_ = ListFilesMatching(skinsFolder_ + "*.ini", kMaxSkinFiles, kMaxNameLength);
        // Without a folder the count stays -1, and the loop below then does not run.
        skinFileCount_ = static_cast<int>(skinFiles_.size());
    }
    // The limit includes the built-in skin, so at most 127 skins come from files; sections beyond
    // that are left out.
    for (int i = 0; i < skinFileCount_ && GetSkinCount() < kMaxSkins; ++i) ListSkinsInFile(i);
}

// A file that cannot be opened adds no skins but keeps its place in the file list, so the file
// indexes stored for other skins stay right.
void SkinTable::ListSkinsInFile(int fileIndex) {
    FilePtr file = OpenFile(skinsFolder_ + skinFiles_[static_cast<std::size_t>(fileIndex)]);
    if (!file) return;
    std::string line;
    // The count is tested before each read, so a file with many sections cannot pass the limit
    // either.
    while (GetSkinCount() < kMaxSkins && ReadIniLine(file.get(), line)) {
        if (line.empty() || line.front() != '[') continue;
        // Taken right after the header line was read, so it marks where the section's own lines
        // begin. LoadSkin seeks by it instead of searching for the name, which lets two sections
        // share a name.
        const long position = std::ftell(file.get());
        if (position < 0) return;
        skins_.push_back(SkinEntry{HeaderName(line), fileIndex, position});
    }
}

// ---- 5. Loading a skin ----------------------------------------------------------------------

void SkinTable::ResetForFile() {
    // Unset colours are how ApplyFallbacks later recognises the slots that the file did not
    // mention, so nothing from the previous skin may remain.
    colours_.fill(SkinTable::kUnset);
    flags_.fill(0);
    radii_.fill(0.0f);
    std::copy(kFileSkinRadii.begin(), kFileSkinRadii.end(), radii_.begin());
}

// Works in a fixed order: reset the slots, read the section's lines into them, then derive what is
// still unset. Index 0 is refused because the built-in skin has no file to read.
void SkinTable::LoadSkin(int index) {
    if (index < 1 || index >= GetSkinCount()) return;
    currentSkin_ = index;
    ResetForFile();
    const SkinEntry& skin = skins_[static_cast<std::size_t>(index)];
    FilePtr file = OpenFile(skinsFolder_ + skinFiles_[static_cast<std::size_t>(skin.fileIndex)]);
    if (!file) return;
    // Reading starts one character after the header line, as skin files have always been read:
    // the first line of a section loses its first character.
    if (std::fseek(file.get(), skin.filePosition + 1, SEEK_SET) != 0) return;
    std::string line;
    while (ReadIniLine(file.get(), line)) {
        // The next header ends the section; without this stop, the following skin's colours would
        // overwrite this one's.
        if (!line.empty() && line.front() == '[') break;
        if (!line.empty() && line.front() == '/') continue;
        const std::optional<IniKeyLine> split = SplitKeyLine(line);
        // ReadKeyLine looks at the first character of the value, so an empty value must be dropped
        // here.
        if (split && !split->value.empty()) ReadKeyLine(split->key, split->value);
    }
    file.reset();
    // Runs only after the whole section is read, since a source colour may stand further down in
    // the file than other keys.
    ApplyFallbacks();
}

// The value's form picks its meaning: "$" or "0x" is a colour, a number with a point is a radius
// and any other number is a flag. A key absent from the table chosen that way is ignored. The
// value must not be empty.
void SkinTable::ReadKeyLine(std::string_view key, std::string_view value) {
    uint32_t number = 0;
    if (value.front() == '$') {
        // "$" + vova, green, red: the lowest byte is red.
        if (!ParseHex(value.substr(1), number)) return;
        // "$FF8040" gives red 0x40, green 0x80 and vova 0xFF, the reverse of the "0x" form; a
        // fourth byte above these is dropped.
        SetSkinColour(key, IArgb{0xFF, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                                 static_cast<uint8_t>(number >> 16)});
        return;
    }
    if (value.starts_with("0x")) {
        // "0x" + red, green, vova: the lowest byte is vova.
        if (ParseHex(value.substr(2), number)) SetSkinColour(key, OpaqueColour(number));
        // Returns even when no digit follows, so that a malformed colour is not read as a flag.
        return;
    }
    // Values with a sign or a leading point, such as "-1" or ".5", are ignored along with words.
    if (!std::isdigit(static_cast<unsigned char>(value.front()))) return;
    if (value.find('.') != std::string_view::npos) {
        const int slot = FindSlot(kRadiusKeys, key);
        float radius = 0.0f;
        // from_chars expects a point as decimal mark whatever the locale is, and stops at the
        // first character that does not fit, so "2.5px" reads as 2.5.
        const std::from_chars_result read =
            std::from_chars(value.data(), value.data() + value.size(), radius);
        if (slot < 0 || read.ec != std::errc()) return;
        // "80.0" is stored as 64.
        radii_[static_cast<std::size_t>(slot)] = std::clamp(radius, 0.0f, kMaxRadius);
        return;
    }
    const int slot = FindSlot(kFlagKeys, key);
    if (slot < 0) return;
    // Decimal, or octal with a leading 0, or hexadecimal after "0X".
    const std::string text(value);
    // strtoll needs a terminating NUL, which a string_view does not promise, hence the copy into a
    // string.
    const long long flag = std::strtoll(text.c_str(), nullptr, 0);
    // Clamped before narrowing: 70000 is stored as 32767, where a bare cast would wrap it to 4464.
    flags_[static_cast<std::size_t>(slot)] = static_cast<int16_t>(std::clamp<long long>(
        flag, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
