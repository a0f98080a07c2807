// The send and receive menus' items and what each starts, and the transfers as the file
// commands see them.

#include "tests/link/TransferFixture.h"

#include "formats/FileCommands.h"
#include "formats/FileDialogs.h"
#include "formats/PresetFile.h"
#include "link/TransferCommands.h"

#include <filesystem>
#include <unistd.h>

namespace {

using TransferCommands = TransferTest;

TEST_F(TransferCommands, EachMenuItemStartsItsTransfer) {
    const struct {
        std::span<const TransferMenuItem> menu;
        int index;
        const char* text;
        uint8_t command; // the first frame it sends
        LinkStatus_t status;
    } items[] = {
        {SendMenuItems(), 0, "Send: All Data", kCmdStartProject, kXferProjectCommon},
        {SendMenuItems(), 1, "Send: Bank (current instance)", kCmdStartBank, kXferBank},
        {SendMenuItems(), 2, "Send: Program (current instance)", kCmdStartProgram, kXferProgram},
        {SendMenuItems(), 3, "Send: Automation data", kCmdStartAutomation, kXferAutomation},
        {SendMenuItems(), 5, "Reset connection", kCmdHandshake, kLinkOn},
        {ReceiveMenuItems(), 0, "Get: All Data", kCmdRequestProject, kXferProjectCommon},
        {ReceiveMenuItems(), 1, "Get: Bank (current instance)", kCmdRequestBank, kXferBank},
        {ReceiveMenuItems(), 2, "Get: Program (current instance)", kCmdRequestProgram, kXferProgram},
        {ReceiveMenuItems(), 3, "Get: Automation data", kCmdRequestAutomation, kXferAutomation},
        {ReceiveMenuItems(), 5, "Reset connection", kCmdHandshake, kLinkOn},
    };
    Unit().silent = true; // nothing answers, so each transfer stays at its start
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        ASSERT_EQ(item.menu.size(), 6u);
        EXPECT_STREQ(item.menu[size_t(item.index)].text, item.text);
        Unit().ClearLog();
        RunTransferMenuItem(item.menu, item.index, bench.link);
        ASSERT_EQ(Unit().Log().size(), 1u);
        EXPECT_EQ(Unit().Log()[0].command, item.command);
        EXPECT_EQ(Unit().Log()[0].instance, item.command == kCmdHandshake ? 0 : kCurrent);
        EXPECT_EQ(State().status, item.status);
    }
}

TEST_F(TransferCommands, DismissingAMenuOrChoosingTheSeparatorDoesNothing) {
    for (const auto menu : {SendMenuItems(), ReceiveMenuItems()}) {
        EXPECT_EQ(menu[4].text, nullptr);
        for (int index : {-1, 4, 6}) RunTransferMenuItem(menu, index, bench.link);
    }
    EXPECT_TRUE(Unit().Log().empty());
    EXPECT_EQ(State().status, kLinkOn);
}

// The link's transfers are the ones the file commands use: a load sent on runs as a transfer,
// and the buffer counts as taken until it ends.
TEST_F(TransferCommands, TheFileCommandsSendThroughTheLink) {
    ASSERT_EQ(&::Transfers(), &Transfers());
    Unit().acksLeft = 2;
    ::Transfers().SendProgram();
    bench.Pump();
    EXPECT_TRUE(::Transfers().Busy());
    Unit().acksLeft = -1;
    Unit().SendFrame(kCmdAck, 0);
    bench.Pump();
    EXPECT_FALSE(::Transfers().Busy());
    EXPECT_EQ(Unit().chunks.programs[kCurrent], ProgramChunk(kCurrent));
}

// A program file loaded while the link is on goes on to the unit as a program transfer; with the
// link off nothing is sent.
TEST_F(TransferCommands, ALoadedProgramFileGoesOnToTheUnitWhileTheLinkIsOn) {
    struct OpenDialog : FileDialogs {
        std::string path;
        std::optional<std::string> PromptOpen(const std::string&, const char*) override { return path; }
    } dialog;
    dialog.path =
        (std::filesystem::temp_directory_path() / ("korvel-transfer-" + std::to_string(getpid()) + ".fxp"))
            .string();
    ResultText result;
    SaveProgramFile(Inst(kCurrent), dialog.path.c_str(), result);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    const Bytes saved = ProgramChunk(kCurrent);
    Program_SetName(Inst(kCurrent), kCurrentProgram, "changed");
    InstallFileDialogs(&dialog);

    LoadProgramCmd();
    bench.Pump();
    EXPECT_EQ(Unit().chunks.programs[kCurrent], saved);
    EXPECT_EQ(State().status, kLinkDone);

    bench.link.Link_Reset();
    Unit().ClearLog();
    LoadProgramCmd();
    bench.Pump();
    EXPECT_TRUE(Unit().Log().empty());

    InstallFileDialogs(nullptr);
    std::filesystem::remove(dialog.path);
}

} // namespace
