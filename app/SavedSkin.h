#pragma once
// The skin the settings file names, chosen when the editor is built.

class SkinTable;

// Lists the skins once and selects the saved one; a saved index that names no skin (negative, or
// at or past the count) selects the built-in skin and is saved as 0 at once. The skin count and
// the skins' names go to the model, which reads the names from the table from then on. Listed
// already: nothing happens.
void SelectSavedSkin(SkinTable& skins);
