#pragma once
// The row of three buttons that chooses the block of parameter boxes the block panel shows:
// "ARP / MAIN", "SETTINGS" or "HW-ONLY", one page bit each. The selector lights the chosen
// button's LED and hands the bit to its callback. It paints nothing and takes no clicks itself:
// its buttons, registered before it, do.

#include "controls/PageBits.h"
#include "framework/IControl.h"

#include <array>
#include <functional>

class IKorvBlockSelectorButton;

// A page bit of the block panel.
using BlockMask = int;
inline constexpr BlockMask kBlockArpMain = kPageArpMain;
inline constexpr BlockMask kBlockSettings = kPageSettings;
inline constexpr BlockMask kBlockHwOnly = kPageHwOnly;
inline constexpr int kBlockBits = kBlockArpMain | kBlockSettings | kBlockHwOnly;

// Shows the chosen block: the page bits in clearMask are replaced by mask.
using BlockChangeFunc = std::function<void(BlockMask mask, int clearMask, bool redraw)>;

class IKorvBlockSelector : public IControl {
  public:
    // Makes and registers the three buttons; none is selected until the first selection.
    IKorvBlockSelector(IPlugBase* plug, IGraphics* graphics, BlockChangeFunc change);

    bool Paint(IGraphics* graphics) override;
    void Relayout() override;

    BlockMask CurrentMask() const { return currentMask_; }
    // The button for 2, 4 and 8 (k = 0, 1, 2), or none.
    IKorvBlockSelectorButton* Button(int k) const;

    friend void BlockSelector_Select(IKorvBlockSelector* selector, BlockMask mask, bool redraw);

  private:
    BlockChangeFunc change_;                             // shows the chosen block
    std::array<IKorvBlockSelectorButton*, 3> buttons_{}; // for 2, 4 and 8; owned by the graphics
    BlockMask currentMask_ = kBlockArpMain;              // the mask last selected
    int gap_ = 0;                                        // pixels between two buttons
    int buttonWidth_ = 0;                                // width of the first two buttons
};

// Selects the buttons whose bits the mask has and shows that block; a mask without any of the
// three bits selects nothing and calls nothing, but becomes the current mask.
void BlockSelector_Select(IKorvBlockSelector* selector, BlockMask mask, bool redraw);
