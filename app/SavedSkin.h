#pragma once
// The skin the settings file names, chosen when the editor is built.

class SkinTable;

// Lists the skins once and selects the saved one; a saved index that names no skin (negative, or
// at or past the count) selects the built-in skin and is saved as 0 at once. Listed already, the
// skin in force stays. Every call gives the model the skin count and the skins' names, which it
// reads from the table from then on.
void SelectSavedSkin(SkinTable& skins);
