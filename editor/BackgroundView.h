#pragma once
// The editor as far as it is built: the start of its construction (the page and mode masks,
// the skin list with the saved skin, mouse-over tracking) and the window background, which the
// layout pass lays over the whole window. The other controls are not built yet.

#include "app/EditorView.h"

class IKorvBGPanel;
class SkinTable;

// Lists the skins once and selects the saved one; a saved index that names no skin selects the
// built-in skin and is saved as 0 at once. The skin count goes to the model. Listed already:
// nothing happens.
void SelectSavedSkin(SkinTable& skins);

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
