#pragma once
// A copy of every model record that a load can change: the eight instances, the settings
// blocks, the names, the meta-chains, the automation tables and the choice of the current
// instance. Putting it back restores the records byte for byte and tells the editor nothing.

#include <memory>

class ModelBackup {
  public:
    ModelBackup();
    ~ModelBackup();

    // Copies the records now.
    void Take();
    // Puts the records of the last Take back. Does nothing before the first Take.
    void Restore();
    // True when every record is byte for byte as at the last Take; false before the first.
    bool Matches() const;

  private:
    struct Records;
    std::unique_ptr<Records> records_; // made at the first Take and kept for the next ones
};
