// The aggregate data file: the group-level data of the loaded file, with a
// "Size" column, in the written layout of a data file. SAVE writes the units
// that hold a created value; the first merging pass of COLLAPSE writes every
// unit; RESTORE reads the file back.
//
// Its name is "A" in front of the data file's own name, in the data file's
// folder. A file the user loaded in this run is never written over: when that
// name is one, the data go to the first free name with a number
// ("Atowns-1.dat"), and the run says so.
#pragma once

#include <string>

#include "pipeline/steps.h"

namespace quor {

// Notes that the file `name` of fs was read as user data in this run: its
// name, and the file's identity.
void note_loaded_file(Run& r, FileSystem& fs, const std::string& name);
// True when `name` reaches a file read as user data in this run, however
// either name is spelt ("./towns.dat", "d/../towns.dat", a link to it): the
// same file by identity, or a name loaded, compared in plain form (so that a
// loaded file gone since, or one whose identity could not be taken, still
// counts).
bool loaded_in_run(const Run& r, FileSystem& fs, const std::string& name);

// The name a file that QUOR writes beside the loaded data goes to: `plain`,
// unless saving there would write over a file loaded as data in this run
// (`plain` itself, or the ".BAK" copy the save makes of an existing `plain`);
// then the first free name with a number ("Atowns-1.dat"), which the run
// reports as where `what` go ("the aggregate data"). Empty when no name is
// free (said so).
std::string free_output_name(StepContext& s, const std::string& plain, const std::string& what);

// Writes units 1..NUNITS whose SAVEME entry is true to the aggregate file of
// the loaded data file: once it is written, AGGNAME, AGGSOURCE and AGGCASES
// name it, its data file and the case data that go with it (the data file).
// IERR reports a failed save (SAVEFILE's message was shown; the old file and
// its backup are as they were, and so are the three names).
void write_aggregate_file(StepContext& s, VecRef<const bool> SAVEME);

}  // namespace quor
