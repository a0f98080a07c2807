// Reads any bytes as a skin file, lists it and loads every skin in it, then checks the names
// and the radii against the table's limits.

#include "app/SkinTable.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A program folder of this process with a skins folder; removed at exit.
const std::string& Folder() {
    static const TempFolder folder("korvel-fuzz-skins-", "skins");
    return folder.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(Folder() + "skins/fuzz.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    SkinTable table;
    table.SetProgramFolder(Folder());
    table.ListSkins();
    if (table.GetSkinCount() < 1 || table.GetSkinCount() > SkinTable::kMaxSkins) std::abort();
    for (int skin = 1; skin < table.GetSkinCount(); ++skin) {
        const std::string_view name = table.GetSkinName(skin);
        if (name.size() > SkinTable::kMaxNameLength) std::abort();
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
        table.SelectSkin(skin);
        if (table.GetCurrentSkin() != skin) std::abort();
        for (int r = 0; r < SkinTable::kRadiusSlots; ++r)
            if (!(table.GetRadius(r) >= 0.0f && table.GetRadius(r) <= SkinTable::kMaxRadius)) std::abort();
    }
    return 0;
}
