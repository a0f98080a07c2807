/*
 * Holds a port list's names and the current choice, and turns a menu pick into an opened and saved
 * port. PortBox_SetNames fills the list, a left press on the box runs PortBox_ChoosePort, and
 * Paint shows the result. The chosen name is kept apart from the menu's names, so it can be shown
 * even when its entry is not in the menu. The caption and the mark are controls of their own; this
 * one only places them and passes on the hover highlight.
 */
#include "controls/IKorvDragBoxBtPort.h"

#include "controls/ControlDrawing.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvLabel.h"
#include "controls/MidiPortAccess.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"
#include "framework/PopupMenu.h"

// Sections: names; choosing a port; mouse; layout and painting.

namespace {

constexpr int kAllModes = 15;
constexpr size_t kMaxNameBytes = 127;
constexpr size_t kShownNameBytes = 20; // longer names show this much and "..."
constexpr const char* kNone = "none";

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first bytes of a text, at most n, never ending inside a UTF-8 character.
std::string Head(const std::string& text, size_t n) {
    // The byte at n is the first one cut off; while it continues a character, the cut moves back
    // to that character's first byte. A letter "a" followed by a two-byte character, cut at 2,
    // leaves just "a". The early return keeps text[n] inside the text.
    if (text.size() <= n) return text;
    while (n > 0 && IsContinuation(text[n])) --n;
    return text.substr(0, n);
}

// A name as the chooser keeps it: no control characters (so it can never carry a line break
// into the settings file) and at most 127 bytes.
std::string CleanName(const std::string& name) {
    std::string out;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and every
    // non-ASCII character would be dropped.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return Head(out, kMaxNameBytes);
}

// The entry of a fresh list that holds the name: the same entry when it still does, else the
// first that does; 0 for "none"; -1 when the name is gone.
int EntryOf(const std::vector<std::string>& list, const std::string& name, int item) {
    if (item == 0) return 0;
    auto holds = [&](size_t k) { return CleanName(list[k]) == name; };
    // The old position is tried first so that, of two ports with the same name, the one picked is
    // kept. The fresh names are cleaned before comparing because the name sought was cleaned when
    // it was stored.
    if (size_t(item) < list.size() && holds(size_t(item))) return item;
    // Entry 0 is "none" and not a port, so the search starts at 1.
    for (size_t k = 1; k < list.size(); ++k)
        if (holds(k)) return int(k);
    return -1;
}

} // namespace

IKorvDragBoxBtPort::IKorvDragBoxBtPort(IPlugBase* plugIn, IGraphics* graphicsIn, const char* caption,
                                       int panel)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn),
      caption_(new IKorvLabel(plugIn, graphicsIn, -1, kLabelMedium, 1, kAllModes, kLabelLeft, 0, panel)),
      mark_(new IKorvDragBoxMark(plugIn, graphicsIn, 1, kAllModes, kGuiLeftPanelColor)) {
    pageMask = 1;
    panelId = panel;
    Label_SetText(caption_, caption);
    graphicsIn->RegisterControl(caption_);
    graphicsIn->RegisterControl(mark_);
}

// ---- Names

void IKorvDragBoxBtPort::PortBox_SetNames(const std::vector<std::string>& names, int chosen) {
    nameCount_ = 0;
    // All slots are emptied first, so a shorter list leaves no names of the previous one behind.
    for (std::string& name : names_) name.clear();
    for (const std::string& name : names) {
        if (nameCount_ == kPortChooserNames) break;
        names_[size_t(nameCount_++)] = CleanName(name);
    }
    // The choice is checked against the full list, not the 32 names kept: of 40 names, choice 35
    // gives its name to the box although the menu cannot offer it. An index outside the list
    // becomes -1 with "none".
    const bool listed = chosen >= 0 && size_t(chosen) < names.size();
    chosen_ = listed ? chosen : -1;
    chosenName_ = listed ? CleanName(names[size_t(chosen)]) : kNone;
    MarkDirty();
}

// ---- Choosing a port

void IKorvDragBoxBtPort::PortBox_ChoosePort() {
    PopupMenu menu;
    for (int i = 0; i < nameCount_; ++i) PopupMenu_AddTextItem(menu, names_[size_t(i)].c_str());
    // A choice beyond the names held has no menu item, so nothing is checked then.
    if (chosen_ >= 0 && chosen_ < nameCount_) PopupMenu_CheckItemAlone(menu, chosen_);
    IRECT at = arrowZone_;
    graphics->UnscaleRect(&at);
    const PopupMenu* answer = graphics->ShowPopupMenu(&menu, &at);
    // A menu closed without a choice leaves the port, the saved name and the box as they were.
    if (answer == nullptr || answer->chosenIndex < 0 || answer->chosenIndex >= nameCount_) return;
    const int item = answer->chosenIndex;
    // A copy, so the picked name stays the same for the search and the saving below even if names_
    // is filled again meanwhile.
    const std::string name = names_[size_t(item)];

    int entry = item;
    if (ports != nullptr && (kind == kPortMidiIn || kind == kPortMidiOut)) {
        const PortKind direction = PortKind(kind);
        // After a failed opening the ports are listed afresh; the list the menu showed may then
        // be out of date, so the choice is found again by its name.
        if (ports->TakePortError()) {
            ports->SetUpPorts();
            entry = EntryOf(ports->PortList(direction), name, item);
        }
        // Entry k stands for port k - 1, so entry 3 opens port 2. "none" and a port that is gone
        // both give -1.
        const int index = entry >= 1 ? entry - 1 : -1;
        // OpenPort is called for -1 too, but a failure is reported only when a real port was asked
        // for.
        if (!ports->OpenPort(direction, index) && index >= 0)
            ports->ShowTimedStatus(direction == kPortMidiIn ? "Error: MIDI In port seems to be occupied"
                                                            : "Error: MIDI Out port seems to be occupied");
        // The picked name is saved even when the opening failed or the port is gone, so the
        // settings keep the user's choice.
        ports->SavePortName(direction, name);
    }
    // A port that is gone falls back to entry 0, and the box shows "none".
    chosen_ = entry >= 0 ? entry : 0;
    chosenName_ = entry >= 0 ? name : kNone;
    MarkDirty();
}

// ---- Mouse

void IKorvDragBoxBtPort::MouseDown(int, int y, IMouseMods* mods) {
    // The whole box row reacts, not just the arrow; a press on the caption line above does
    // nothing.
    if (mods->left && y > drawRect.bottom - GuiScale().boxHeight) PortBox_ChoosePort();
}

void IKorvDragBoxBtPort::SetHover(bool on) {
    if (hover_ == on) return;
    hover_ = on;
    caption_->Control_SetHighlight(on);
    mark_->Control_SetHighlight(on);
    MarkDirty();
}

void IKorvDragBoxBtPort::MouseEnter(int, int, IMouseMods*) {
    SetHover(true);
}

void IKorvDragBoxBtPort::MouseLeave() {
    SetHover(false);
}

// ---- Layout and painting

void IKorvDragBoxBtPort::Relayout() {
    const GuiScaleState& gui = GuiScale();
    const int l = drawRect.left, r = drawRect.right, b = drawRect.bottom;
    const int h = gui.boxHeight, z = gui.zoneWidth, w = gui.outlineWidth;
    const int g = gui.scale >= 1.5f ? 2 : 1;
    // In the new style the name box runs under the arrow zone. In the old style 2g - 1 columns
    // stay free between them: with l 0, z 12 and g 1 the arrow zone ends at 11 and the name box
    // starts at 13.
    nameBox_ = SkinFlag(kNewStyle) != 0 ? IRECT{l, b + 1 - h, r, b} : IRECT{l + g + z, b + 1 - h, r, b};
    arrowZone_ = {l, b + 1 - h, l + z - g, b};
    const int markBottom = b - 2 * w - h;
    mark_->drawRect =
        mark_->targetRect = {r - gui.markSize + 1, markBottom - gui.markSize + 1, r, markBottom};
    mark_->Relayout();
    const int captionBottom = b - 2 * w - h + 1;
    caption_->drawRect =
        caption_->targetRect = {l, captionBottom - (gui.baseInk.height + gui.baseInk.top), r, captionBottom};
    caption_->Relayout();
}

bool IKorvDragBoxBtPort::Paint(IGraphics* target) {
    if (!visible) return true;
    const GuiScaleState& gui = GuiScale();
    const IArgb panel = SkinColour(panelId);
    const bool noOutline = SkinFlag(kNoOutline) != 0;
    const float radius = SkinRadiusPixels(kBoxRound);
    auto box = [&](IArgb line, IArgb fill, const IRECT& rect) {
        if (radius > 0.0f)
            target->FillBoxWithBorder(noOutline ? fill : line, &fill, panel, rect, gui.outlineWidth, radius);
        else
            target->FillBoxWithPixelFrame(noOutline ? fill : line, fill, rect, gui.outlineWidth);
    };
    box(SkinColour(hover_ ? kBoxLineColorSel : kBoxLineColorNrm),
        SkinColour(hover_ ? kBoxFillColorSel : kBoxFillColorNrm), nameBox_);

    std::string text = chosen_ < 0 ? kNone : chosenName_;
    // The limit counts bytes, not characters, so a name in a non-Latin script shows fewer
    // characters before the dots.
    if (text.size() > kShownNameBytes) text = Head(text, kShownNameBytes) + "...";
    // Both -1 and entry 0 mean no port, so both take the default text colour.
    ITextStyle style = ControlTextStyle(kFaceSemiBold, gui.valueSize,
                                        SkinColour(chosen_ <= 0 ? kBoxFontColorDef : kBoxFontColorNrm), 1);
    // The left edge moves in by half the arrow zone to make room for the arrow. Vertically the ink
    // is centred, not the line: for rows 81 to 100 with ink height 9 and ink top 4 the rectangle
    // starts at 82, which puts the ink at 86.
    IRECT textRect{nameBox_.left + (arrowZone_.right - arrowZone_.left) / 2,
                   nameBox_.top + (nameBox_.bottom - nameBox_.top - gui.valueInk.height + 1) / 2 -
                       gui.valueInk.top,
                   nameBox_.right, nameBox_.bottom - 1};
    target->DrawTextInRect(&style, text.c_str(), &textRect, false);

    // Greying reaches only the arrow and its zone; the name box and its text keep their normal
    // colours.
    auto zoneColour = [&](int slot) {
        return greyed ? GreyedColour(SkinColour(slot), panel) : SkinColour(slot);
    };
    if (SkinFlag(kNewStyle) == 0)
        box(zoneColour(hover_ ? kBoxArwLineColorSel : kBoxArwLineColorNrm),
            zoneColour(hover_ ? kBoxArwFillColorSel : kBoxArwFillColorNrm), arrowZone_);
    const int t = Scaled(3);
    const int xc = arrowZone_.left + (arrowZone_.right - arrowZone_.left) / 2;
    const int cy = (arrowZone_.top + arrowZone_.bottom) / 2;
    // The flat side is on top and the tip points down: with t 3 it runs from cy - 1 to cy + 2.
    const int xs[3] = {xc - t, xc, xc + t}, ys[3] = {cy - 1, cy + t - 1, cy - 1};
    KitFillTriangle(target->BackBuffer(), xs, ys,
                    zoneColour(hover_ ? kBoxArwMarkColorSel : kBoxArwMarkColorNrm).Pixel(), 1.0f,
                    kKitCopyAlpha);
    return true;
}
