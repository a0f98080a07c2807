// The automation list over arbitrary item images, as a file or the unit could leave them, driven
// by a series of mouse, wheel, key, menu and text-entry events and painted after every few of
// them. The input holds a scale choice, the raw item count and first visible row, the item
// images byte for byte, then events of four bytes {kind, x, y, argument}. Every message the list
// and the edits send must be well formed, and painting must leave the pixels around the list
// untouched.

#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvAutomationList.h"
#include "controls/SkinColours.h"
#include "framework/IGraphicsWin.h"
#include "model/AutomationColumns.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr float kScales[] = {0.5f, 1.0f, 1.25f};
constexpr const char* kTexts[] = {"",    "vh",  "7F",  "80",   "0",
                                  "all", "cur", "i:3", "CC-W", "NONE",
                                  "M07", "-",   "300", "PC.D", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
constexpr int kEventsPerSeries = 6; // events between two paints
constexpr int kMaxEvents = 36;
constexpr int kBorder = 8;                  // pixels around the list that must stay untouched
constexpr uint32_t kSentinel = 0xFF123456u; // what they hold
constexpr int kAutomationPage = 512;

// Every message sent must be one of the list's or the edits' and hold what its kind holds.
class CheckingLink : public LinkHooks {
  public:
    bool IsOff() const override { return false; }
    void SendParamToUnit(int instance, int index) override {
        if (instance < 0 || instance >= kInstanceCount || index < 0 || index > 958) std::abort();
    }
    void SendLinkMessage(int command, int, const uint8_t* payload, int length) override {
        if (length < 1) std::abort();
        if (command == kCmdAutomationValues) {
            if (length != 5 || payload[0] != kShownRowsCode) std::abort();
            const int first = int16_t(payload[1] | payload[2] << 8),
                      last = int16_t(payload[3] | payload[4] << 8);
            if (first < 0 || last != first + 10 || first > kAutomationItemMax - 11) std::abort();
            return;
        }
        if (command != kCmdAutomationEdit) std::abort();
        if (payload[0] == kAutoEditCell) {
            AutomationCursor cursor;
            if (length != 14) std::abort();
            std::memcpy(&cursor, payload + 2, sizeof cursor);
            if (cursor.column < 0 || cursor.column > 11 || cursor.line < 0 || cursor.line > 1) std::abort();
            if (cursor.byteIndex > kAutomationMessageSize - 1) std::abort();
        }
        if (payload[0] == kAutoEditCaption &&
            (length < 4 || payload[3] > kAutomationCaptionSize || length != 4 + payload[3]))
            std::abort();
    }
};

struct Window {
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<IGraphicsWin> graphics;
    IKorvAutomationList* list = nullptr;
};

SkinTable& Skins() {
    static SkinTable skins;
    return skins;
}

// A headless window just big enough for the list, at its size at the scale, and the border
// around it. The fonts are measured once for each scale.
void Open(Window& w, size_t scaleChoice) {
    static std::optional<GuiScaleState> measured[std::size(kScales)];
    const float scale = kScales[scaleChoice];
    auto at = [scale](int d) { return int(float(d) * scale); };
    const int width = at(952) - at(438) + 1, height = at(524) - at(138) + 1;
    auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
    w.backend = owned.get();
    w.window = std::make_unique<PlatformWindow>(std::move(owned));
    w.graphics =
        std::make_unique<IGraphicsWin>(nullptr, width + 2 * kBorder, height + 2 * kBorder, w.window.get());
    w.graphics->drawingEnabled = true;
    w.graphics->Graphics_SetPageMask(kAutomationPage);
    w.graphics->Graphics_SetModeMask(1);
    w.graphics->Graphics_EnableMouseOver();
    w.graphics->CreateBackBuffer();
    if (!measured[scaleChoice]) {
        GuiScale() = GuiScaleState{};
        GuiScale().graphicsRef = w.graphics.get();
        ApplyGuiScale(GuiScale(), scale, false);
        measured[scaleChoice] = GuiScale();
    }
    GuiScale() = *measured[scaleChoice];
    GuiScale().graphicsRef = w.graphics.get();
    if (!w.graphics->OpenGraphicsWindow()) std::abort();
    w.list = new IKorvAutomationList(nullptr, w.graphics.get());
    w.graphics->RegisterControl(w.list);
    const IRECT rect{kBorder, kBorder, kBorder + width - 1, kBorder + height - 1};
    w.list->drawRect = w.list->targetRect = rect;
    w.list->Relayout();
    w.list->statusContent = [] { return StatusPanelContent{"Sending Program data: Done", 0, 250}; };
}

// Calls `run`(first pixel, count) for each run of the border around the list, which is the whole
// window outside the list's rectangle.
template <typename Run>
void ForEachBorderRun(Window& w, Run run) {
    LICE_SysBitmap& buffer = w.graphics->BackBuffer();
    const IRECT& r = w.list->drawRect;
    for (int y = 0; y < buffer.Height(); ++y) {
        uint32_t* row = buffer.Bits() + size_t(y) * size_t(buffer.RowSpan());
        if (y < r.top || y > r.bottom) {
            run(row, buffer.Width());
        } else {
            run(row, r.left);
            run(row + r.right + 1, buffer.Width() - r.right - 1);
        }
    }
}

// Paints the list, as the paint pass does, with the sentinel in the border, which must stay.
void PaintAndCheck(Window& w) {
    ForEachBorderRun(w, [](uint32_t* p, int n) { std::fill_n(p, n, kSentinel); });
    w.list->Paint(w.graphics.get());
    w.list->MarkClean();
    ForEachBorderRun(w, [](const uint32_t* p, int n) {
        if (std::any_of(p, p + n, [](uint32_t pixel) { return pixel != kSentinel; })) std::abort();
    });
}

void Mouse(Window& w, MouseAction action, MouseButton button, int x, int y, bool left, bool right,
           int wheel = 0) {
    MouseEvent e;
    e.action = action;
    e.button = button;
    e.x = x;
    e.y = y;
    e.leftHeld = left;
    e.rightHeld = right;
    e.wheelDistance = wheel;
    w.backend->InjectMouse(e);
}

// One event; x and y cover the list and a little around it.
void Event(Window& w, const uint8_t* e) {
    const IRECT& r = w.list->drawRect;
    const int x = r.left - 10 + e[1] * (r.right - r.left + 20) / 255;
    const int y = r.top - 10 + e[2] * (r.bottom - r.top + 20) / 255;
    const int arg = e[3];
    switch (e[0] % 8) {
    case 0: Mouse(w, MouseAction::Move, MouseButton::None, x, y, false, false); break;
    case 1:
        Mouse(w, MouseAction::Press, MouseButton::Left, x, y, true, false);
        Mouse(w, MouseAction::Move, MouseButton::None, x, y + arg - 128, true, false);
        Mouse(w, MouseAction::Release, MouseButton::Left, x, y + arg - 128, false, false);
        break;
    case 2:
        w.backend->QueueMenuChoice({arg % 16, arg / 16});
        Mouse(w, MouseAction::Press, MouseButton::Right, x, y, false, true);
        Mouse(w, MouseAction::Release, MouseButton::Right, x, y, false, false);
        break;
    case 3: Mouse(w, MouseAction::Wheel, MouseButton::None, x, y, false, false, (arg % 7 - 3) * 120); break;
    case 4:
        w.backend->QueueTextEntry(kTexts[arg % std::size(kTexts)], arg < 200);
        Mouse(w, MouseAction::DoubleClick, MouseButton::Left, x, y, true, false);
        Mouse(w, MouseAction::Release, MouseButton::Left, x, y, false, false);
        break;
    case 5: w.list->SetOverlayState(arg % 4); break;
    case 6: w.backend->InjectKey({PlatformKey(arg % 8), arg % 10, true}); break;
    default:
        Mouse(w, MouseAction::Leave, MouseButton::None, x, y, false, false);
        w.backend->Advance(16);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        InitInstanceModels();
        for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, i == 0 ? 1 : 0);
        return true;
    }();
    (void)started;
    if (size < 6) return 0;

    // The tables as a load would leave them: raw images, a raw count and first row.
    Automation() = AutomationState{};
    AutomationState& s = Automation();
    const int images = std::min<int>(data[5], kAutomationItemMax);
    size_t at = 6;
    int record = 0;
    for (; record < images && at + kItemSize <= size; ++record, at += kItemSize) {
        std::memcpy(&s.items[record], data + at, kItemSize);
        s.displayOrder[size_t(record)] = int16_t(record);
        s.valueMarks[record] = data[at];
    }
    std::memcpy(&s.itemCount, data + 1, 2);
    std::memcpy(&s.firstVisibleRow, data + 3, 2);
    Automation_RebuildInputLists();

    CheckingLink link;
    InstallLinkHooks(&link);
    InstallSkin({.colour = [](int slot) { return Skins().GetColour(slot); },
                 .flag = [](int slot) { return Skins().GetFlag(slot); },
                 .radius = [](int slot) { return Skins().GetRadius(slot); }});
    {
        Window w;
        Open(w, data[0] % std::size(kScales));
        Automation_ShowSelected(nullptr);
        PaintAndCheck(w);
        for (int n = 0; n < kMaxEvents && at + 4 <= size; ++n, at += 4) {
            Event(w, data + at);
            if (n % kEventsPerSeries == kEventsPerSeries - 1) PaintAndCheck(w);
        }
        PaintAndCheck(w);
    }
    InstallSkin({});
    InstallLinkHooks(nullptr);
    return 0;
}
