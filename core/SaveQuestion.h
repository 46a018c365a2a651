#pragma once
// True while the project is written for the save question's comparison, never for a file: what
// a component keeps of its runs for itself (a user library's memory) is then written as it was
// before the run, so that a plain run is no change the question asks about.
extern bool WritingForSaveQuestion;
