/*
 * Paints one background panel across the window at scales 1 and 2, then checks that two opposite
 * corner pixels hold the panel's colour instead of the one the buffer was cleared to.
 */
#include "controls/IKorvBGPanel.h"
#include "tests/controls/ControlFixture.h"

TEST_F(ControlTest, TheWindowBackgroundCoversTheWholeWindowAtEachScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        auto* bg = Add(new IKorvBGPanel(nullptr, graphics.get()));
        Place(bg, {0, 0, Gui().windowWidth - 1, Gui().windowHeight - 1});
        Clear(0xFF123456u);
        PaintAll();
        EXPECT_EQ(Pixel(0, 0), 0xFF010101u);
        EXPECT_EQ(Pixel(Gui().windowWidth - 1, Gui().windowHeight - 1), 0xFF010101u);
        SaveRender(scale == 1.0f ? "background-1" : "background-2");
    }
}
