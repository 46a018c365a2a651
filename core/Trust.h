#pragma once
// The one trust rule for projects. Project files travel; a project whose components would act
// outside the program (start programs, load a library, send mail, read or write files outside
// its own and the data folder, contact another machine) asks the user once before it runs,
// listing what each will do. No keeps those components idle for the run; Yes is remembered for
// the project file's path and bytes under the hash of exactly those settings and the component
// at its place, so a changed project or setting, or a component added later, asks again. What a component does outside must be what it listed: an act
// it did not list is refused even after Yes. A compiled program runs with the answer its maker
// gave when compiling, judged in its own folder, and nothing more.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Bauteil.h"

class TMemIniFile;
namespace net {
class TGrants;
}
class TPlatine;

namespace trust {

// The project file the allowances are kept for; the project sets it when it is read or saved
// ("" for an unnamed project).
void SetProjectFile(const std::string& path);
const std::string& ProjectFile();

// Every outside action of the board, its macros' boards included, in list order.
std::vector<TOutsideAction> Collect(TPlatine& board);

// The objects the project file holds, as it was opened or saved: what was remembered for the
// project is for them (and for those the user allowed since), not for another object that
// takes one's place later (a macro deleted and its new version inserted there).
void VouchFor(TPlatine& board);
// An object is freed: nothing allowed stays with its address.
void ObjectGone(const TBauteil* obj) noexcept;
// What the answers hold for the project open now, by each component's place on its boards: an
// open that fails reads the project back from its own stream (new objects at the same places)
// and puts this back with it, so that nothing asks again for want of it.
struct Standing {
  std::string projectFile;
  std::vector<bool> vouched;
  std::string askedAgainWhy;
};
Standing StandingOf(TPlatine& board);
void PutBack(TPlatine& board, const Standing& standing);

// The next run start keeps this object idle before its question, which does not list its acts;
// the run's notes say `why` with each act. For a start that cannot run as it stands (a name
// beside a project that has no folder) and that the user chose to leave idle.
void IdleAtNextRun(const TBauteil* obj, const std::string& why);

// True when the user allowed these actions for this project file before.
bool IsAllowed(const std::string& projectFile, const std::vector<TOutsideAction>& actions);
// The key allowances of a project file are kept under (its path and bytes as they are now).
std::string ProjectKeyOf(const std::string& projectFile);
// The user saved his project (the board `saved`) as savedFile: what was allowed under the key
// it had before stays allowed for the bytes he saved, except what an object that was not the
// one allowed holds at its place. Another project saved over the file carries nothing.
void CarryAllowances(const std::string& keyBefore, const std::string& savedFile, TPlatine& saved);
// Records them as allowed.
void Remember(const std::string& projectFile, const std::vector<TOutsideAction>& actions);
// IsAllowed, else the question (Yes is remembered). Nothing to do is always allowed.
bool Allow(const std::string& projectFile, const std::vector<TOutsideAction>& actions);

// The question's text for these actions.
std::string QuestionText(const std::vector<TOutsideAction>& actions);
// Why the project's next question asks again for what was allowed before (its first save moved
// where its starts run): said once, by that question; another project forgets it.
void SayWhyAskedAgain(const std::string& text);

// An act the user starts himself outside a run (a maker's page he opens in a dialog): the same
// question listing the acts, under its own caption, first line and closing words. Yes is
// remembered for exactly these acts under `scope` (not a project), so they do not ask again.
bool AllowUserAct(const std::string& scope, const std::vector<TOutsideAction>& actions, const std::string& caption,
                  const std::string& intro, const std::string& closing);

// Before a run: asks (unless compiled or already allowed) and sets every object's OutsideIdle
// accordingly. `extra` are actions of the program's windows (no owner). A compiled program
// asks nothing: what its maker allowed at compile time (its settings folder's "Trust.ini") acts,
// judged in its own folder (projectFile is its "comp.mod"), the rest stays idle; each act is
// said on the terminal as it was seen. True when the run may act outside.
bool ApplyBeforeRun(TPlatine& top, const std::string& projectFile, bool compiled,
                    const std::vector<TOutsideAction>& extra = {});
// The acts the last ApplyBeforeRun of a compiled program kept idle, into the run's notes (the
// run start calls it once its collection is open).
void NoteKeptIdle();

// True when the last ApplyBeforeRun listed this act of this object and it was allowed (an
// allowed start whose code changed since is refused, as one of the run's notes). Every
// allowance, remembered or for the run, is for the object that acts at its place in the project
// (the macros on the way down and its class and number there), never for whichever object has
// the same settings or label.
// A refusal is said in the run's notes, naming the act and why.
bool MayAct(const TBauteil& owner, const TOutsideAction& act);

// The part of a program start's settings for what it starts: the code it runs - the program (a
// bare name as the search path finds it), the script its interpreter runs ("/bin/sh tool.sh",
// "-c \". ./tool.sh\"") and every executable file its parameters name - one line each with
// their bytes' hash, so that changed code is another act; then the trees it may read, never
// digested: each named file's folder, each folder a parameter names, and the project's folder
// when one of them lies there - never the folder it merely runs in (nor the home folder, the
// root, a temporary folder or a system folder, nor the data folder but as the folder of code it
// runs). Names are read after "~", "$VAR" and "${VAR}" with the
// environment the started program gets; a parameter whose names cannot be followed so (a
// wildcard, quotes or a backslash inside a word, a command's output, a change of folder,
// variables set on the way, code chosen by name) adds a line saying why, as does code or a tree
// another account can change. Such a start, and one whose code is larger than the read limit,
// cannot be checked: it asks at every run and says why. Once allowed, the trees (and where
// their folder links lead) are noted for the user: no project writes there unasked.
std::string StartedFiles(const std::string& program, const std::string& parameters);

// The lines of the commonest acts, the same for the question and for the check before the act:
// both name the file the path reaches with every link resolved (and the line says when a link
// lies on the way).
TOutsideAction WriteAction(const std::string& target, const std::string& nameNote = {});
// A file name as those lines show it: the file it reaches, and the name as given when a link
// lies on the way. Every file a component names is shown so, whatever characters it holds.
std::string ShownFile(const std::string& path);
TOutsideAction ReadAction(const std::string& path);
// A text that names files, programs or labels as the user reads it (a question, a refusal, a
// run's note, a terminal line): every character that draws nothing, draws as a blank, breaks the
// line or turns it around - the controls, the format characters such as U+202E or U+200B - is
// written as its mark "<U+202E>", and each run of right-to-left letters inside a word is isolated
// so that it cannot reorder the rest of the line. Applied once to the whole text, as it is shown.
std::string Readable(const std::string& text);
// A destination on another machine ("host:port"); none for this machine, unless another
// account holds the port there (a listener, or with datagram a bound UDP socket).
std::optional<TOutsideAction> NetworkAction(const std::string& host, int port, bool datagram = false);
// A host judged by the address it reaches: "localhost", a loopback address (127.0.0.0/8, ::1),
// an address of one of this machine's own interfaces, or the machine's own name or a name of
// its hosts file that resolves to one of these now (as a connect would take it). Every other
// name is another machine, whatever it looks like (a name server may answer otherwise at the
// connect); so is one that does not resolve in time. The connect judges the address it
// reaches again.
bool IsThisMachine(const std::string& host);
// A file the project may write without asking: inside its own folders (InsideOwnFolders), and
// not in the folder of a program this or another project starts.
bool OwnToWrite(const std::string& path);
// The file lies in a tree a program start of this or another project starts (its device and
// inode on the way, whatever the name), or is a file such a start runs.
bool InStartedTree(const std::string& path);
// The object may write (read) the file: its own to write (inside its own folders), or listed
// and allowed.
bool MayWrite(const TBauteil& owner, const std::string& target);
// The same for a write whose file is chosen as it happens (a numbered file, a hotkey's picture):
// a refusal is said under the component's name in the run's notes (a box when no run collects
// them), naming the file and why. owner may be null (an element without its component): then
// only the project's own files may be written.
bool MayWriteSaid(const TBauteil* owner, const std::string& target);
// The files a writer chooses as it writes, in one folder: `front`, then a number (numbered) or the
// date and time of the write (no folder separator), then `back` - a numbered recorder's files, a
// recording or picture named by its time. Listed as one act, so one Yes holds for every file the
// writer chooses, in this run and the next; none where such a file is the project's own.
struct ChosenFiles {
  std::string folder, front, back;
  bool numbered = false;
};
std::optional<TOutsideAction> ChosenWriteAction(const ChosenFiles& files);
// MayWriteSaid for one of them: its act allowed covers a target that is one of these files as it
// lies (not reached through a link, not a file of other names, not a file a start runs where the
// folder is not started).
bool MayWriteSaid(const TBauteil* owner, const std::string& target, const ChosenFiles& chosen);
// Why the project may not write target unasked, in the current language ("" when it may).
std::string WriteRefusal(const std::string& target);
bool MayRead(const TBauteil& owner, const std::string& path);
// For the run of owner: a grant (net::GrantOtherAccount) for the port of another account at
// host:port when the last ApplyBeforeRun listed it for owner and it was allowed, for the
// account it named then.
void GrantLoopback(const TBauteil& owner, const std::string& host, int port, bool datagram, net::TGrants& grants);
// The object may contact host:port (this machine, or listed and allowed).
bool MayContact(const TBauteil& owner, const std::string& host, int port);

// The allowances a compiled program carries (its settings folder's "Trust.ini"): exactly these
// acts, as they stand.
bool WriteCompiledAllowances(const std::string& trustFile, const std::vector<TOutsideAction>& allowed);
// The compile's own, for a board: core/TrustNames.h.

// The files the program reads and writes on its own account beside a project (its values
// file): regular files only, never through a link, in both directions. Reading gives "" for a
// missing file, a link or anything not a regular file; writing refuses a link in its place.
std::string ReadOwnFile(const std::string& path);
bool WriteOwnFile(const std::string& path, const std::string& text);
// The INI text of such a file (found ignoring case, as INI files are) into a file in memory.
void ReadOwnIni(TMemIniFile& ini, const std::string& path);

// A folder (canonical, UTF-8) a local page may read as its tree, as a project's own files are
// kept: not the home folder, the root or a temporary folder, which hold everything else of the
// user's, and no folder with other accounts' files in it (another account's, one every account
// may write, one holding another account's entry).
bool PageFolderFit(const std::string& folder);

// Where the project's own files may be written without asking: inside the project folder or
// the data folder, but no hidden file or folder there and no executable file (a login script,
// a repository's settings, a program another project starts are not the project's data), and
// no folder that is the user's home or the root itself. Never the program's settings folder or
// the vendor folder (wherever they lie), a project or macro file other than the project's own,
// another project's values file, or a file another project starts.
bool InsideOwnFolders(const std::string& path);
// The component's label for the question's lines.
std::string Label(const TBauteil& obj);

}  // namespace trust
