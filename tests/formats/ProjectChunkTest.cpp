/*
 * Checks how project state is written to and read from a nested chunk: an outer "prj1" around
 * settings, instance names, meta-chains, their names and automation. The tests fill global model
 * tables and write them through the shared TransferBuffer, or build a chunk by hand and read it,
 * then compare tables, bytes and result text. As the model is global, the fixture gives each test
 * a fresh one. Reading needs a settings part, while the parts after it may be absent.
 */
#include "formats/ProjectChunk.h"
#include "formats/ByteOrder.h"
#include "model/AutomationState.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "tests/formats/ChunkFixture.h"
#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Returns a copy, because TransferBuffer is used again by the next write or Read. Reset comes
// first so that the size covers this chunk alone.
Bytes Written() {
    TransferBuffer.Reset();
    Project_GetHeaderChunks(TransferBuffer);
    return Bytes(TransferBuffer.data, TransferBuffer.data + TransferBuffer.size);
}

// A recognisable project state: settings, names, meta-chains and one automation item.
void FillProject() {
    SystemSettings& system = SystemSettingsBlock();
    system.element[0] = IntAsWord(3);        // Instance
    system.element[4] = FloatAsWord(121.5f); // Tempo
    system.element[20] = IntAsWord(-20);     // clock shift
    std::strcpy(InstanceNameTable().names[6], "Bass");
    MetaChainTable& meta = MetaChains();
    meta.count = 5;
    meta.current = 2;
    meta.entries[2][4] = -7;
    std::strcpy(MetaChainNameTable().names[15], "Outro");
    AutomationItem item;
    item.used = 1;
    item.inNumber = 12;
    item.outType = kAutoOutCC;
    SetItemCaption(item, "Cutoff");
    Automation_AddLearnedItem(item);
}

// A "prj1" chunk of the given parts.
Bytes Project(const std::vector<FixturePart>& parts) {
    return Container("prj1", Flatten(parts));
}

// Builds the 92-byte settings body of 4-byte words, where element i starts at byte 4 * i: tempo is
// element 4 at byte 16, and byte 8 is element 2. The rest stays zero.
Bytes Settings(float tempo, int instance) {
    Bytes body(92, 0);
    StoreInt32LE(body.data(), instance);
    uint32_t word = FloatAsWord(tempo);
    std::memcpy(body.data() + 16, &word, 4);
    StoreInt32LE(body.data() + 8, 64); // MaxPrograms
    return body;
}

void Read(const Bytes& chunk, ResultText& result) {
    Place(TransferBuffer, chunk);
    Project_SetHeaderChunks(TransferBuffer, result);
}

class ProjectChunkTest : public ::testing::Test {
  protected:
    void SetUp() override { StartFreshModel(); }
    ResultText result;
};

} // namespace

TEST_F(ProjectChunkTest, CommonPartHasTheDocumentedLayout) {
    const Bytes plain = Written();
    // Stops here on a wrong size, as the checks below index straight into the bytes. The outer
    // header takes 8 and the four parts, each with its own 8-byte header, take 100 + 136 + 139 +
    // 776, which makes 1159.
    ASSERT_EQ(plain.size(), 1159u);
    struct Head {
        size_t at;
        const char* tag;
        uint32_t length;
    };
    for (const Head& h : {Head{0, "prj1", 1151}, Head{8, "gsys", 92}, Head{108, "insn", 128},
                          Head{244, "mcha", 131}, Head{383, "mchn", 768}}) {
        EXPECT_EQ(std::memcmp(&plain[h.at], h.tag, 4), 0) << h.tag;
        EXPECT_EQ(LoadUInt32LE(&plain[h.at + 4]), h.length) << h.tag;
    }
    FillProject();
    const Bytes full = Written();
    EXPECT_EQ(LoadUInt32LE(&full[16]), 3u);
    EXPECT_EQ(LoadUInt32LE(&full[16 + 16]), FloatAsWord(121.5f));
    EXPECT_EQ(std::string(&full[116 + 6 * 16], &full[116 + 6 * 16] + 4), "Bass");
    // Each meta-chain takes 8 signed bytes, so entry 4 of chain 2 lies at 252 + 16 + 4. The count
    // follows the 16 chains, at offset 128.
    EXPECT_EQ(static_cast<int8_t>(full[252 + 2 * 8 + 4]), -7);
    EXPECT_EQ(full[252 + 128], 5);
    EXPECT_EQ(std::memcmp(&full[1159], "autm", 4), 0);
    EXPECT_EQ(LoadUInt32LE(&full[4]), full.size() - 8);
    EXPECT_EQ(full.size(), 1159u + 44 + 54 + 10);
}

TEST_F(ProjectChunkTest, ReadingBackGivesTheSameChunk) {
    FillProject();
    const Bytes chunk = Written();
    StartFreshModel();
    Read(chunk, result);
    EXPECT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(Written(), chunk);
    EXPECT_STREQ(InstanceNameTable().names[6], "Bass");
    EXPECT_EQ(Automation_RowCount(), 1);
}

// A tempo that is not above zero, NaN included, drops the settings as a whole and without a
// message, yet the name parts behind them are still read.
TEST_F(ProjectChunkTest, SettingsWithoutATempoAreNotTaken) {
    const SystemSettings before = SystemSettingsBlock();
    for (const float tempo : {0.0f, -0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Read(Project({{"gsys", 92, Settings(tempo, 5)},
                      {"insn", 128, TextBytes("Lead", 128)},
                      {"mchn", 768, TextBytes("Intro", 768)}}),
             result);
        EXPECT_TRUE(result.Empty());
        EXPECT_EQ(std::memcmp(&SystemSettingsBlock(), &before, sizeof before), 0) << tempo;
        EXPECT_STREQ(InstanceNameTable().names[0], "Lead");
        EXPECT_STREQ(MetaChainNameTable().names[0], "Intro");
    }
    Read(Project({{"gsys", 92, Settings(95.0f, 5)}}), result);
    EXPECT_EQ(GetSettingFloat(kParamTempo), 95.0f);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[0]), 5);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[2]), 64);
}

TEST_F(ProjectChunkTest, AMissingOrMalformedSettingsChunkChangesNothing) {
    FillProject();
    const Bytes before = Written();
    // Four ways to lack usable settings: another part stands in their place, the part is empty,
    // its stated length runs far past the 92 bytes present, or there is no chunk. Comparing the
    // written bytes shows that "Lead" in the first case was not taken either.
    for (const Bytes& chunk : {Project({{"insn", 128, TextBytes("Lead", 128)}}), Project({{"gsys", 0, {}}}),
                               Project({{"gsys", 92160, Settings(95.0f, 1)}}), Bytes{}}) {
        result.Clear();
        Read(chunk, result);
        EXPECT_STREQ(result.c_str(), "error: gsys chunk expected");
        EXPECT_EQ(Written(), before);
    }
}

TEST_F(ProjectChunkTest, LoadedIndexesAndNamesAreKeptUsable) {
    std::strcpy(InstanceNameTable().names[5], "Old name");
    Bytes meta(131, 0);
    meta[128] = 0;  // no meta-chains: the count is at least 1
    meta[129] = 40; // current meta-chain beyond the table
    // Instance 9 ends as 7, the last of 8 name slots. The 20 letters fill the 16 bytes of slot 0,
    // whose last byte becomes the terminator, and leave 4 for slot 1.
    Read(Project({{"gsys", 92, Settings(120.0f, 9)},
                  {"insn", 20, Bytes(20, 'A')},
                  {"mcha", 131, meta},
                  {"mchn", 768, Bytes(768, 'B')}}),
         result);
    EXPECT_TRUE(result.Empty());
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[0]), 7);
    EXPECT_EQ(std::string(InstanceNameTable().names[0]), std::string(15, 'A'));
    EXPECT_STREQ(InstanceNameTable().names[1], "AAAA");
    EXPECT_STREQ(InstanceNameTable().names[5], ""); // no tail of the old names is left
    EXPECT_EQ(std::string(MetaChainNameTable().names[15]), std::string(47, 'B'));
    EXPECT_EQ(MetaChains().count, 1);
    EXPECT_EQ(MetaChains().current, 0);
}

// Absent names and meta-chains keep what the model held, but automation is replaced as a whole, so
// a chunk without it leaves no rows.
TEST_F(ProjectChunkTest, MissingOptionalPartsLeaveTheirRecordsAndClearTheAutomation) {
    FillProject();
    Read(Project({{"gsys", 92, Settings(100.0f, 0)}, {"mchn", 768, TextBytes("Only names", 768)}}), result);
    EXPECT_TRUE(result.Empty());
    EXPECT_STREQ(InstanceNameTable().names[6], "Bass");
    EXPECT_EQ(MetaChains().count, 5);
    EXPECT_STREQ(MetaChainNameTable().names[0], "Only names");
    EXPECT_EQ(Automation_RowCount(), 0);
}
