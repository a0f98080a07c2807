/*
 * Exercises the automation chunk in both directions: the tables are written out as tagged chunks,
 * and hand-built chunks, some with older record sizes or excessive counts, are read back in.
 * Written and Read both pass their bytes through the one shared TransferBuffer, and the results
 * are checked in the tables that Automation() returns. Those tables outlive a single test, so the
 * fixture resets them first. Writing also rearranges the tables, so checks on record indexes
 * depend on whether a write has already happened.
 */
#include "formats/AutomationChunk.h"
#include "formats/ByteOrder.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "tests/formats/ChunkFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A learned CC item: input controller `in` on channel 0, output controller `out` on port 1.
AutomationItem CcItem(int in, int out, const char* caption) {
    AutomationItem item;
    item.used = 1;
    item.inType = kAutoInCC;
    item.inNumber = static_cast<int8_t>(in);
    item.inLsb = 255;
    item.outType = kAutoOutCC;
    item.outNumber = static_cast<int8_t>(out);
    item.outLsb = 255;
    item.outPort = 1;
    item.inMax = item.outMax = 127;
    SetItemCaption(item, caption);
    return item;
}

// The length is bounded by the field size, so a caption that fills its field without a terminating
// zero is still read correctly.
std::string Caption(const AutomationItem& item) {
    return std::string(item.caption, strnlen(item.caption, kAutomationCaptionSize));
}

// Returns a copy, so the bytes stay valid when a later Read or Written reuses the buffer. The call
// also compacts the tables as a side effect.
Bytes Written() {
    ChunkBuffer& buffer = TransferBuffer;
    buffer.Reset();
    Automation_GetChunk(buffer);
    return Bytes(buffer.data, buffer.data + buffer.size);
}

void Read(const Bytes& chunk) {
    Place(TransferBuffer, chunk);
    Automation_SetChunk(TransferBuffer, 0);
}

// Low byte first, as the chunk stores its counts: 200 becomes C8 00.
Bytes Int16(int v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

class AutomationChunkTest : public ::testing::Test {
  protected:
    void SetUp() override { Automation_ResetTables(); }
    AutomationState& s = Automation();
};

} // namespace

TEST_F(AutomationChunkTest, WriterStoresDisplayOrderAndLeavesTheTablesCompacted) {
    Automation_AddLearnedItem(CcItem(7, 20, "first"));
    Automation_AddLearnedItem(CcItem(7, 21, "second"));
    Automation_AddLearnedItem(CcItem(9, 22, "third"));
    Automation_Command(0, kAutoCmdDelete, false); // record 0 and its output record go
    Automation_MoveItem(1, 0);                    // rows: third, second
    // Deleting left a hole at record 0 instead of moving the others down, so "third" is still
    // record 2 although it is now the top row.
    ASSERT_EQ(s.displayOrder[0], 2);

    const Bytes chunk = Written();
    const size_t n = 2, m = 2;
    // The fixed 44 bytes are the container's 8-byte head, two count chunks of 8 + 2 bytes and two
    // 8-byte heads for the record chunks. With two items and two outputs the total is 44 + 108 +
    // 20 = 172, and the container's own size field holds 164, leaving out its head.
    ASSERT_EQ(chunk.size(), 44 + 54 * n + 10 * m);
    EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 4), TextBytes("autm", 4));
    EXPECT_EQ(LoadUInt32LE(&chunk[4]), 36 + 54 * n + 10 * m);
    EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.begin() + 18),
              Concat({TextBytes("au11", 4), {2, 0, 0, 0}, Int16(2)}));
    // The item chunk starts at 8 + 10 = 18, so its size is at 22 and its first record at 26.
    EXPECT_EQ(LoadUInt32LE(&chunk[22]), 54 * n);
    EXPECT_EQ(std::string(chunk.begin() + 26 + kItemCaption, chunk.begin() + 26 + kItemCaption + 5), "third");
    EXPECT_EQ(Bytes(chunk.begin() + 26 + 54 * n, chunk.begin() + 36 + 54 * n),
              Concat({TextBytes("au21", 4), {2, 0, 0, 0}, Int16(2)}));
    // The item data ends at 26 + 108 = 134 and the output count chunk takes 10 bytes, which puts
    // the output chunk's tag at 144 and its size at 148.
    EXPECT_EQ(LoadUInt32LE(&chunk[40 + 54 * n]), 10 * m);

    // The tables now hold the rows as records 0 and 1, with everything after them zeroed.
    EXPECT_EQ(Caption(s.items[0]), "third");
    EXPECT_EQ(Caption(s.items[1]), "second");
    EXPECT_EQ(s.items[2].used, 0);
    EXPECT_EQ(s.displayOrder[0], 0);
    EXPECT_EQ(s.displayOrder[1], 1);
    EXPECT_EQ(s.displayOrder[2], -1);
    EXPECT_EQ(s.inputHeads[9], 0);
    EXPECT_EQ(s.inputHeads[7], 1);
    EXPECT_EQ(s.outputCount, 2);
    EXPECT_EQ(s.outputs[0].number, 21); // outputs keep their table order
    EXPECT_EQ(s.outputs[1].number, 22);
    EXPECT_EQ(s.outputs[2].users, 0);
    EXPECT_EQ(s.outputHeads[22], 1);
    // "third" sends to controller 22, which moved from output record 2 to 1 when the record for
    // controller 20 was dropped.
    EXPECT_EQ(AutomationOutput_Find(s.items[0]), 1);

    // Read back into empty tables and written again, the chunk is the same byte for byte.
    Automation_ResetTables();
    Read(chunk);
    EXPECT_EQ(Written(), chunk);
    EXPECT_EQ(Automation_RowCount(), 2);
    EXPECT_EQ(AutomationOutput_Find(s.items[1]), 0);
}

TEST_F(AutomationChunkTest, NoItemWritesNothing) {
    EXPECT_TRUE(Written().empty());
}

TEST_F(AutomationChunkTest, OlderItemFormsAreMappedIntoTheItemLayout) {
    struct Case {
        int recordSize;
        void (*check)(const AutomationItem& item, int i, const Bytes& record);
    };
    const Case cases[] = {
        {20,
         [](const AutomationItem& item, int i, const Bytes& r) {
             const auto* b = reinterpret_cast<const uint8_t*>(&item);
             EXPECT_EQ(Bytes(b, b + 14), Bytes(r.begin(), r.begin() + 14));
             // Record byte 18 goes to the item's list link, which the list rebuild then sets.
             EXPECT_EQ(Bytes(b + 28, b + 32), Bytes(r.begin() + 14, r.begin() + 18));
             EXPECT_EQ(Bytes(b + 14, b + 28), Bytes(14, 0));
             EXPECT_EQ(Caption(item), "Automation item " + std::to_string(i + 1));
         }},
        {56,
         [](const AutomationItem& item, int, const Bytes& r) {
             const auto* b = reinterpret_cast<const uint8_t*>(&item);
             EXPECT_EQ(Bytes(b, b + 32), Bytes(r.begin(), r.begin() + 32));
             // The 56-byte form has one extra byte before this range, so everything from record
             // byte 35 on lands one place lower. Item bytes 32 and 33 are not compared, because
             // the list link there is rebuilt after reading.
             EXPECT_EQ(Bytes(b + 34, b + 54), Bytes(r.begin() + 35, r.begin() + 55));
         }},
        {60,
         [](const AutomationItem& item, int, const Bytes& r) {
             const auto* b = reinterpret_cast<const uint8_t*>(&item);
             EXPECT_EQ(Bytes(b, b + 32), Bytes(r.begin(), r.begin() + 32));
             // Here the offsets already agree; the record's last six bytes have no place in the
             // 54-byte item.
             EXPECT_EQ(Bytes(b + 34, b + 54), Bytes(r.begin() + 34, r.begin() + 54));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordSize);
        const int n = 5;
        std::vector<Bytes> records;
        Bytes items;
        for (int i = 0; i < n; ++i) {
            records.push_back(Filled(static_cast<size_t>(c.recordSize), static_cast<uint8_t>(40 * i + 1)));
            // Giving each record its own controller number puts each item in a list of its own,
            // which makes the heads and links checked below predictable.
            records.back()[kItemInType] = kAutoInCC;
            records.back()[kItemInNumber] = static_cast<uint8_t>(i);
            items = Concat({items, records.back()});
        }
        // No record size is stored, so the form shows only in the item chunk's length divided by
        // the count: 100 / 5 = 20, 280 / 5 = 56 or 300 / 5 = 60.
        Read(Container(
            "autm", Flatten({{"au11", 2, Int16(n)}, {"au12", static_cast<uint32_t>(items.size()), items}})));
        ASSERT_EQ(Automation_RowCount(), n);
        for (int i = 0; i < n; ++i) c.check(s.items[i], i, records[static_cast<size_t>(i)]);
        EXPECT_EQ(s.inputHeads[3], 3); // the lists are rebuilt from the items read
        EXPECT_EQ(s.items[3].next, -1);
    }
}

TEST_F(AutomationChunkTest, CountsAndNumbersFromTheFileNeverReachPastTheTables) {
    // 200 items declared and present, an item whose input number lies beyond the 128 heads, a
    // meta-chain item beyond the 17 heads, the optional chunks, and an output count of -1 held in
    // one byte.
    Bytes items;
    for (int i = 0; i < 200; ++i) {
        AutomationItem item = CcItem(i % 100, 5, "x");
        // Held in a signed byte, 200 becomes -56, so used directly as an index it would fall
        // before the heads.
        if (i == 1) item.inNumber = static_cast<int8_t>(200);
        if (i == 2) {
            item.inType = kAutoInMChain;
            item.inNumber = 20;
        }
        items = Concat({items, Bytes(reinterpret_cast<const uint8_t*>(&item),
                                     reinterpret_cast<const uint8_t*>(&item) + 54)});
    }
    // The non-zero user count would show up in the table if this record were taken despite the
    // count of -1.
    AutomationOutput output{.users = 3, .number = 5, .next = 0};
    const Bytes outputs(reinterpret_cast<const uint8_t*>(&output),
                        reinterpret_cast<const uint8_t*>(&output) + 10);
    const Bytes chunk = Container("autm", Flatten({{"au11", 2, Int16(200)},
                                                   {"au12", static_cast<uint32_t>(items.size()), items},
                                                   {"au13", 3, {1, 2, 3}},
                                                   {"au14", 0, {}},
                                                   {"au21", 1, {0xFF}},
                                                   {"au22", 10, outputs},
                                                   {"au23", 1, {9}}}));
    Read(chunk);
    EXPECT_EQ(s.itemCount, kAutomationItemMax);
    EXPECT_EQ(s.items[127].inNumber, 27);
    // Items 1 and 2 keep their records but join no list, as their numbers have no head.
    EXPECT_EQ(s.items[1].next, -1);
    EXPECT_EQ(s.items[2].next, -1);
    // Item 100 also has input number 0 (100 % 100), yet the head stays at the earlier item.
    EXPECT_EQ(s.inputHeads[0], 0);
    EXPECT_EQ(s.outputCount, -1);
    for (const int16_t head : s.outputHeads) EXPECT_EQ(head, -1);
    EXPECT_EQ(s.outputs[0].users, 0); // beyond the count: not taken
    // The result is the position just after the container, so the unused chunks inside it are
    // passed over too.
    EXPECT_EQ(Automation_SetChunk(TransferBuffer, 0), static_cast<int32_t>(chunk.size()));
}

TEST_F(AutomationChunkTest, WithoutAnAutomationChunkTheTablesAreEmptied) {
    Automation_AddLearnedItem(CcItem(1, 2, "kept?"));
    Place(TransferBuffer, TextBytes("mchn", 12));
    // No automation tag stands at position 4, so the position comes back unmoved for whatever is
    // read next, while the old item is still cleared.
    EXPECT_EQ(Automation_SetChunk(TransferBuffer, 4), 4);
    EXPECT_EQ(Automation_RowCount(), 0);
    EXPECT_EQ(s.items[0].used, 0);
    EXPECT_EQ(s.outputCount, 0);
}
