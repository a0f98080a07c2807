#include "formats/AutomationChunk.h"

#include "model/AutomationState.h"
#include "model/EditorHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Sections: compacting the tables, writing, reading.

namespace {

constexpr int kEarliestItemSize = 20; // "au12" records of the first form
constexpr int kWideItemSize = 56;     // "au12" records with two padding bytes

uint8_t* Raw(void* record) {
    return static_cast<uint8_t*>(record);
}

// --- Compacting ----------------------------------------------------------------------------

// The listed items become records 0..n-1 in display order and the output records in use become
// records 0..m-1; everything after them is zeroed and the lists are rebuilt. Returns n.
int CompactTables() {
    AutomationState& s = Automation();
    AutomationItem items[kAutomationItemMax];
    int n = 0;
    for (int row = 0; row < Automation_RowCount(); ++row)
        if (const AutomationItem* item = Automation_RowItem(row)) items[n++] = *item;
    std::memset(Raw(s.items), 0, sizeof s.items);
    std::copy(items, items + n, s.items);
    s.itemCount = static_cast<int16_t>(n);
    s.displayOrder.fill(-1);
    for (int row = 0; row < n; ++row) s.displayOrder[static_cast<size_t>(row)] = static_cast<int16_t>(row);
    std::memset(s.valueMarks, 0, sizeof s.valueMarks);

    AutomationOutput outputs[kAutomationOutputMax];
    int m = 0;
    for (const AutomationOutput& output : s.outputs)
        if (output.users > 0) outputs[m++] = output;
    std::memset(Raw(s.outputs), 0, sizeof s.outputs);
    std::copy(outputs, outputs + m, s.outputs);
    s.outputCount = static_cast<int16_t>(m);

    Automation_RebuildInputLists();
    AutomationOutput_RebuildLists();
    return n;
}

void AppendInt16(ChunkBuffer& buffer, int value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    buffer.AppendBytes(bytes, 2);
}

// --- Reading -------------------------------------------------------------------------------

// The chunk at pos when it has the tag, else a head that matches nothing; pos moves past it by
// 8 + its declared length either way.
ChunkTag Step(const ChunkView& view, int64_t& pos, const char* tag, int64_t& body) {
    ChunkTag head = view.TagAt(pos);
    body = pos + kChunkHeadSize;
    pos = body + head.length;
    if (!head.Is(tag)) head = ChunkTag{};
    return head;
}

// Moves past an optional chunk when it is there.
void Skip(const ChunkView& view, int64_t& pos, const char* tag) {
    const ChunkTag head = view.TagAt(pos);
    if (head.Is(tag)) pos += kChunkHeadSize + int64_t{head.length};
}

// An int16 count from a body of the given length; a length of 1 holds one byte, signed when
// `signedByte`, else unsigned.
int ReadCount(const ChunkView& view, int64_t body, uint32_t length, bool signedByte) {
    uint8_t bytes[2] = {};
    view.CopyOut(body, bytes, length >= 2 ? 2 : 1);
    if (length == 1) return signedByte ? static_cast<int8_t>(bytes[0]) : bytes[0];
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

// Item `number` from a record of `size` bytes at pos.
void ReadItem(const ChunkView& view, int64_t pos, int size, int number, AutomationItem& item) {
    uint8_t* const out = Raw(&item);
    if (size == kEarliestItemSize) {
        view.CopyOut(pos, out, 14);
        view.CopyOut(pos + 14, out + kItemOutMin, 4);
        view.CopyOut(pos + 18, out + kItemNext, 1);
        char caption[32];
        std::snprintf(caption, sizeof caption, "Automation item %d", number + 1);
        std::memcpy(item.caption, caption, kAutomationCaptionSize);
    } else if (size == kWideItemSize) {
        view.CopyOut(pos, out, kItemCaption);
        view.CopyOut(pos + kItemCaption + 1, out + kItemCaption, kAutomationCaptionSize);
    } else {
        view.CopyOut(pos, out, std::min<int>(size, kItemSize));
    }
}

} // namespace

void Automation_GetChunk(ChunkBuffer& buffer) {
    if (Automation_RowCount() == 0) return;
    const int n = CompactTables();
    if (n == 0) return;
    const AutomationState& s = Automation();
    const int m = s.outputCount;
    const int32_t start = buffer.size;
    buffer.AppendTag("autm", 0);
    buffer.AppendTag("au11", 2);
    AppendInt16(buffer, n);
    buffer.AppendTag("au12", n * kItemSize);
    buffer.AppendBytes(s.items, n * kItemSize);
    buffer.AppendTag("au21", 2);
    AppendInt16(buffer, m);
    buffer.AppendTag("au22", m * static_cast<int32_t>(sizeof(AutomationOutput)));
    buffer.AppendBytes(s.outputs, m * static_cast<int32_t>(sizeof(AutomationOutput)));
    buffer.PatchInt32(start + 4, buffer.size - start - kChunkHeadSize);
}

int32_t Automation_SetChunk(const ChunkBuffer& buffer, int32_t offset) {
    const ChunkView view = buffer.View();
    const ChunkTag top = view.TagAt(offset);
    if (!top.Is("autm") || top.length < 1) {
        Automation_ResetTables();
        Editor().RefreshAutomationList();
        return offset;
    }
    AutomationState& s = Automation();
    int64_t pos = int64_t{offset} + kChunkHeadSize;
    int64_t body = 0;

    // Items. A missing count means none. The record size comes from the count as declared; a
    // count beyond the table is cut to it.
    ChunkTag head = Step(view, pos, "au11", body);
    const int declared = head.length > 0 ? std::max(ReadCount(view, body, head.length, false), 0) : 0;
    const int n = std::min(declared, kAutomationItemMax);
    s.itemCount = static_cast<int16_t>(n);
    std::memset(Raw(s.items), 0, sizeof s.items);
    head = Step(view, pos, "au12", body);
    if (head.length > 0 && n > 0) {
        const auto size =
            static_cast<int>(std::min<uint32_t>(head.length / static_cast<uint32_t>(declared), 0x7FFF));
        for (int i = 0; i < n; ++i) ReadItem(view, body + int64_t{i} * size, size, i, s.items[i]);
    }
    Skip(view, pos, "au13");
    s.displayOrder.fill(-1);
    for (int row = 0; row < n; ++row) s.displayOrder[static_cast<size_t>(row)] = static_cast<int16_t>(row);
    Automation_RebuildInputLists();
    Skip(view, pos, "au14");

    // Output records: only the first `count` take part; a negative count builds no list.
    head = Step(view, pos, "au21", body);
    const int count =
        head.length > 0 ? std::min(ReadCount(view, body, head.length, true), kAutomationOutputMax) : 0;
    s.outputCount = static_cast<int16_t>(count);
    std::memset(Raw(s.outputs), 0, sizeof s.outputs);
    head = Step(view, pos, "au22", body);
    if (head.length > 0)
        view.CopyOut(body, s.outputs,
                     static_cast<int32_t>(std::min<uint32_t>(head.length, sizeof s.outputs)));
    Skip(view, pos, "au23");
    const int counted = std::max(count, 0);
    std::memset(Raw(s.outputs + counted), 0,
                sizeof(AutomationOutput) * static_cast<size_t>(kAutomationOutputMax - counted));
    AutomationOutput_RebuildLists();
    Editor().RefreshAutomationList();
    return static_cast<int32_t>(std::min<int64_t>(pos, view.Capacity()));
}
