/*
 * Hands out shared fonts by style and fonts folder, creating each one on first request.
 * FontCache_Get searches the table under its mutex, builds a missing font with the mutex released
 * from the file that FontFileForFace picks, then searches again before adding it. The table owns
 * the fonts and nothing here removes an entry, so callers get plain pointers that they must not
 * delete.
 */
#include "framework/FontCache.h"

#include "framework/MutexLock.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct FontEntry {
    int height = 0;
    int orientation = 0;
    int style = 0;
    int quality = 0;
    std::string face;
    std::string folder;                    // the fonts folder the face was looked for in
    std::unique_ptr<LICE_CachedFont> font; // owned by the cache
};

struct FontTable {
    std::mutex mutex;                                // guards entries
    std::vector<std::unique_ptr<FontEntry>> entries; // in the order they were made
};

FontTable& Table() {
    static FontTable table;
    return table;
}

bool Matches(const FontEntry& entry, const ITextStyle& style, const std::string& folder) {
    // Each field must be equal, with no nearest match: sizes 14 and 15 of one face are two fonts.
    return entry.height == style.size && entry.orientation == style.orientation &&
           entry.style == style.style && entry.quality == style.quality && entry.face == style.face &&
           entry.folder == folder;
}

LICE_CachedFont* Find(FontTable& table, const ITextStyle& style, const std::string& folder) {
    for (const auto& entry : table.entries)
        if (Matches(*entry, style, folder)) return entry->font.get();
    return nullptr;
}

} // namespace

std::string FontFileForFace(const std::string& face, const std::string& fontsFolder) {
    for (const GuiFontFace& gui : kGuiFontFaces) {
        if (face != gui.face) continue;
        std::string path = fontsFolder + gui.file;
        // The overload with an error code does not throw, so a folder that cannot be read ends at
        // the fallback file like a missing one.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
        break;
    }
    return kFallbackFontFile;
}

LICE_CachedFont* FontCache_Get(const ITextStyle& style, const std::string& fontsFolder) {
    FontTable& table = Table();
    {
        MutexLock lock(&table.mutex);
        if (LICE_CachedFont* font = Find(table, style, fontsFolder)) return font;
    }
    // Made outside the lock: reading a font file takes a while.
    auto entry = std::make_unique<FontEntry>();
    entry->font = LICE_CachedFont::Create(FontFileForFace(style.face, fontsFolder), style.size, style.style,
                                          style.quality);
    if (entry->font == nullptr) return nullptr;
    entry->height = style.size;
    entry->orientation = style.orientation;
    entry->style = style.style;
    entry->quality = style.quality;
    entry->face = style.face;
    entry->folder = fontsFolder;
    // Declared after entry and so destroyed before it: a font that lost the race is deleted with
    // the mutex already released.
    MutexLock lock(&table.mutex);
    // Another thread may have made the same font meanwhile: keep the first.
    if (LICE_CachedFont* font = Find(table, style, fontsFolder)) return font;
    table.entries.push_back(std::move(entry));
    return table.entries.back()->font.get();
}
