#pragma once
// The platform-independent half of the editor's graphics: it owns the controls, binds
// parameter indices to the controls that show them, tracks what must be repainted, paints it
// into one back buffer and hands the changed area to the window. It also has the editor's own
// drawing primitives, text drawing with the font cache, and the resource folders.

#include "framework/ControlTypes.h"
#include "framework/IControl.h"
#include "framework/LICE_SysBitmap.h"

#include <memory>
#include <string>
#include <vector>

class IPlugBase;
class PlatformWindow;
struct PopupMenu;

// Parameters 0 to kBindableParamCount - 1 can be bound to controls.
inline constexpr int kBindableParamCount = 999;

class IGraphics {
  public:
    // The window may be absent (nothing is then shown); the graphics does not own it.
    IGraphics(IPlugBase* plug, int width, int height, PlatformWindow* window = nullptr);
    virtual ~IGraphics();
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    // Control list and bindings.
    // Takes the control over, enters its parameters and returns its control index.
    int RegisterControl(IControl* control);
    int NControls() const { return int(controls_.size()); }
    IControl* GetControl(int index) const;
    // The controls bound to a parameter, in registration order; none outside 0..998.
    const std::vector<IControl*>& ControlsForParam(int paramIdx) const;
    // The control under the point (the captured control while there is one), or -1.
    int FindControlAt(int x, int y);
    // Marks every other control (the background never) that overlaps the given one.
    void DirtyOverlappingControls(IControl* control, bool includeSelf);
    // A control registered here tells of each mark (others are passed over): the controls
    // marked are kept together, so that finding what to repaint looks at them alone.
    void ListMarked(IControl& control);
    // The union of the draw rectangles of the marked controls that a paint pass would draw now
    // (shown, masks met, rectangle not empty); false when there are none. A control marked while
    // hidden leaves the list until it shows: SetShown marks it again, and a change of the masks
    // lists again every marked control.
    bool MarkedArea(IRECT& area);
    void Graphics_SetPageMask(int mask) { pageMask = mask; }
    void Graphics_SetModeMask(int mask) { modeMask = mask; }
    void Graphics_EnableMouseOver() { mouseOverTracking = true; }
    // Whether the control's masks meet the graphics' masks.
    bool MasksMatch(const IControl& control) const;
    // Around a batch of changes: no paint pass draws while the counter is above 0.
    void BeginBatch() { ++batchCounter_; }
    void EndBatch();
    int BatchCounter() const { return batchCounter_; }

    // Size and buffers.
    virtual void SetSize(int width, int height);
    // A new back buffer of the pixel size, all 0, which the window shows from then on.
    void CreateBackBuffer();
    LICE_SysBitmap& BackBuffer() { return backBuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The paint pass over the update rectangle (right and bottom the last pixel).
    bool PaintDirtyControls(const IRECT& update);
    // For the control being painted: fills the parts of the rectangle that no control painted
    // after it in the running pass covers (IControl::CoversDrawRect), as KitFillRect would fill
    // them; outside a pass the whole rectangle.
    void FillRectOutsideCovers(const IRECT& rect, uint32_t color, float opacity, int mode);

    // Drawing primitives; rectangles' right and bottom are the last pixel drawn.
    void FillRoundedBox(IArgb color, const IRECT& rect, const IBlend* blend, int radius, bool antiAlias);
    void DrawAntialiasedRing(IArgb ring, IArgb background, float cx, float cy, float radius, float width);
    void FillAntialiasedCircle(IArgb fill, IArgb background, float cx, float cy, float radius);
    void FillBoxWithBorder(IArgb border, const IArgb* fill, IArgb corner, const IRECT& rect, int borderWidth,
                           float radius);
    void DrawPixelFrame(IArgb color, const IRECT& rect, int n);
    void FillBoxWithPixelFrame(IArgb frame, IArgb fill, const IRECT& rect, int n);
    bool DrawAntialiasedArc(IArgb arc, IArgb background, float cx, float cy, float radius, float width,
                            float startAngle, float endAngle);
    // One back-buffer pixel as A, R, G, B; four zeros outside the buffer.
    void ReadPixelRGBA(uint8_t out[4], int x, int y) const;

    // Text.
    // Draws the text into the rectangle, or with measure set only sets the rectangle to the
    // text's extent; false when no font can be made.
    bool DrawTextInRect(ITextStyle* style, const char* text, IRECT* rect, bool measure);
    virtual bool MeasureText(ITextStyle* style, const char* text, IRECT* rect);
    LICE_CachedFont* GetCachedFont(ITextStyle* style);

    // Resources.
    // The program folder plus "skins/" (type 0), "fonts/" (1) or the manual's file name (2).
    void AppendResourceFolder(int type, std::string& path);
    void InstallGuiFonts();
    void RemoveGuiFonts();
    void UnscaleRect(IRECT* rect) const;

    // Operations the window side overrides; these are the answers without a window.
    virtual void RequestRepaint(const IRECT* rect);
    virtual bool PrepareFolder(const std::string& path);
    virtual float GetWindowDpiScale();
    // The area (right and bottom the last pixel) holds new pixels for the window, which shows
    // the back buffer's own.
    virtual bool BlitBackBuffer(const IRECT* rect);
    virtual void ResizeWindowOnly(int width, int height);
    virtual bool HasWindow();
    virtual const char* DrawingApiName();
    // The folder of the program, ending with '/'.
    virtual void GetProgramPath(std::string& path);
    virtual bool AddFontFile(const std::string& path);
    virtual bool RemoveFontFile(const std::string& path);
    virtual bool IsFontInstalled(const std::string& face);
    // The names of the plain files matching a folder plus a name pattern ("*.ini"), into
    // `capacity` slots of 64 characters; how many were written.
    virtual int ListFilesMatching(const char* pattern, char (*names)[64], int capacity);
    virtual void CancelTextEntry();
    // New pixel size for the graphics and its window; nothing when the size is the same.
    virtual void ResizeGraphicsWindow(int width, int height);
    // Type and answer as in platform/PlatformDialogs.h; 0 without a window side.
    virtual int ShowMessageBox(const char* text, const char* caption, int type);
    // The menu of the tree holding the chosen entry (its chosen index set), or none.
    virtual PopupMenu* ShowPopupMenu(PopupMenu* menu, const IRECT* rect);
    // A text entry over the rectangle for the control, which gets TextEntered or
    // TextEntryCancelled when it closes.
    virtual void OpenTextEntry(IControl* control, const ITextStyle* style, const IRECT* rect,
                               const char* text);
    // Folders, ending with '/'.
    virtual void GetHostPath(std::string& path);
    virtual void GetDesktopPath(std::string& path);
    virtual void GetAppDataPath(std::string& path, bool common);
    virtual void GetUserAppDataPath(std::string& path);
    // Mode 1 save, else open; the path becomes the chosen file, or empty when cancelled.
    virtual void PromptForFilePath(std::string& path, int mode, std::string& folder, const char* extensions);
    virtual bool OpenWebLink(const char* link, const char* caption, const char* question,
                             const char* errorText);

    bool drawingEnabled = false; // set while the editor is open; no pass draws without it
    IPlugBase* plug;             // the main object
    int designWidth = 0;         // pixel size divided by the scale factor
    int designHeight = 0;
    float scaleFactor = 1.0f; // stays 1; the editor's own scale lives in its controls' rectangles
    int pageMask = 0;         // what a control's page mask must meet
    int modeMask = 0;         // what a control's mode mask must meet
    int letterboxX = 0;       // offsets of the design area in the window
    int letterboxY = 0;
    int framesPerSecond = 60;  // the window timer runs every 1000 / this ms
    int capturedControl = -1;  // control that has the mouse during a press, -1 none
    int mouseOverControl = -1; // control last under the pointer, -1 none
    int lastMouseX = -1;
    int lastMouseY = -1;
    int pressedParam = -1; // parameter of the pressed control, -1 none
    int pressX = 0;
    int pressY = 0;
    bool mouseOverTracking = false; // report MouseEnter and MouseLeave

  protected:
    PlatformWindow* window_; // where the back buffer is shown, or none

  private:
    // Sets one pixel directly (the anti-aliased primitives), clipped to the buffer.
    void WriteDirect(int x, int y, uint32_t pixel);
    // Whether an earlier control of the running pass left the cover's rectangle to it.
    bool ReliedOn(int index) const;

    std::vector<IControl*> marked_; // registered controls marked since they were seen drawn or hidden;
                                    // declared first, so that it outlives the controls
    int listedPageMask_ = 0;        // the masks marked_ was last sorted with
    int listedModeMask_ = 0;
    std::vector<std::unique_ptr<IControl>> controls_;   // control index = position; 0 the background
    std::vector<std::vector<IControl*>> paramControls_; // controls bound to each parameter 0..998
    // A control of the running pass that covers its draw rectangle.
    struct Cover {
        int index;   // its control index
        bool relied; // an earlier control left its rectangle to it
    };
    std::vector<IControl*> taken_; // controls taken into the running paint pass
    std::vector<Cover> covers_;    // the taken controls that cover, last first
    int painting_ = -1;            // index of the control being painted, -1 none
    LICE_SysBitmap backBuffer_;    // the window's pixels, painted by the pass
    int width_ = 0;                // pixel size of the window and the back buffer
    int height_ = 0;
    int batchCounter_ = 0; // above 0 while a batch of changes runs
};
