#pragma once
// A name field: the name of the current program, chain, meta-chain or instance, underlined,
// with a text entry over it for renaming and a menu on a right press.

#include "framework/IControl.h"

#include <functional>

// What a name field names; 0 until the editor builder sets it.
enum KorvEditType_t : int {
    kEditNone = 0,
    kEditProgram = 1,
    kEditChain = 2,
    kEditMetaChain = 3,
    kEditInstance = 4,
};

// The field's new name, committed from the text entry.
using NameCommitFunc = std::function<void(int type, const char* text)>;
// Whether the name may be edited now.
using NameMayEditFunc = std::function<bool(int type)>;
// A right press on the field.
using NameMenuFunc = std::function<void(int type, IRECT* rect)>;

class IKorvEdit : public IControl {
  public:
    // panelId is the colour slot of the panel behind the field (0: no fill).
    IKorvEdit(IPlugBase* plug, IGraphics* graphics, int pageMask, int panelId, NameCommitFunc commit = {},
              NameMayEditFunc mayEdit = {}, NameMenuFunc menu = {});

    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void TextEntered(const char* text) override;
    void TextEntryCancelled() override;

    const char* Text() const { return text_; }
    bool Editing() const { return editing_; }
    // Most characters a name of the field's type holds: 15 for an instance, else 47.
    int NameLimit() const;

    int editType = kEditNone; // KorvEditType_t

    friend void Edit_SetText(IKorvEdit* field, const char* text);

  private:
    // The rectangle of the field's text: from the ink top of a text sitting on the bottom edge.
    IRECT TextRect() const;
    // Copies at most the type's number of characters of text, which need not be terminated.
    bool Store(const char* text);

    NameCommitFunc commit_;   // the name committed from the text entry
    NameMayEditFunc mayEdit_; // asked before the text entry opens
    NameMenuFunc menu_;       // the field's menu
    bool editing_ = false;    // the text entry is open over the field, which then paints nothing
    char text_[104] = {};     // the name shown
};

// Gives the field a new name (cut to its type's limit); an equal one changes nothing.
void Edit_SetText(IKorvEdit* field, const char* text);
