#pragma once

// The committed seed files of one fuzz target, kept in step with the bytes a test makes.
// With KORVEL_WRITE_SEED_CORPUS set, each file is written afresh before it is checked.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SeedFiles {
  public:
    // The files of fuzz/corpus/<target>/.
    explicit SeedFiles(const std::string& target) : dir_(CorpusRoot() / target) {
        if (write_) std::filesystem::create_directories(dir_);
    }

    // The file `name` must hold exactly `bytes`; a missing file is a fatal failure, so call it
    // inside ASSERT_NO_FATAL_FAILURE where a test should stop there.
    void Check(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = dir_ / name;
        if (write_)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes);
    }

  private:
    static std::filesystem::path CorpusRoot() {
        return std::filesystem::path(KORVEL_SOURCE_DIR) / "fuzz" / "corpus";
    }

    bool write_ = std::getenv("KORVEL_WRITE_SEED_CORPUS") != nullptr; // write the files afresh
    std::filesystem::path dir_;                                       // the target's corpus folder
};
