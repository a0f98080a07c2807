#pragma once
// The skin the settings file names, chosen when the editor is built.

class SkinTable;

// Lists the skins once and selects the saved one; a saved index that names no skin (negative, or
// at or past the count) selects the built-in skin and is saved as 0 at once. The skin count goes
// to the model. Listed already: nothing happens.
void SelectSavedSkin(SkinTable& skins);
