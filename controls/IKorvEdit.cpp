/*
 * Shows a name above an underline and has the graphics open a text entry over it for renaming. A
 * left press that mayEdit_ permits sets editing_ and opens the entry; TextEntered and
 * TextEntryCancelled both clear the flag, but only the first stores and commits a name. Names from
 * the entry and from Edit_SetText alike pass through Store, which cuts them to the type's limit.
 */
#include "controls/IKorvEdit.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <cstring>

namespace {

constexpr int kEntryLength = 48; // characters the text entry takes

} // namespace

IKorvEdit::IKorvEdit(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, int panelIdIn,
                     NameCommitFunc commit, NameMayEditFunc mayEdit, NameMenuFunc menu)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn), commit_(std::move(commit)),
      mayEdit_(std::move(mayEdit)), menu_(std::move(menu)) {
    pageMask = pageMaskIn;
    panelId = panelIdIn;
    textEntryLength = kEntryLength;
}

int IKorvEdit::NameLimit() const {
    return editType == kEditInstance ? 15 : 47;
}

// With a bottom of 100, ink.height 10 and ink.top 3, the top becomes 86: ink that starts 3 rows
// down covers rows 89 to 98, and row 99 stays clear above the underline at 100.
IRECT IKorvEdit::TextRect() const {
    const InkBox& ink = GuiScale().baseInk;
    IRECT rect = drawRect;
    rect.top = drawRect.bottom - 1 - ink.height - ink.top;
    return rect;
}

bool IKorvEdit::Paint(IGraphics* target) {
    if (!visible || editing_) return true;
    LICE_SysBitmap& buffer = target->BackBuffer();
    if (panelId != 0)
        KitFillRect(buffer, drawRect.left, drawRect.top, drawRect.DrawWidth(), drawRect.DrawHeight(),
                    SkinColour(panelId).Pixel(), 1.0f, kKitCopyAlpha);
    ITextStyle style = ControlTextStyle(kFaceMedium, GuiScale().baseSize, SkinColour(kEditBoxFontColor), 1);
    IRECT rect = TextRect();
    target->DrawTextInRect(&style, text_, &rect, false);
    const uint32_t line = SkinColour(kEditBoxUnderlineColor).Pixel();
    KitLine(buffer, drawRect.left, drawRect.bottom, drawRect.right, drawRect.bottom, line, 1.0f,
            kKitCopyAlpha, false);
    if (GuiScale().outlineWidth > 1)
        KitLine(buffer, drawRect.left, drawRect.bottom + 1, drawRect.right, drawRect.bottom + 1, line, 1.0f,
                kKitCopyAlpha, false);
    return true;
}

void IKorvEdit::MouseDown(int, int, IMouseMods* mods) {
    if (mods == nullptr) return;
    if (!mods->left) {
        IRECT rect = drawRect;
        if (menu_) menu_(editType, &rect);
        return;
    }
    // Without a mayEdit_ callback the name is read-only.
    if (!mayEdit_ || !mayEdit_(editType) || graphics == nullptr) return;
    // Set before the entry opens, so a paint during the call already leaves the field to it.
    editing_ = true;
    ITextStyle style = ControlTextStyle(kFaceMedium, GuiScale().baseSize, textStyle.color, 1);
    style.entryBackground = textStyle.entryBackground;
    style.entryText = textStyle.entryText;
    IRECT rect = TextRect();
    rect.left = drawRect.left - Scaled(2.5f);
    graphics->OpenTextEntry(this, &style, &rect, text_);
}

void IKorvEdit::TextEntered(const char* text) {
    editing_ = false;
    Store(text ? text : "");
    MarkDirty();
    // The callback gets the stored, cut name, and is called even when the name did not change.
    if (commit_) commit_(editType, text_);
}

void IKorvEdit::TextEntryCancelled() {
    // The field shows its name again under the closed entry.
    editing_ = false;
    MarkDirty();
}

bool IKorvEdit::Store(const char* text) {
    const size_t limit = size_t(NameLimit());
    const size_t length = BoundedLength(text, limit);
    // Length and bytes must both match, since a shorter name may be only the beginning of the old
    // one.
    if (std::strlen(text_) == length && std::memcmp(text_, text, length) == 0) return false;
    std::memcpy(text_, text, length);
    text_[length] = '\0';
    return true;
}

// Does not call commit_; a null text empties the name.
void Edit_SetText(IKorvEdit* field, const char* text) {
    if (field != nullptr && field->Store(text ? text : "")) field->MarkDirty();
}
