#pragma once
// The folder under the build tree where the tests write their renders, made when first asked for.

#include <filesystem>
#include <string>

inline std::string RenderPath(const std::string& folder, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(KORVEL_RENDERS_DIR) / folder;
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}
