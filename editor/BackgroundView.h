#pragma once
// The editor as far as it is built: the start of its construction (the page and mode masks,
// the skin list with the saved skin, mouse-over tracking) and the window background, which the
// layout pass lays over the whole window. The other controls are not built yet.

#include "editor/EditorView.h"

class IKorvBGPanel;

class BackgroundView : public EditorView {
  public:
    using EditorView::EditorView;
    ~BackgroundView() override;

    void BuildControls(IGraphics& graphics) override;
    void LayoutPass() override;
    void DirtyPanels() override;

    // The window background, once built; owned by the graphics.
    IKorvBGPanel* Background() const { return background_; }

  private:
    IKorvBGPanel* background_ = nullptr; // the window background, nullptr before BuildControls
};
