#pragma once
// A rounded panel that carries a section of the editor; the header panel also draws the logo.

#include "framework/IControl.h"

// Panel kinds.
enum PanelKind : int { kPanelPlain = 0, kPanelLogo = 1 };

class IKorvPanel : public IControl {
  public:
    // panelId is the panel's colour slot; the controls made on the panel take it as theirs.
    IKorvPanel(IPlugBase* plug, IGraphics* graphics, int kind, int panelId);

    bool Paint(IGraphics* graphics) override;
    // The fill sets every pixel before the border and the logo are drawn over it.
    bool CoversDrawRect() const override { return true; }

    friend int Panel_GetId(const IKorvPanel* panel);

  private:
    // The title, its side rules, the subtitle and the version.
    void PaintLogo(IGraphics* graphics);

    IArgb colour_{}; // the panel's fill colour at the last paint
    int kind_;       // PanelKind
};

// The panel's colour slot.
int Panel_GetId(const IKorvPanel* panel);
