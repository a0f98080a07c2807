#pragma once

// The colour skins: the current skin's colour slots, style flags and outline radii, and the
// list of skins. Skin 0 is built in; skins 1 and up are the sections of the "*.ini" files in
// the skins folder beside the program, numbered in file-name order and then section order.

#include "controls/SkinColours.h"
#include "framework/ControlTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SkinTable {
  public:
    static constexpr int kColourSlots = 128;
    static constexpr int kFlagSlots = 32;
    static constexpr int kRadiusSlots = 32;
    static constexpr int kMaxSkins = 128; // the built-in skin included
    static constexpr int kMaxSkinFiles = 16;
    static constexpr std::size_t kMaxNameLength = 63; // skin names and skin file names
    static constexpr float kMaxRadius = 64.0f;        // radii read from a file are clamped to 0..this

    // Style flag and outline radius slots, as the controls name them.
    using enum SkinFlagSlot;
    using enum SkinRadiusSlot;

    static constexpr std::string_view kBuiltInName = "Selvane: DarkVova (default)";
    // A slot whose four bytes are all 0 is unset: nothing is drawn in it.
    static constexpr IArgb kUnset{0, 0, 0, 0};

    // Holds the built-in skin; no folder is known and nothing is listed yet.
    SkinTable();

    // The program's folder (ending in "/"); the skins are looked for in its "skins/" folder.
    void SetProgramFolder(std::string_view programFolder);
    // Lists the skin files and the skins in them; runs once, later calls do nothing.
    void ListSkins();
    bool IsListed() const { return listed_; }
    int GetSkinCount() const { return static_cast<int>(skins_.size()); }
    // -1 until a folder has been listed.
    int GetSkinFileCount() const { return skinFileCount_; }
    // The name of a skin; empty for an index that is not a skin.
    std::string_view GetSkinName(int index) const;

    // 0 loads the built-in skin, any other skin is loaded from its file; an index that is not a
    // skin loads the built-in one.
    void SelectSkin(int index);
    void LoadDefaultSkin();
    // Loads skin index (1 or more) from its file; an index that is not a listed skin is refused.
    void LoadSkin(int index);
    // Stores a colour in the slot of a colour key; any other key stores nothing.
    void SetSkinColour(std::string_view key, IArgb colour);

    int GetCurrentSkin() const { return currentSkin_; }
    // Colour slot n; an unset slot is all zero. Slots outside the table read as unset.
    IArgb GetColour(int slot) const;
    int16_t GetFlag(int slot) const;
    float GetRadius(int slot) const;

    // Number of open editors using the skin's fonts.
    int guiOpenCount = 0;

  private:
    struct SkinEntry {
        std::string name;      // shown in the skin box, at most kMaxNameLength bytes
        int fileIndex = -1;    // index into skinFiles_; -1 for the built-in skin
        long filePosition = 0; // position just after the section's header line
    };

    void ResetForFile();
    void ListSkinsInFile(int fileIndex);
    void ReadKeyLine(std::string_view key, std::string_view value);
    void ApplyFallbacks();

    std::array<IArgb, kColourSlots> colours_{}; // current skin's colours; all-zero is unset
    std::array<int16_t, kFlagSlots> flags_{};   // current skin's style flags
    std::array<float, kRadiusSlots> radii_{};   // current skin's outline radii
    int currentSkin_ = 0;                       // the skin the slots hold
    int skinFileCount_ = -1;                    // skin files listed; -1 before listing
    bool listed_ = false;                       // ListSkins has run
    std::string skinsFolder_;                   // program folder + "skins/"; empty when unknown
    std::vector<SkinEntry> skins_;              // entry 0 is the built-in skin
    std::vector<std::string> skinFiles_;        // file names inside skinsFolder_, sorted
};
