/*
 * Keeps both button menus as constant tables that pair each text with a function taking the link.
 * A caller gets a span over one table, shows it, and passes the same span with the chosen index to
 * RunTransferMenuItem. The tables have static storage, so the spans stay valid while the program
 * runs.
 */
#include "link/TransferCommands.h"

#include "link/UnitLink.h"

namespace {

const TransferMenuItem kSendMenu[] = {
    {"Send: All Data", [](UnitLink& link) { link.Transfers().Link_SendProject(); }},
    {"Send: Bank (current instance)", [](UnitLink& link) { link.Transfers().Link_SendBank(); }},
    {"Send: Program (current instance)", [](UnitLink& link) { link.Transfers().Link_SendProgram(); }},
    {"Send: Automation data", [](UnitLink& link) { link.Transfers().Link_SendAutomation(); }},
    {nullptr, nullptr},
    {"Reset connection", [](UnitLink& link) { link.Link_SendHandshake(); }},
};

const TransferMenuItem kReceiveMenu[] = {
    {"Get: All Data", [](UnitLink& link) { link.Transfers().Link_RequestProject(); }},
    {"Get: Bank (current instance)", [](UnitLink& link) { link.Transfers().Link_RequestBank(); }},
    {"Get: Program (current instance)", [](UnitLink& link) { link.Transfers().Link_RequestProgram(); }},
    {"Get: Automation data", [](UnitLink& link) { link.Transfers().Link_RequestAutomation(); }},
    {nullptr, nullptr},
    {"Reset connection", [](UnitLink& link) { link.Link_SendHandshake(); }},
};

} // namespace

std::span<const TransferMenuItem> SendMenuItems() {
    return kSendMenu;
}

std::span<const TransferMenuItem> ReceiveMenuItems() {
    return kReceiveMenu;
}

void RunTransferMenuItem(std::span<const TransferMenuItem> menu, int index, UnitLink& link) {
    // The sign test must come before the cast, which would turn -1 into a huge index; the null
    // function pointer catches the separator.
    if (index < 0 || size_t(index) >= menu.size() || !menu[size_t(index)].run) return;
    menu[size_t(index)].run(link);
}
