#pragma once
// The automation commands from the unit: the list commands and cell edits the user made on the
// unit (85), the current values the unit reports (86), and the items it learned (87 inserts one,
// 88 replaces the item of a row). They are applied with the automation operations of the model,
// which send nothing when the unit orders them.
//
// Rows are int16 little-endian display rows. A row that names no item changes no item; an item
// image whose input type or input number names no input list is refused; counts are taken only
// as far as the payload goes. A command whose numbers fail, or whose payload is shorter than its
// layout, is dropped with nothing changed. Sub-codes the program only sends (85/22, 86/50) and
// unknown ones are ignored.

#include <cstdint>
#include <functional>
#include <span>

class UnitAutomation {
  public:
    // Calls into the main object and the editor; unset ones do nothing or answer false.
    std::function<void()> closeStatus; // ends the status message at once and takes its overlay away
    std::function<void()> repaintList; // marks the automation list for repainting
    std::function<bool()> listShown;   // true while the automation view is shown

    // True for the commands 85 to 88, whether anything changed or not; false for any other.
    bool Handle(uint8_t command, std::span<const uint8_t> payload);

  private:
    void Edit(std::span<const uint8_t> payload);
    void EditCell(std::span<const uint8_t> payload);
    void EditCaption(std::span<const uint8_t> payload);
    void Values(std::span<const uint8_t> payload);
    void Insert(std::span<const uint8_t> payload);
    void Replace(std::span<const uint8_t> payload);

    void EndLearning();
    void RepaintList();
    void RepaintRowIfShown(int row);
};
