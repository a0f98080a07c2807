#pragma once
// A copy of every model record that a chunk reader can change: the eight instances, the settings
// blocks, the names, the meta-chains, the automation tables and the choice of the current
// instance. A load from the unit takes one first, and puts it back when the load fails, so that
// a failed load leaves the model as it was.

#include <memory>

class ModelBackup {
  public:
    ModelBackup();
    ~ModelBackup();

    // Copies the records now.
    void Take();
    // Puts the records of the last Take back and brings the editor in line: the operation mode
    // of the current instance is applied again when it differs from the one the editor was last
    // given, and the current instance is shown afresh. Does nothing before the first Take.
    void Restore();

  private:
    struct Records;
    std::unique_ptr<Records> records_; // made at the first Take and kept for the next ones
};
