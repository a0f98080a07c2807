#include "formats/FileAccess.h"

#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh folder per test, removed with what is in it.
class FileAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvel-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const auto& name : Entries()) unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }

    std::string Path(const char* name) const { return dir_ + "/" + name; }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.emplace_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir_;
    ResultText result;
    FileAccess file;
};

} // namespace

TEST_F(FileAccessTest, WritesThenReadsBackAWholeFile) {
    const std::string path = Path("bank.fxb");
    WriteFile(path, "old contents that are longer");
    file.FileOpenWrite(path.c_str(), result);
    EXPECT_EQ(file.FileWriteChecked("chunk", 5, result), 5);
    EXPECT_TRUE(file.FileClose(result));
    EXPECT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(Entries(), std::vector<std::string>{"bank.fxb"});

    EXPECT_EQ(file.FileOpenRead(path.c_str(), result), 5);
    char back[5];
    EXPECT_EQ(file.FileReadChecked(5, back, result), 5);
    EXPECT_TRUE(file.FileClose(result));
    EXPECT_EQ(std::string(back, 5), "chunk");
    EXPECT_TRUE(result.Empty());
}

TEST_F(FileAccessTest, ShortReadsNameTheMissingBytes) {
    const std::string path = Path("short.fxp");
    WriteFile(path, "12345");
    struct Case {
        int32_t count;
        const char* text;
    };
    for (const Case& c :
         {Case{8, "error: fread(), missing bytes 03"}, Case{125, "error: fread(), missing bytes 120"}}) {
        result.Clear();
        ASSERT_EQ(file.FileOpenRead(path.c_str(), result), 5);
        std::vector<char> dest(static_cast<size_t>(c.count));
        EXPECT_EQ(file.FileReadChecked(c.count, dest.data(), result), 0);
        EXPECT_STREQ(result.c_str(), c.text);
        EXPECT_TRUE(file.IsOpen());
    }
}

TEST_F(FileAccessTest, OpenFailsForMissingFilesAndFolders) {
    for (const std::string& path : {Path("missing.bap"), dir_}) {
        result.Clear();
        EXPECT_EQ(file.FileOpenRead(path.c_str(), result), 0);
        EXPECT_STREQ(result.c_str(), "error: fopen()");
        EXPECT_FALSE(file.IsOpen());
    }
    for (const std::string& path : {Path("no-folder/x.bap"), dir_}) {
        result.Clear();
        file.FileOpenWrite(path.c_str(), result);
        EXPECT_STREQ(result.c_str(), "error: fopen()");
    }
}

TEST_F(FileAccessTest, FailedSavesKeepTheOldFile) {
    const std::string path = Path("project.bap");
    const std::string old(100, 'o');
    WriteFile(path, old);
    chmod(path.c_str(), 0640);
    {
        // Buffered bytes that fail only when they reach the disk at close.
        FileSizeLimit limit(10);
        file.FileOpenWrite(path.c_str(), result);
        EXPECT_EQ(file.FileWriteChecked(std::string(64, 'n').data(), 64, result), 64);
        EXPECT_FALSE(file.FileClose(result));
        EXPECT_STREQ(result.c_str(), "error: fclose()");
    }
    EXPECT_EQ(ReadFile(path), old);
    {
        // A write too large for the stream buffer fails at once.
        FileSizeLimit limit(4096);
        result.Clear();
        file.FileOpenWrite(path.c_str(), result);
        const std::string big(1 << 20, 'n');
        EXPECT_EQ(file.FileWriteChecked(big.data(), static_cast<int32_t>(big.size()), result), 0);
        EXPECT_EQ(std::string(result.c_str()).rfind("error: fwrite: missing bytes ", 0), 0u)
            << result.c_str();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFile(path), old);
    // A save that is never closed does not take effect either.
    {
        FileAccess abandoned;
        abandoned.FileOpenWrite(path.c_str(), result);
        abandoned.FileWriteChecked("new", 3, result);
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"project.bap"});

    // A successful save keeps the permissions of the file it replaces.
    result.Clear();
    file.FileOpenWrite(path.c_str(), result);
    file.FileWriteChecked("new", 3, result);
    EXPECT_TRUE(file.FileClose(result));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFile(path), "new");
}
