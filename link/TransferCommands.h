#pragma once
// The menus of the "SEND" and "RECEIVE" buttons, as items by index: the four transfers, a
// separator and "Reset connection". Both menus are offered whatever the link's status; the
// button shows its menu and runs the chosen index.

#include <span>

class UnitLink;

struct TransferMenuItem {
    const char* text;            // the item's text; nullptr for the separator
    void (*run)(UnitLink& link); // what choosing it does; nullptr for the separator
};

// The "SEND" menu: "Send: All Data", "Send: Bank (current instance)", ...
std::span<const TransferMenuItem> SendMenuItems();
// The "RECEIVE" menu: "Get: All Data", "Get: Bank (current instance)", ...
std::span<const TransferMenuItem> ReceiveMenuItems();

// Runs item `index` of a menu; a dismissed menu (-1), the separator and any index outside the
// menu do nothing.
void RunTransferMenuItem(std::span<const TransferMenuItem> menu, int index, UnitLink& link);
