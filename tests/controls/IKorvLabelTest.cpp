#include "controls/IKorvLabel.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include "model/ParamNames.h"
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr int kPanel = kGuiMainPanelColor; // the main panel's colour slot, #081131 in the built-in skin
constexpr int kParamLabel = kParamCurrentProgram; // a parameter the label stands for
constexpr int kSetNoParam = -1;                   // a label bound to nothing

struct SetCall {
    int param, instance, value;
    bool operator==(const SetCall&) const = default;
};

class LabelTest : public PixelScanTest {
  protected:
    // A label of the given style on the main panel, placed at {100, 100, 299, 119} design pixels.
    IKorvLabel* MakeLabel(int style, int align, const char* text, int param = kSetNoParam) {
        auto* label = Add(new IKorvLabel(
            nullptr, graphics.get(), param, style, 1, 255, align, 0, kPanel,
            [this](int p, int i, int v) {
                sets.push_back({p, i, v});
            },
            [this](int, int, bool*, int* range) {
                if (range) *range = paramRange;
                return paramValue;
            },
            [this](IRECT* rect, int p) {
                rightClicks.push_back({*rect, p});
            }));
        Place(label, LabelRect());
        Label_SetText(label, text);
        return label;
    }
    IRECT LabelRect() const { return {S(100), S(100), S(299), S(119)}; }

    std::vector<SetCall> sets;
    std::vector<std::pair<IRECT, int>> rightClicks;
    int paramValue = 40;  // what the label's getter answers
    int paramRange = 128; // the range it reports
};

TEST_F(LabelTest, EachStyleDrawsItsColourInsideTheTextBoxAtScales1And2) {
    struct Case {
        int style;
        bool highlighted;
        uint32_t ink; // the built-in skin's colour of that style
        int size;     // design text size of the style
    };
    const Case cases[] = {
        {kLabelMedium, false, 0xFFB5C3E0u, 14},     {kLabelMedium, true, 0xFFE8EDF2u, 14},
        {kLabelInfo, false, 0xFFAAB9D9u, 13},       {kLabelInfo, true, 0xFFAAB9D9u, 13},
        {kLabelSemiBold, false, 0xFFB5C3E0u, 12},   {kLabelTiny, true, 0xFFE8EDF2u, 11},
        {kLabelUnderlined, false, 0xFFB5C3E0u, 14}, {kLabelTitle, false, 0xFFA0B1D9u, 14},
        {kLabelTitle, true, 0xFFF3F6F9u, 14},
    };
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << " style " << c.style << " lit " << c.highlighted);
            Clear(kClear);
            IKorvLabel* label = MakeLabel(c.style, kLabelCentre, "Gate 88");
            label->Control_SetHighlight(c.highlighted);
            PaintDirty();
            const IRECT r = LabelRect();
            const int textRows = r.top + S(c.size) - 1; // the text is drawn from the rectangle's top
            EXPECT_GT(CountNear({r.left, r.top, r.right, textRows}, c.ink, 24), 0);
            const IRECT ink =
                InkBounds({r.left - 5, r.top - 5, r.right + 5, r.bottom - 1}, {kClear, Slot(kPanel)});
            EXPECT_GE(ink.left, r.left);
            EXPECT_LE(ink.right, r.right);
            EXPECT_GE(ink.top, r.top);
            EXPECT_LE(ink.bottom, textRows);
            // Centred: the ink's middle lies near the rectangle's middle.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right + 1) / 2.0, 2.0 * scale);
            // A centred label on a panel fills its whole rectangle.
            EXPECT_EQ(Pixel(r.left, r.bottom - 1), Slot(kPanel));
            EXPECT_EQ(Pixel(r.right, r.top), Slot(kPanel));
            EXPECT_EQ(Pixel(r.left - 1, r.top), kClear);
            const uint32_t bottomRow = c.style == kLabelUnderlined ? 0xFF7D92B0u : Slot(kPanel);
            EXPECT_TRUE(AllColour({r.left, r.bottom, r.right, r.bottom}, bottomRow));
            label->SetShown(false, false);
        }
        Clear(kClear);
        for (int style = 0; style < 6; ++style) {
            auto* label =
                Add(new IKorvLabel(nullptr, graphics.get(), -1, style, 1, 255, kLabelLeft, 0, kPanel));
            Place(label, {S(20), S(20 + 24 * style), S(260), S(39 + 24 * style)});
            Label_SetText(label, ("style " + std::to_string(style) + ": Program sequence 01 / 08").c_str());
        }
        PaintDirty();
        SaveRender(scale == 1.0f ? "labels-1" : "labels-2");
    }
}

TEST_F(LabelTest, LeftAlignedMediumLabelFillsOnlyUnderItsText) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        IKorvLabel* label = MakeLabel(kLabelMedium, kLabelLeft, "sync");
        PaintDirty();
        const IRECT r = LabelRect();
        const int w = label->MeasuredWidth();
        ASSERT_GT(w, 2);
        EXPECT_EQ(Pixel(r.left, r.bottom), Slot(kPanel));
        EXPECT_EQ(Pixel(r.left + w, r.top), Slot(kPanel));
        EXPECT_EQ(Pixel(r.left + w + 1, r.top), kClear);
        EXPECT_EQ(Pixel(r.right, r.bottom), kClear);
        const IRECT ink = InkBounds(r, {kClear, Slot(kPanel)});
        EXPECT_GE(ink.left, r.left);
        EXPECT_LE(ink.right, r.left + w);
        // The same label with another style fills the whole rectangle.
        IKorvLabel* underlined = MakeLabel(kLabelSemiBold, kLabelLeft, "sync");
        PaintDirty();
        EXPECT_EQ(Pixel(r.right, r.top), Slot(kPanel));
        underlined->SetShown(false, false);
        label->SetShown(false, false);
    }
}

// A shorter text must not leave the tail of the longer one drawn before it.
TEST_F(LabelTest, AShorterTextErasesTheOldTail) {
    for (int align : {kLabelLeft, kLabelCentre}) {
        SCOPED_TRACE(align);
        Clear(kClear);
        IKorvLabel* label = MakeLabel(kLabelMedium, align, "prog. seq. for chain 12 / variation 3");
        PaintDirty();
        const IRECT r = LabelRect();
        const IRECT longInk = InkBounds(r, {kClear, Slot(kPanel)});
        Label_SetText(label, "seq");
        PaintDirty();
        const IRECT shortInk = InkBounds(r, {kClear, Slot(kPanel)});
        EXPECT_LT(shortInk.right - shortInk.left, (longInk.right - longInk.left) / 4);
        // Where the old text ended there is only the panel colour now.
        EXPECT_TRUE(AllColour({shortInk.right + 1, r.top, longInk.right, r.bottom}, Slot(kPanel)));
        // An empty text erases what was there.
        Label_SetText(label, "");
        PaintDirty();
        EXPECT_EQ(InkBounds(r, {kClear, Slot(kPanel)}).left, -1);
        label->SetShown(false, false);
    }
}

TEST_F(LabelTest, AnEqualTextLeavesTheLabelClean) {
    IKorvLabel* label = MakeLabel(kLabelMedium, kLabelLeft, "001.1");
    PaintDirty();
    ASSERT_FALSE(label->NeedsRedraw());
    Label_SetText(label, "001.1");
    EXPECT_FALSE(label->NeedsRedraw());
    Label_SetText(label, "001.2");
    EXPECT_TRUE(label->NeedsRedraw());
    // A text that is not terminated within 255 characters is cut there.
    const std::string huge(400, 'x');
    Label_SetText(label, huge.c_str());
    EXPECT_EQ(std::string(label->Text()), huge.substr(0, 255));
}

TEST_F(LabelTest, AGreyedLabelMovesHalfwayToThePanelColour) {
    InstallSkin({.colour =
                     [this](int slot) {
                         if (slot == kBoxLabelFontColorNrm) return IArgb{255, 200, 100, 50};
                         if (slot == kPanel) return IArgb{255, 0, 0, 0};
                         return skins.GetColour(slot);
                     },
                 .flag = {},
                 .radius = {}});
    Clear(0xFF0000FFu);
    IKorvLabel* label = MakeLabel(kLabelMedium, kLabelCentre, "MMMM");
    label->SetGreyed(true);
    PaintDirty();
    const IRECT r = LabelRect();
    EXPECT_GT(Count(r, 0xFF643219u), 0); // {255, 100, 50, 25}
    EXPECT_EQ(Count(r, 0xFFC86432u), 0); // never the full colour
}

TEST_F(LabelTest, PressDragAndWheelReachTheCallbacksAtScales1And2) {
    struct Case {
        float scale;
        int up;    // pixels dragged upward from the press
        int delta; // the value change the drag gives for 128 values
    };
    // sqrt(128) × (20 / s × up × 0.07) / 100, plus 0.5, truncated: 11.31 × 0.98 → 11 and
    // 11.31 × 0.49 → 6 for 70 px; 10 px down at s 1: -1.58 + 0.5 → -1.
    const Case cases[] = {{1.0f, 70, 11}, {2.0f, 70, 6}, {1.0f, -10, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.up);
        SetScale(c.scale);
        const IRECT r = LabelRect();
        IKorvLabel* label = MakeLabel(kLabelMedium, kLabelCentre, "05 / 128", kParamLabel);
        Label_SetClickValue(label, 4);
        Press(r.left + 5, r.top + 5);
        ASSERT_EQ(sets, (std::vector<SetCall>{{kParamLabel, -1, 4}}));
        // The drag moves on from the clicked value; a move back to the start row sets it again
        // only because the value had changed in between.
        DragTo(r.left + 5, r.top + 5 - c.up);
        DragTo(r.left + 6, r.top + 5 - c.up);
        DragTo(r.left + 5, r.top + 5);
        Release(r.left + 5, r.top + 5);
        EXPECT_EQ(sets, (std::vector<SetCall>{
                            {kParamLabel, -1, 4}, {kParamLabel, -1, 4 + c.delta}, {kParamLabel, -1, 4}}));
        sets.clear();
        Wheel(r.left + 5, r.top + 5, 1);
        Wheel(r.left + 5, r.top + 5, -1);
        EXPECT_EQ(sets, (std::vector<SetCall>{{kParamLabel, -1, 41}, {kParamLabel, -1, 39}}));
        sets.clear();
        // A double click is a second press.
        DoubleClick(r.left + 5, r.top + 5);
        Release(r.left + 5, r.top + 5);
        EXPECT_EQ(sets, (std::vector<SetCall>{{kParamLabel, -1, 4}}));
        rightClicks.clear();
        RightPress(r.left + 5, r.top + 5);
        RightRelease(r.left + 5, r.top + 5);
        ASSERT_EQ(rightClicks.size(), 1u);
        EXPECT_EQ(rightClicks[0].first, r);
        EXPECT_EQ(rightClicks[0].second, kParamLabel);
        label->SetShown(false, false);
        sets.clear();
    }
}

TEST_F(LabelTest, ALabelBoundToNoParameterIgnoresTheMouse) {
    for (int param : {0, -1}) {
        IKorvLabel* label = MakeLabel(kLabelMedium, kLabelCentre, "Steps:", param);
        const IRECT r = LabelRect();
        Press(r.left + 5, r.top + 5);
        DragTo(r.left + 5, r.top - 40);
        Release(r.left + 5, r.top - 40);
        Wheel(r.left + 5, r.top + 5, 1);
        RightPress(r.left + 5, r.top + 5);
        RightRelease(r.left + 5, r.top + 5);
        label->SetShown(false, false);
    }
    EXPECT_TRUE(sets.empty());
    EXPECT_TRUE(rightClicks.empty());
}

} // namespace
