#pragma once
// The storage mark: a small square at the right end of a caption line that tells where its
// parameter is stored (P program, B bank, C chain, G GUI setting), the letter cut out of the
// coloured square. Skins that hide the marks show it only while it is highlighted.

#include "framework/IControl.h"

#include <cstdint>

class IKorvDragBoxMark : public IControl {
  public:
    // Panel kGuiLeftPanelColor (the left panel) when the given one is 0 or less.
    IKorvDragBoxMark(IPlugBase* plug, IGraphics* graphics, int pageMask, int modeMask, int panel);

    // Draws nothing for storage classes other than 1, 2, 3, 4 and 6.
    bool Paint(IGraphics* graphics) override;

    uint8_t storageClass = 0; // ParamStorage_t of the parameter whose box carries the mark
    uint8_t dimmed = 0;       // 1 while the parameter does not apply: drawn halfway to the panel
};
