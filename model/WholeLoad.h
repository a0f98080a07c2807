#pragma once
// Loads that change the model only when they succeed as a whole.
//
// A reader (of a file, of a chunk from the unit) copies into the model as it goes, so one that
// fails part-way would leave what it had read. TryLoad runs a load as a trial: the editor and the
// link hear of nothing it does (their questions are still answered), and afterwards every model
// record is put back exactly as it was. LoadWhole makes the trial and, only when it succeeded,
// runs the load once more for real, so that the editor is told of the changes as the load makes
// them.
//
// A load run this way starts from its own input each time (a reader may rewrite the buffer it
// reads) and depends on nothing but that input and the model, so that its second run ends as
// its trial did. Neither call may be made from inside a load that one of them runs.

#include <functional>

// Runs load as a trial and puts the model back; true when load reported success.
bool TryLoad(const std::function<bool()>& load);
// A trial, then, when it succeeded, the load for real; true when the load succeeded. A load
// that fails has changed no model record and told the editor and the link nothing.
bool LoadWhole(const std::function<bool()>& load);
