#pragma once
// The construction of the whole editor: every control, made once at the first editor open.

#include <memory>
#include <vector>

class EditorCallbacks;
class EditorHost;
class IControl;
class IGraphics;
struct EditorControls;

// Sets the graphics' page and mode masks, lists the skins and selects the saved one, turns
// mouse-over tracking on, then makes every control with the default 1 x 1 rectangle, stores it
// in its table entry and attaches it to the graphics in the order of construction. The rows of
// value boxes and the step lanes attach only the controls they make; `unattached` takes them
// over. The current instance's operation mode is what it was before.
void BuildEditorControls(EditorHost& host, IGraphics& graphics, const EditorCallbacks& callbacks,
                         EditorControls& controls, std::vector<std::unique_ptr<IControl>>& unattached);
