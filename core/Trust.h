#pragma once
// The one trust rule for projects. Project files travel; a project whose components would act
// outside the program (start programs, load a library, send mail, write files outside its own
// and the data folder) asks the user once before it runs, listing what each will do. No keeps
// those components idle for the run; Yes is remembered for the project file under the hash of
// exactly those settings, so a changed setting asks again. A compiled program is trusted by
// its maker.
#include <string>
#include <vector>

#include "core/Bauteil.h"

class TPlatine;

namespace trust {

// The project file the allowances are kept for; the project sets it when it is read or saved
// ("" for an unnamed project).
void SetProjectFile(const std::string& path);
const std::string& ProjectFile();

// Every outside action of the board, its macros' boards included, in list order.
std::vector<TOutsideAction> Collect(TPlatine& board);

// True when the user allowed these actions for this project file before.
bool IsAllowed(const std::string& projectFile, const std::vector<TOutsideAction>& actions);
// Records them as allowed.
void Remember(const std::string& projectFile, const std::vector<TOutsideAction>& actions);
// IsAllowed, else the question (Yes is remembered). Nothing to do is always allowed.
bool Allow(const std::string& projectFile, const std::vector<TOutsideAction>& actions);

// The question's text for these actions.
std::string QuestionText(const std::vector<TOutsideAction>& actions);

// Before a run: asks (unless compiled or already allowed) and sets every object's OutsideIdle
// accordingly. `extra` are actions of the program's windows (no owner). True when the run may
// act outside.
bool ApplyBeforeRun(TPlatine& top, const std::string& projectFile, bool compiled,
                    const std::vector<TOutsideAction>& extra = {});

// Where the project's own files may be written without asking: inside the project folder or
// the data folder.
bool InsideOwnFolders(const std::string& path);
// The component's label for the question's lines.
std::string Label(const TBauteil& obj);

}  // namespace trust
