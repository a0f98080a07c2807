/*
 * Lays the eight instance buttons side by side, paints them, and sends a press to the select or
 * menu callback with the number of the button hit. A press changes no state here: the buttons'
 * selected flags and currentInstance stay as they are until code outside the bar sets them.
 */
#include "controls/IKorvLEDButtonBar.h"

IKorvLEDButtonBar::IKorvLEDButtonBar(IPlugBase* plugIn, IGraphics* graphicsIn, int, InstanceActiveFunc active,
                                     InstanceSelectFunc select, InstanceMenuFunc menu)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), select_(std::move(select)),
      menu_(std::move(menu)) {
    for (int k = 0; k < kButtons; ++k)
        buttons_[size_t(k)] = std::make_unique<IKorvLEDButton>(plugIn, graphicsIn, k, active);
    buttons_[0]->selected = true;
}

IKorvLEDButton* IKorvLEDButtonBar::Button(int k) const {
    return k >= 0 && k < kButtons ? buttons_[size_t(k)].get() : nullptr;
}

void IKorvLEDButtonBar::Relayout() {
    for (int k = 0; k < kButtons; ++k) {
        IKorvLEDButton& b = *buttons_[size_t(k)];
        // With pitch 40 and gap 2, button 0 runs from left to left + 37 and button 1 starts at
        // left + 40.
        b.drawRect = {drawRect.left + k * pitch, drawRect.top, drawRect.left + (k + 1) * pitch - gap - 1,
                      drawRect.bottom};
        b.targetRect = b.drawRect;
        b.Relayout();
    }
}

bool IKorvLEDButtonBar::Paint(IGraphics* target) {
    for (auto& b : buttons_) b->Paint(target);
    return true;
}

void IKorvLEDButtonBar::MouseDown(int x, int y, IMouseMods* mods) {
    int hit = -1;
    for (int k = 0; k < kButtons; ++k)
        if (buttons_[size_t(k)]->HitTest(x, y)) hit = k;
    // A press that no button claims, such as one in a gap, ends here.
    if (hit < 0 || mods == nullptr) return;
    if (mods->left) {
        if (select_) select_(hit);
    } else if (mods->right) {
        // A copy, so the callback can change the rectangle without moving the button.
        IRECT rect = buttons_[size_t(hit)]->drawRect;
        if (menu_) menu_(&rect, hit);
    }
}

void LEDButtonBar_SetSoloMark(IKorvLEDButtonBar* bar, int instance) {
    if (bar == nullptr) return;
    for (int k = 0; k < IKorvLEDButtonBar::kButtons; ++k) {
        IKorvLEDButton* b = bar->Button(k);
        b->soloMark = k == instance;
        b->MarkDirty();
    }
    bar->MarkDirty();
}
