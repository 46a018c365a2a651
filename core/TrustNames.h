#pragma once
// The names a program start gives, as the trust rule reads them for its act.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Bauteil.h"

class TPlatine;

namespace trust {

// Its program and every file or folder its parameters name (words of a shell's "-c" text too,
// after "~" and "$VAR"), each once, as written: a relative one is found where the start runs
// (the current directory: the opened project's folder, a compiled program's own). The compile
// takes along what lies in the project's tree under these names.
std::vector<std::string> StartNames(const std::string& program, const std::string& parameters);

// The words of a start that name code it runs, as the program gets them: its program (a bare name
// only when the search path has none of that name), the script its interpreter or shell is
// started with (and, where a word may be an option's value, the words it may take instead), and
// what a shell's text sources or hands an interpreter as its script. A relative one is found where
// the start runs. The walk checks these files' bytes; a project that has no folder yet asks
// about these words only.
std::vector<std::string> StartCode(const std::string& program, const std::string& parameters);

// Why a start is not carried out at all, in the current language: its program or an argument
// holds a mark of the path crossing (0x81, 0x8D) outside an escape, so it spells no text and no
// file the user was shown (sys::CommandFor refuses it). "" for a start that spells its words.
std::string NotStartedReason(const std::string& program, const std::string& parameters);

// WriteCompiledAllowances (Trust.h), written by the compile once every file of the program in
// programFolder is there: each act of the board as the compiled program will list it, carried
// when the maker allowed the act of the same component - the same lines, every file it runs with
// the same bytes, and no tree beyond his act's and the program's own. `copies` map the files the
// compile took along to their copies there: an act naming one is carried under its copy's too;
// `started` maps each file the starts name relative to the project to its copy there, so the act
// its maker allowed reads those files there. Beside the answer it notes, for each act, whether
// its maker allowed it and what it reached, so that the program names what differs when it
// keeps the act idle; `asked` are the acts its question listed (nullptr: those allowed), so that
// an act nobody was asked for is never said to be refused.
bool WriteCompiledAllowances(const std::string& trustFile, TPlatine& board, const std::string& programFolder,
                             const std::vector<TOutsideAction>& allowed, const std::map<std::string, std::string>& copies,
                             const std::map<std::string, std::string>& started = {},
                             const std::vector<TOutsideAction>* asked = nullptr);

// The compile's question (Allow, Trust.h): its words say what the program it makes will do with
// the answer - every act at every start, wherever it is copied, asking nobody, also one that
// cannot be checked; No leaves those components idle there and the listed files behind.
bool AllowCompile(const std::string& projectFile, const std::vector<TOutsideAction>& actions);

// The acts the compile asks for, the program to lie in programFolder: the maker's starts as his
// project lists them (what they name beside it is not in the program's folder yet), every other
// act as the compiled program will list it - its writes into its own folder and data folder among
// them. `started` maps each file the compile takes along for the starts to its copy there: those
// copies' folders are trees of the program's starts.
std::vector<TOutsideAction> CompileActs(TPlatine& board, const std::string& programFolder,
                                        const std::map<std::string, std::string>& started);

}  // namespace trust
