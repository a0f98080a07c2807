#pragma once

#include "formats/ResultText.h"
#include "model/InstanceModel.h"

// Project files (".bap"): the "prj1" chunk of the common part, then the compressed bank chunk of
// each instance 0 to 7, every part zero-padded to a multiple of 4 bytes. Automation files
// (".baa"): the "autm" chunk, padded the same way.
//
// Each operation takes a ResultText that the caller has cleared; an empty text afterwards means
// success. A file that cannot be opened, is truncated or is of another kind is refused with its
// text before anything is changed; a failed save leaves the file that was there as it was.

// Loads a project. `instance` is the current instance, whose operation mode the editor shows.
// Shows "Loading project, NN%" while the banks load and "Loading project, done" at the end. A
// part that fails inside its reader fails the whole load: no instance, setting, name,
// meta-chain or automation item changes (model/WholeLoad.h).
void LoadProjectFile(InstanceModel& instance, const char* path, ResultText& result);
// Saves the project, showing "Saving project: NN%" and at the end "Saving project: Done".
void SaveProjectFile(const char* path, ResultText& result);

// Loads the automation data of an automation file.
void LoadAutomationFile(const char* path, ResultText& result);
// Saves the automation data; with no automation item the text is "No automation, nothing to save"
// and no file is touched.
void SaveAutomationFile(const char* path, ResultText& result);
