// Project and macro files: framing, open, save, new, history, backup, macro files.
#include "core/Project.h"
#include "core/SaveQuestion.h"

#include "core/Shipped.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/stat.h>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/ComponentTitle.h"
#include "core/Limits.h"
#include "core/MainSettings.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/WorkingFolder.h"
#include "platform/IniFile.h"
#include "platform/Sha256.h"
#include "platform/UiServices.h"

namespace {

constexpr int kFormatVersion = 44;
constexpr int kCompModFiller = 59;


char AnsiLower(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return ch;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = AnsiLower(c);
  return s;
}

std::string Extension(const std::string& path) {
  std::string name = files::FileNamePart(path);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string WithoutExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The hourglass for the lifetime of the object.
struct Busy {
  Busy() { ui::Ui().SetBusyCursor(true); }
  ~Busy() { ui::Ui().SetBusyCursor(false); }
};

const std::string kProgramTitle = "Kelvanto 4.0";

std::string OpenCaption() {
  static const std::string t[3] = {"Schaltung öffnen"_a, "Open circuit", "Ouvrir un circuit"};
  return ByLanguage(t);
}

std::string WrongFormatText() {
  static const std::string t[3] = {"Falsches Dateiformat!", "File format mismatch!", "Format de fichier différent !"_a};
  return ByLanguage(t);
}

std::string CannotOpenText(const std::string& path) {
  switch (LanguageIndex) {
    case 1: return "Cannot open file \"" + path + "\".";
    case 2: return "Impossible d'ouvrir le fichier \""_a + path + "\".";
    default: return "Die Datei \"" + path + "\" kann nicht geöffnet werden."_a;
  }
}

// Walks a board and the boards of its macros.
template <class F>
void ForEachComponent(TPlatine& b, F f) {
  for (const auto& o : b.Objects()) {
    auto* c = dynamic_cast<TIOBauteil*>(o.get());
    if (!c) continue;
    f(*c);
    if (auto* m = dynamic_cast<TMakro*>(c); m && m->InnerBoard()) ForEachComponent(*m->InnerBoard(), f);
  }
}

// The first position on the board or its macros' boards that the reader would refuse
// (core/Limits.h), as the message that refuses the save; empty when every position reads back.
// What is built by program or pasted far out may lie beyond them, and a file saved so would
// never open again.
std::string OutsideLimitsText(const TPlatine& b) {
  auto inside = [](int x, int y) {
    return x >= limits::kMinBoardCoord && x <= limits::kMaxBoardCoord && y >= limits::kMinBoardCoord &&
           y <= limits::kMaxBoardCoord;
  };
  auto text = [](const std::string& what, int x, int y) {
    const std::string at = " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return ByLanguage("Die Schaltung kann nicht gespeichert werden: \"" + what + "\" liegt außerhalb der Platine"_a +
                          at + ". Verschieben Sie es auf die Platine.",
                      "The circuit cannot be saved: \"" + what + "\" lies outside the board" + at +
                          ". Move it onto the board.",
                      "Impossible de sauvegarder le circuit : \"" + what + "\" se trouve hors de la platine" + at +
                          ". Déplacez-le sur la platine."_a);
  };
  for (const auto& o : b.Objects()) {
    if (auto* s = dynamic_cast<const TSegment*>(o.get())) {
      if (s->IsPinStub()) continue;  // pin stubs are not stored
      for (const TPoint& p : {s->P1, s->P2})
        if (!inside(p.X, p.Y)) return text(ByLanguage("Leitung", "wire", "fil"), p.X, p.Y);
    } else if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) {
      if (!inside(c->X, c->Y)) return text(b.BoardName().empty() ? c->ShownName() : b.BoardName() + "." + c->ShownName(), c->X, c->Y);
      if (auto* m = dynamic_cast<const TMakro*>(c); m && m->InnerBoard()) {
        std::string inner = OutsideLimitsText(*m->InnerBoard());
        if (!inner.empty()) return inner;
      }
    }
  }
  return {};
}

}  // namespace

TProject::TProject(TProjectPanel* panel) : panel_(panel), startFolder_(files::CurrentDir()) {
  SettingsIniPath = files::SettingsDir() + "EXPKEL.INI";
  main_ = CreatePlatine();
  akt_ = main_.get();
  boards_ = {main_.get()};
}

TProject::~TProject() {
  // The boards go while the panel still holds their elements.
  boards_.clear();
  akt_ = nullptr;
  main_.reset();
}

// ---- boards ---------------------------------------------------------------------------------

std::unique_ptr<TPlatine> TProject::CreatePlatine() {
  auto b = std::make_unique<TPlatine>();
  b->CopyBuffer = CopyStream;
  b->TopBoard = main_ ? main_.get() : b.get();
  WireBoard(*b);
  return b;
}

void TProject::WireBoard(TPlatine& b) {
  b.OnNeuesBauteil = [this](TPlatine& s, TIOBauteil& c, int v, TReader& r) { ComponentCreated(s, c, v, r); };
  b.OnEntferneBauteil = [this](TPlatine& s, TIOBauteil& c) { ComponentRemoved(s, c); };
  b.OnAktTools = [this](TPlatine& s) {
    if (OnAktTools) OnAktTools(s);
  };
  b.OnShowHint = [this](const std::string& text) {
    if (OnShowHint) OnShowHint(text);
  };
  if (!panel_) return;
  b.OnWriteFPDaten = [this](TPlatine& s, TIOBauteil& c, TWriter& w) { panel_->WriteElement(s, c, w); };
  b.OnNumberChanged = [this](TIOBauteil& c) { panel_->NumberChanged(c); };
  b.MakroDesignFactory = [this](TMakro& m, TPlatine& s) { return panel_->NewMakroDesign(m, s); };
}

void TProject::BindMakro(TMakro& m) {
  m.OnOpenBoard = [this](TMakro& mk) { MakroOpen(mk); };
  m.OnNameChanged = [this](TMakro& mk) { MakroRenamed(mk); };
}

void TProject::ComponentCreated(TPlatine& board, TIOBauteil& c, int version, TReader& r) {
  if (!ReadingBibo) {
    if (panel_) {
      panel_->ComponentCreated(board, c, version, r);
    } else if (r.Boolean()) {
      throw StreamError(StreamError::InvalidValue);  // element data that nothing here can read
    }
    UpdateMakroDesigns(board);
  }
  if (auto* p = dynamic_cast<TBTPin*>(&c); p && board.Makro) {
    // The new pin is already among the board's objects.
    TMakro& m = *board.Makro;
    m.SetPinCount(board.CountMakroPins());
    for (int a = 1; a <= m.PinTotal(); ++a) m.SetPinName(a, board.MakroPinName(a));
  }
  if (auto* m = dynamic_cast<TMakro*>(&c)) BindMakro(*m);
}

void TProject::ComponentRemoved(TPlatine& board, TIOBauteil& c) {
  if (auto* m = dynamic_cast<TMakro*>(&c)) {
    if (TPlatine* inner = m->InnerBoard()) {
      RemoveBoardTabs(inner);
      // The macro's design takes its elements with it; the inner components must not reach
      // for them when the inner board goes afterwards.
      ForEachComponent(*inner, [](TIOBauteil& ic) {
        if (ic.FPElement) ic.SetFPElement(nullptr);
      });
    }
  }
  if (dynamic_cast<TBTPin*>(&c) && board.DeletingMakroPin && board.Makro) {
    TMakro& m = *board.Makro;
    m.SetPinCount(board.CountMakroPins() - 1);
    for (int a = 1; a <= m.PinTotal(); ++a) m.SetPinName(a, board.MakroPinName(a));
  }
  if (panel_) panel_->ComponentRemoved(board, c);
}

void TProject::RemoveBoardTabs(TPlatine* inner) {
  bool changed = false;
  for (std::size_t i = 1; i < boards_.size();) {
    if (boards_[i] == inner) {
      boards_.erase(boards_.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    } else {
      ++i;
    }
  }
  if (akt_ == inner) {
    akt_ = main_.get();
    if (panel_) panel_->ShowDesignOf(*akt_);
  }
  if (changed && OnBoardsChanged) OnBoardsChanged();
}

void TProject::MakroRenamed(TMakro& m) {
  if (m.Board) m.Board->InvalidateObject(m);
  if (panel_) panel_->MakroRenamed(m);
  if (OnBoardsChanged) OnBoardsChanged();  // the tab captions
}

std::string TProject::TabCaption(int i) const {
  if (i < 0 || i >= static_cast<int>(boards_.size())) return {};
  if (i == 0) {
    static const std::string t[3] = {" Hauptschaltung ", " Main circuit ", " Circuit principal "};
    return ByLanguage(t);
  }
  const TMakro* m = boards_[static_cast<std::size_t>(i)]->Makro;
  return " " + (m ? m->MakroName() : std::string()) + " ";
}

int TProject::TabIndex() const {
  for (std::size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i] == akt_) return static_cast<int>(i);
  return 0;
}

void TProject::MakroOpen(TMakro& m) {
  TPlatine* inner = m.InnerBoard();
  if (!inner) return;
  for (std::size_t i = 0; i < boards_.size(); ++i)
    if (boards_[i] == inner) {
      SwitchBoard(static_cast<int>(i));
      return;
    }
  inner->SelectAll(false);
  boards_.push_back(inner);
  SwitchBoard(static_cast<int>(boards_.size()) - 1);
  if (OnZoomToObjects) OnZoomToObjects(*inner);
}

void TProject::SwitchBoard(int i) {
  if (i < 0 || i >= static_cast<int>(boards_.size())) return;
  TPlatine* next = boards_[static_cast<std::size_t>(i)];
  // The board left behind keeps no wire open for the user's return.
  if (akt_ && akt_ != next) akt_->AbandonGesture();
  akt_ = next;
  if (panel_) panel_->ShowDesignOf(*akt_);
  if (OnBoardsChanged) OnBoardsChanged();
}

void TProject::NextBoard() {
  int n = static_cast<int>(boards_.size());
  SwitchBoard((TabIndex() + 1) % n);
}

void TProject::CloseBoardTab() {
  int i = TabIndex();
  if (i == 0) return;
  int last = static_cast<int>(boards_.size()) - 1;
  SwitchBoard(i == last ? i - 1 : i + 1);
  boards_.erase(boards_.begin() + i);
  if (OnBoardsChanged) OnBoardsChanged();
}

void TProject::UpdateMakroDesigns(TPlatine& board) {
  for (TPlatine* b = &board; b && b->Makro; b = b->ParentBoard)
    if (TMakroDesign* d = b->Makro->Design()) d->UpdateVisible();
}

// ---- name -----------------------------------------------------------------------------------

void TProject::SetProjectName(const std::string& path) {
  projectFile_ = path;
  EnterFolderOf(path);
  trust::SetProjectFile(path);
  if (OnCaptionChanged) OnCaptionChanged();
}

void TProject::EnterFolderOf(const std::string& projectFile) {
  // Whenever the project has a file - opened, saved the first time, saved under another name,
  // a compiled program's "comp.mod" - its folder is the current one: a start that names its
  // script beside the project ("/bin/sh tool.sh") runs the script the user sees there, wherever
  // the program was started from. A project without a file has no folder: its relative starts
  // do not run (the main window says why), and the folder of the project before it (New after
  // an open) must not be where a new project's starts run, so it is the start's folder again.
  std::string folder = projectFile.empty() ? startFolder_ : files::FolderPart(projectFile);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  files::SetCurrentDir(folder);
}

std::string TProject::Caption() const {
  if (projectFile_.empty()) return kProgramTitle;
  // The path keeps its own letter case: lowered, it would name no file here.
  return kProgramTitle + " - [" + projectFile_ + "]";
}

// ---- framing --------------------------------------------------------------------------------

void TProject::WriteHeader(TWriter& w) {
  if (CompModMode) {
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> d(0, 29999);
    for (int i = 0; i < kCompModFiller; ++i) w.Integer(d(rng));
  }
  w.RawU8(2);
  w.RawU16(0);
  w.RawU16(kFormatVersion);
}

bool TProject::ReadHeader(TReader& r) {
  try {
    if (CompModMode)
      for (int i = 0; i < kCompModFiller; ++i) (void)r.Integer();
    std::uint8_t h[5];
    r.Raw(h, sizeof h);
    if (h[0] != 2 || h[1] != 0 || h[2] != 0 || h[4] != 0) return false;
    if (h[3] < 1 || h[3] > kFormatVersion) return false;
    FileVersion = h[3];
    r.SetVersion(FileVersion);
    return true;
  } catch (const StreamError&) {
    return false;
  }
}

ByteBuffer TProject::WriteProjectStream(bool macroFile) { return WriteStream(macroFile, false); }

ByteBuffer TProject::WriteStream(bool macroFile, bool content) {
  TPlatine& board = macroFile ? *akt_ : *main_;
  ByteBuffer out;
  TWriter w(out);
  if (panel_) panel_->BeforeWrite(board, macroFile);
  struct After {
    TProjectPanel* p;
    ~After() {
      if (p) p->AfterWrite();
    }
  } after{panel_};
  WriteHeader(w);
  board.writeToStream(w, false, true);
  if (panel_) {
    panel_->WriteDesignSection(w, board);
    if (content)
      panel_->WriteWindowContent(w);
    else
      panel_->WriteWindowSection(w);
  }
  return out;
}

bool WritingForSaveQuestion = false;

ByteBuffer TProject::ContentState() {
  const bool compMod = CompModMode;
  CompModMode = false;
  struct Back {
    bool& flag;
    bool value;
    ~Back() { flag = value; }
  } back{CompModMode, compMod}, question{WritingForSaveQuestion, false};
  WritingForSaveQuestion = true;
  return WriteStream(false, true);
}

// Only a fingerprint of the bytes is kept: a project with pictures and long tables would
// otherwise be held twice in memory, and nothing but the question ever looks at it.
void TProject::MarkUnchanged() {
  try {
    const ByteBuffer now = ContentState();
    unchanged_ = sha256::Hex(now.data(), now.size());
  } catch (const std::exception&) {
    unchanged_.clear();  // a project that cannot be written counts as changed
  }
}

bool TProject::Modified() {
  if (unchanged_.empty()) return true;
  try {
    const ByteBuffer now = ContentState();
    return sha256::Hex(now.data(), now.size()) != unchanged_;
  } catch (const std::exception&) {
    return true;
  }
}

void TProject::ReadSections(TReader& r) {
  main_->readFromStream(r, FileVersion, true);
  if (panel_ && !ReadingBibo) {
    panel_->ReadDesignSection(r, FileVersion);
    panel_->ReadWindowSection(r, FileVersion);
  }
}

bool TProject::CheckFile(const std::string& path, const std::string& caption, ByteBuffer& data) {
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    ShowError(CannotOpenText(path));
    return false;
  }
  TReader r(*bytes);
  if (!ReadHeader(r)) {
    ui::Ui().MessageBox(caption, WrongFormatText(), ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  data = std::move(*bytes);
  return true;
}

void TProject::ShowError(const std::string& text) {
  ui::Ui().MessageBox(kProgramTitle, text, ui::Buttons::OK, ui::Icon::Error);
}

// ---- save and open ----------------------------------------------------------------------------

bool TProject::SaveProject(const std::string& path) {
  std::string ext = Extension(path);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool macroFile = ext == ".MAK";
  if (std::string outside = OutsideLimitsText(macroFile ? *akt_ : *main_); !outside.empty()) {
    ShowError(outside);
    return false;
  }
  // What the user allowed for the project he has open stays allowed for what he saves of it.
  const std::string allowedBefore = trust::ProjectKeyOf(projectFile_);
  // A new project's first save: a start it had allowed and now asks for again says why.
  const std::vector<TOutsideAction> actsBefore = trust::Collect(*main_);
  const bool firstSave = projectFile_.empty() && !macroFile && !actsBefore.empty() && trust::IsAllowed(projectFile_, actsBefore);
  ByteBuffer data;
  {
    Busy busy;
    try {
      data = WriteProjectStream(macroFile);
    } catch (const std::exception& e) {
      ShowError(e.what());
      return false;
    }
    // Through a temporary file: a failed write leaves the old file as it was.
    if (!files::WriteAllAtomic(path, data)) {
      ShowError(CannotWriteFileMessage(path, errno));
      return false;
    }
  }
  // The saved project runs in the saved file's folder (SetProjectName): what was allowed is
  // carried to its starts as they read there, so a start that now reaches other code (another
  // folder's "tool.sh") asks, as any change of code does, naming that file.
  trust::CarryAllowances(allowedBefore, path, macroFile ? *akt_ : *main_);
  // A macro's board saved as a macro file is a part put into a library: the project keeps its
  // file and its folder, and its next save writes the project, not that part.
  const bool partOnly = macroFile && akt_ != main_.get();
  if (!partOnly) {
    SetProjectName(path);
    trust::VouchFor(*main_);
  }
  if (firstSave && !trust::IsAllowed(path, trust::Collect(*main_)))
    trust::SayWhyAskedAgain(ByLanguage(
        "Erneut gefragt, weil das Projekt jetzt gespeichert ist: Seine Programmstarts laufen nun in seinem Ordner, "
        "und ihre relativen Namen meinen Dateien dort."_a,
        "Asked again because the project is saved now: its program starts now run in its folder, and their relative "
        "names mean files there.",
        "Redemandé parce que le projet est maintenant sauvegardé : ses lancements de programmes s'exécutent "
        "désormais dans son dossier, et leurs noms relatifs désignent des fichiers de ce dossier."_a));
  AddHistory(path);
  if (!IsShippedFile(path)) NoteOwnProjectFolder(files::FolderPart(path));
  // A macro file of a macro's board holds only that board: the project stays as changed.
  if (!macroFile || akt_ == main_.get()) MarkUnchanged();
  if (macroFile) {
    MakroFolder = files::FolderPart(path);
    if (OnMakroFolderChanged) OnMakroFolderChanged();
  }
  return true;
}

namespace {
// "..", "." dropped where that names the same file (not through a folder link, whose ".."
// leads elsewhere).
std::string AbsoluteName(const std::string& path) {
  const std::string native = files::NativeSeparators(path);
  if (native.empty() || native[0] == '/') return path;
  const std::string full = files::CurrentDir() + path;
  const std::string plain = std::filesystem::path(full).lexically_normal().string();
  struct stat a {}, b {};
  if (plain != full && ::stat(files::OsPath(full).c_str(), &a) == 0 && ::stat(files::OsPath(plain).c_str(), &b) == 0 &&
      a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    return plain;
  return full;
}
}  // namespace

bool TProject::RefusedDuringRun() const {
  if (!RunIsOn()) return false;
  // Said among the run's notes, which hold nobody up; a box would stand in front of the run.
  devnotes::Add(ByLanguage("Projekt", "Project", "Projet"),
                ByLanguage("Das laufende Projekt wird w\xE4hrend des Laufs nicht ersetzt, ge\xF6" "ffnet oder "
                           "gespeichert - erst den Lauf beenden (Esc).",
                           "The running project is not replaced, opened or saved during the run - stop the run first "
                           "(Esc).",
                           "Le projet en cours n'est ni remplac\xE9, ni ouvert, ni sauvegard\xE9 pendant l'ex\xE9"
                           "cution - arr\xEAtez d'abord l'ex\xE9" "cution (Esc)."));
  return true;
}

bool TProject::OpenProject(const std::string& path) {
  if (RefusedDuringRun() || !AskSave()) return false;
  // A relative name ("x.prj", "../b/x.prj" from the command line) is taken relative to the
  // current directory and kept as a full name: the current directory moves to the project's
  // folder below, and the title, the recent files and every later save must not depend on it.
  std::string full = AbsoluteName(path);
  ByteBuffer data;
  if (!CheckFile(full, OpenCaption(), data)) return false;
  const int version = FileVersion;

  // The open project in memory, to be put back when the file fails part way.
  const bool compMod = CompModMode;
  CompModMode = false;
  ByteBuffer snapshot = WriteProjectStream(false);
  CompModMode = compMod;
  const std::string oldName = projectFile_;
  const std::string oldFolder = ProjectFolder;
  const std::string unchangedBefore = unchanged_;
  // And what its answers hold, by each component's place: put back with it, as an open puts
  // them for what it read, so that nothing asks again for want of them.
  const trust::Standing standingBefore = trust::StandingOf(*main_);

  Busy busy;
  // The project's folder becomes the current directory and stays so after the open: a start
  // that names its script beside the project ("/bin/sh tool.sh") runs it there, wherever the
  // program was started from, and a compiled program runs in its own folder. A library read
  // leaves a project without a file, so the folder the program was started in.
  NewProject();
  std::string folder = files::FolderPart(full);
  if (folder.size() > 1) folder.pop_back();
  EnterFolderOf(full);
  if (!ReadingBibo) ProjectFolder = folder;
  try {
    TReader r(data);
    ReadHeader(r);
    FileVersion = version;
    ReadSections(r);
  } catch (const std::exception& e) {
    ShowError(e.what());
    NewProject();
    CompModMode = false;
    try {
      TReader back(snapshot);
      ReadHeader(back);
      ReadSections(back);
    } catch (const std::exception&) {
      NewProject();  // cannot happen for a stream this program wrote; an empty project then
    }
    CompModMode = compMod;
    FileVersion = version;
    ProjectFolder = oldFolder;
    SetProjectName(oldName);
    trust::PutBack(*main_, standingBefore);
    main_->TidyAllWires();
    main_->SelectAll(false);
    if (panel_) panel_->AfterRead();
    unchanged_ = unchangedBefore;
    return false;
  }
  // The backup opens as an untitled copy: a save asks for a name, and the next run's backup
  // cannot overwrite what the user saved.
  const bool backup = IsBackupFile(full);
  // A library read is no project file either: the project it leaves has no file, and no folder.
  SetProjectName(backup || ReadingBibo ? std::string() : full);
  // What the user allowed for this file is for what it holds; the backup is another project.
  if (!backup) trust::VouchFor(*main_);
  main_->TidyAllWires();
  main_->SelectAll(false);
  if (OnZoomToObjects) OnZoomToObjects(*main_);
  if (!backup) AddHistory(full);
  if (!backup && !IsShippedFile(full)) NoteOwnProjectFolder(files::FolderPart(full));
  if (panel_) panel_->AfterRead();
  if (OnBoardsChanged) OnBoardsChanged();
  MarkUnchanged();
  return true;
}

bool TProject::AskSave() {
  if (main_->Count() == 0 || CompiledMode || !Modified()) return true;
  static const std::string t[3] = {"Möchten Sie die aktuelle Schaltung speichern?"_a, "Save changes?",
                                   "Sauvegarder modifications ?"};
  // Yes stays the answer of Enter on an example that came with the program too: its save is a
  // "Save as" in the user's folder, which leaves the example as it is, and No would throw the
  // changes away at the key users press.
  ui::Answer a = ui::Ui().MessageBox("Kelvanto", ByLanguage(t), ui::Buttons::YesNoCancel, ui::Icon::Question);
  // A save that did not happen (its dialog cancelled, the file not written) cancels the
  // command that asked, so nothing unsaved is thrown away.
  if (a == ui::idYes) return Save();
  return a == ui::idNo;
}

void TProject::NewProject() {
  if (RefusedDuringRun()) return;
  Busy busy;
  akt_ = main_.get();
  main_->SelectAll(true);
  main_->DeleteSelected();
  main_->Repaint();
  boards_ = {main_.get()};
  if (panel_) panel_->Clear();
  SetProjectName("");
  if (OnBoardsChanged) OnBoardsChanged();
  MarkUnchanged();
  if (OnProjectReplaced) OnProjectReplaced();
}

void TProject::New() {
  if (!RefusedDuringRun() && AskSave()) NewProject();
}

namespace {
ui::FileDialogSetup ProjectOpenSetup(const std::string& folder) {
  static const std::string filter[3] = {"Projektdatei|*.prj|Makro|*.mak", "Project|*.prj|Macro|*.mak",
                                        "Projet|*.prj|Macro|*.mak"};
  ui::FileDialogSetup s;
  s.Filter = ByLanguage(filter);
  s.FilterIndex = 1;
  s.DefaultExt = "prj";
  s.FileName = "*.prj";
  s.InitialDir = folder;
  return s;
}
}  // namespace

bool TProject::Open() {
  if (RefusedDuringRun()) return false;
  auto path = ui::Ui().OpenFileDialog(ProjectOpenSetup(ProjectFolder));
  return path && OpenProject(*path);
}

bool TProject::Examples() {
  if (RefusedDuringRun()) return false;
  static const std::string t[3] = {"Beispiele", "Examples", "Exemples"};
  auto path = ui::Ui().OpenFileDialog(ProjectOpenSetup(ProgramFolder + ByLanguage(t)));
  return path && OpenProject(*path);
}

bool TProject::Save() {
  if (RefusedDuringRun()) return false;
  // The program's own examples stay as they came: their changes go to a file of the user's.
  if (!projectFile_.empty() && !IsShippedFile(projectFile_)) return SaveProject(projectFile_);
  return SaveAs();
}

bool TProject::SaveAs() {
  if (RefusedDuringRun()) return false;
  static const std::string title[3] = {"Projekt speichern", "Save project", "Sauvegarder projet"};
  static const std::string filter[3] = {"Projektdatei|*.prj", "Project|*.prj", "Projet|*.prj"};
  ui::FileDialogSetup s;
  s.Title = ByLanguage(title);
  s.Filter = ByLanguage(filter);
  s.FilterIndex = 1;
  s.DefaultExt = "prj";
  s.FileName = "*.prj";
  s.InitialDir = ProjectSaveFolder();
  s.OverwritePrompt = s.HideReadOnly = s.PathMustExist = true;
  auto path = AskSaveFile(s);
  if (!path || !NamesFromTheFolderStay(*path) || !SaveProject(*path)) return false;
  ProjectFolder = files::FolderPart(*path);
  try {
    if (panel_ && panel_->AutoSave()) panel_->SaveDefaultSet(*path);
    TMemIniFile ini;
    trust::ReadOwnIni(ini, TRunController::ValuesFile(*path, files::UserDir()));
    main_->SaveDefaultSet(ini);
    TRunController::WriteValuesFile(ini, *path, files::UserDir());
  } catch (const std::exception& e) {
    ShowError(e.what());  // the project itself is saved
  }
  return true;
}

namespace {
// A name a component keeps relative to the project's folder in the form a file row stores it in
// when its full name cannot be stored.
bool NamedFromTheFolder(const std::string& text) {
  return text.size() > 2 && text[0] == '.' && (text[1] == '/' || text[1] == '\\');
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (files::OsPath(files::WithSlash(a)) == files::OsPath(files::WithSlash(b))) return true;
  struct stat x {}, y {};
  return ::stat(files::OsPath(a).c_str(), &x) == 0 && ::stat(files::OsPath(b).c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// Every text each component of the board (and of its macros' boards) writes into the project,
// with the component's name.
void TextsOf(TPlatine& board, const std::function<void(const std::string&, const std::string&)>& seen) {
  for (const auto& up : board.Objects()) {
    TBauteil* o = up.get();
    if (auto* m = dynamic_cast<TMakro*>(o)) {
      if (TPlatine* inner = m->InnerBoard()) TextsOf(*inner, seen);
      continue;
    }
    auto* c = dynamic_cast<TIOBauteil*>(o);
    const std::string owner = c ? ComponentTitle(*c) : std::string(o->ClassName());
    // Only its file rows name files: a text, a start's parameters are read as they are.
    const std::vector<std::string> rows = o->FileRows();
    ByteBuffer scratch;
    TWriter w(scratch);
    w.OnString = [&](const std::string& text) {
      if (std::find(rows.begin(), rows.end(), text) != rows.end()) seen(owner, text);
    };
    o->writeToStream(w);
    if (c && c->FPElement && board.OnWriteFPDaten) board.OnWriteFPDaten(board, *c, w);
  }
}
}  // namespace

bool TProject::NamesFromTheFolderStay(const std::string& path) {
  // Such a name is found from the current folder, which is the project's while it is open.
  const std::string from = files::CurrentDir();
  if (from.empty() || SameFolder(from, files::FolderPart(path))) return true;
  std::string owner, name;
  auto seen = [&](const std::string& who, const std::string& text) {
    if (name.empty() && NamedFromTheFolder(text)) {
      owner = who;
      name = text;
    }
  };
  {
    if (panel_) panel_->BeforeWrite(*main_, false);
    struct After {
      TProjectPanel* p;
      ~After() {
        if (p) p->AfterWrite();
      }
    } after{panel_};
    TextsOf(*main_, seen);
    if (panel_ && name.empty()) {
      const std::vector<std::string> rows = panel_->FileRows();
      ByteBuffer scratch;
      TWriter w(scratch);
      w.OnString = [&](const std::string& text) {
        if (std::find(rows.begin(), rows.end(), text) != rows.end())
          seen(ByLanguage("Frontplatte", "Front panel", "Panneau de contr\xF4le"), text);
      };
      panel_->WriteDesignSection(w, *main_);
      panel_->WriteWindowSection(w);
    }
  }
  if (name.empty()) return true;
  ShowError(ByLanguage(
      owner + ": Die Datei " + name + " ist vom Ordner des Projekts aus benannt (" + from +
          "); in einem anderen Ordner gespeichert, bezeichnete das Projekt damit eine andere Datei. Es wurde nichts "
          "gespeichert: Speichern Sie das Projekt in seinem Ordner, oder w\xE4hlen Sie zuerst eine andere Datei f\xFCr " +
          owner + ".",
      owner + ": its file " + name + " is named from the project's folder (" + from +
          "); saved in another folder, the project would name another file by it. Nothing was saved: save the "
          "project in its own folder, or choose another file for " +
          owner + " first.",
      owner + " : son fichier " + name + " est nomm\xE9 depuis le dossier du projet (" + from +
          ") ; sauvegard\xE9 dans un autre dossier, le projet d\xE9signerait par ce nom un autre fichier. Rien n'a "
          "\xE9t\xE9 sauvegard\xE9 : sauvegardez le projet dans son dossier, ou choisissez d'abord un autre fichier pour " +
          owner + "."));
  return false;
}

void TProject::OpenHistory(int index) {
  if (RefusedDuringRun() || index < 1 || index > 4) return;
  std::string path = history_[static_cast<std::size_t>(index - 1)];
  if (path.size() > 1) OpenProject(path);
}

// ---- macros -----------------------------------------------------------------------------------

void TProject::MacroRefusal(const std::string& text) {
  static const std::string t[3] = {"Als Makro speichern (", "Save as macro (", "Sauvegarder comme une macro ("};
  ui::Ui().MessageBox(ByLanguage(t) + TabCaption(TabIndex()) + ")", text, ui::Buttons::OK, ui::Icon::Information);
}

bool TProject::SaveAsMacro() {
  if (RefusedDuringRun()) return false;
  if (akt_->CountMakroPins() == 0) {
    static const std::string t[3] = {
        "Diese Schaltung hat keine Pins für Makros definiert.\rWechseln Sie evt. in das Innenleben eines "
        "Makros\rum dieses zu ändern und zu speichern."_a,
        "Missing macro pins!\rActivate a macro circuit or add macro pins\rbefore saving as macro.",
        "Aucune broche macro n'est présente !\rActivez un circuit macro ou ajoutez des broches macro\ravant de "
        "sauvegarder comme une macro."_a};
    MacroRefusal(ByLanguage(t));
    return false;
  }
  bool onePanel = !panel_ || panel_->ShowsMakroDesign() || panel_->PanelCount() < 2;
  if (!onePanel) {
    static const std::string t[3] = {
        "Diese Schaltung verwendet mehr als eine Frontplatte.\rDies ist für Makros nicht erlaubt. Setzen Sie "
        "alle Bedienungs-\relemente des Makros nur auf eine Frontplatte."_a,
        "This circuit contains more than one front panel.\rMove all macro controls to a single front panel\rbefore "
        "saving as macro.",
        "Ce circuit dispose de plusieurs panneaux de contrôle.\rDéplacez toutes les commandes de macro sur un seul "
        "panneau de contrôle\ravant de sauvegarder comme une macro."_a};
    MacroRefusal(ByLanguage(t));
    return false;
  }
  static const std::string title[3] = {"Makro speichern", "Save macro", "Sauvegarder macro"};
  static const std::string filter[3] = {"Makro|*.mak", "Macro|*.mak", "Macro|*.mak"};
  ui::FileDialogSetup s;
  s.Title = ByLanguage(title);
  s.Filter = ByLanguage(filter);
  s.FilterIndex = 1;
  s.DefaultExt = "mak";
  s.FileName = "*.mak";
  s.InitialDir = MakroFolder;
  s.OverwritePrompt = s.HideReadOnly = s.PathMustExist = true;
  auto path = AskSaveFile(s);
  return path && SaveProject(*path);
}

bool TProject::ImportMacro() {
  if (RefusedDuringRun()) return false;
  ui::FileDialogSetup s = ProjectOpenSetup(MakroFolder);
  s.FilterIndex = 2;
  s.DefaultExt = "mak";
  s.FileName = "*.mak";
  auto path = ui::Ui().OpenFileDialog(s);
  return path && ImportMakro(*path, true, *akt_) != nullptr;
}

TMakro* TProject::ReadMakro(TReader& r, const std::string& path, int version, TPlatine& board) {
  if (board.MakroDepth() >= limits::kMaxMakroDepth) throw StreamError(StreamError::InvalidValue);
  auto made = std::make_unique<TMakro>();
  TMakro& m = *made;
  if (!path.empty()) m.SetMakroName(WithoutExtension(files::FileNamePart(path)).substr(0, 10));
  if (panel_) m.SetDesign(panel_->NewMakroDesign(m, board));
  auto innerBoard = std::make_unique<TPlatine>();
  TPlatine& inner = *innerBoard;
  inner.ParentBoard = &board;
  inner.TopBoard = board.TopBoard;
  inner.Palette = board.Palette;
  inner.CopyBuffer = CopyStream;
  WireBoard(inner);
  m.SetInnerBoard(std::move(innerBoard));
  try {
    inner.readFromStream(r, version, true);
    if (TMakroDesign* d = m.Design()) {
      d->ReadSection(r, version);
      d->FitToElements();
    }
  } catch (...) {
    ComponentRemoved(board, m);  // its design goes from the board's design
    throw;
  }
  inner.TidyAllWires();
  m.SetPinCount(inner.CountMakroPins());
  for (int a = 1; a <= m.PinTotal(); ++a) m.SetPinName(a, inner.MakroPinName(a));
  board.AddBauteil(std::move(made));
  m.Board = &inner;  // as for a macro read from a circuit section
  BindMakro(m);
  if (TMakroDesign* d = m.Design()) d->UpdateVisible();
  return &m;
}

TMakro* TProject::ImportMakro(const std::string& path, bool placeAtMouse, TPlatine& board) {
  // A running board takes nothing: read in here, the macro would stay on it unstepped (the
  // paste that lets it follow the mouse is refused) and be saved after the run.
  if (board.RunLocked()) return nullptr;
  ByteBuffer data;
  if (!CheckFile(path, OpenCaption(), data)) return nullptr;
  TMakro* m = nullptr;
  try {
    Busy busy;
    TReader r(data);
    ReadHeader(r);
    m = ReadMakro(r, path, FileVersion, board);
    board.SelectAll(false);
    board.Select(m, true);
    if (placeAtMouse) {
      // Cut and pasted again so that it follows the mouse, through a stream of its own: the
      // user's copy buffer keeps what it holds.
      ByteBuffer own;
      TWriter w(own);
      board.writeToStream(w, true, false);
      board.DeleteSelected();
      m = nullptr;
      FileVersion = kFormatVersion;
      board.PasteFromStream(own, kFormatVersion);
      // The pasted objects are the selected ones (the macro and its pin stubs).
      for (const auto& o : board.Objects())
        if (auto* pm = dynamic_cast<TMakro*>(o.get()); pm && pm->GetSelected()) m = pm;
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
    return nullptr;
  }
  if (placeAtMouse && m && OnPlaceAtMouse) OnPlaceAtMouse(board);
  if (panel_) panel_->RefreshTransparent();
  if (board.OnAktTools) board.OnAktTools(board);
  return m;
}

// ---- backup and "comp.mod" ----------------------------------------------------------------------

std::string TProject::BackupFile() { return files::UserDir() + "Backup.prj"; }

bool TProject::IsBackupFile(const std::string& path) {
  return Lower(files::NativeSeparators(path)) == Lower(files::NativeSeparators(BackupFile()));
}

std::string TProject::SaveBackup() {
  // Written beside the project, never as it: the backup takes no name and no history entry, so
  // nothing the user saves can be where the next run's backup goes. It is written at every
  // start, an unattended one too: what went wrong is answered, never shown in a box.
  ByteBuffer data;
  try {
    data = WriteProjectStream(false);
  } catch (const std::exception& e) {
    return e.what();
  }
  if (!files::WriteAllAtomic(BackupFile(), data)) return CannotWriteFileMessage(BackupFile(), errno);
  return {};
}

bool TProject::SaveCompMod(const std::string& path) {
  if (std::string outside = OutsideLimitsText(*main_); !outside.empty()) {
    ShowError(outside);
    return false;
  }
  CompModMode = true;
  ByteBuffer data;
  try {
    data = WriteProjectStream(false);
  } catch (const std::exception& e) {
    CompModMode = false;
    ShowError(e.what());
    return false;
  }
  CompModMode = false;
  if (!files::WriteAllAtomic(path, data)) {
    ShowError(CannotWriteFileMessage(path, errno));
    return false;
  }
  return true;
}

bool TProject::LoadCompMod(const std::string& path) {
  CompModMode = true;
  bool ok = OpenProject(path);
  CompModMode = false;
  return ok;
}

// ---- history ------------------------------------------------------------------------------------

namespace {
// Whether two names of the recent list are one file, as the file system tells: one device and
// inode where both exist (a link, "sub/../", a folder mounted without letter case), else one
// path once "." and ".." are taken out. Letter case alone makes no two names one: here "A.prj"
// and "a.prj" are two files.
bool SameProjectFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(files::OsPath(files::NativeSeparators(a)).c_str(), &sa) == 0 &&
      ::stat(files::OsPath(files::NativeSeparators(b)).c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return std::filesystem::path(files::OsPath(files::NativeSeparators(a))).lexically_normal() ==
         std::filesystem::path(files::OsPath(files::NativeSeparators(b))).lexically_normal();
}
}  // namespace

void TProject::AddHistory(const std::string& path) {
  // Examples are the program's, not the user's own work: they would push it out.
  if (Lower(Extension(path)) != ".prj" || CompiledMode || IsBackupFile(path) || IsShippedFile(path)) return;
  // The list is an INI's values, which cannot hold a line break: such a name stays unlisted (the
  // project itself is kept under it; the settings keep the folder they held before).
  if (HoldsLineBreak(path)) return;
  // A project already listed keeps its place and the name it was listed by: the list is the
  // order in which projects first came, not the order of use.
  for (const std::string& h : history_)
    if (!h.empty() && SameProjectFile(h, path)) return;
  for (std::size_t i = history_.size() - 1; i > 0; --i) history_[i] = history_[i - 1];
  history_[0] = path;
  WriteHistory();
  if (OnHistoryChanged) OnHistoryChanged();
}

void TProject::WriteHistory() {
  if (CompiledMode) return;
  try {
    TIniFile ini(SettingsIniPath);
    for (std::size_t i = 0; i < history_.size(); ++i)
      ini.WriteString("History", "D" + std::to_string(i + 1), history_[i]);
  } catch (const EIniFileException&) {
    // The menu still shows the entries; they are only not remembered for the next start.
  }
}

void TProject::ReadHistory() {
  TIniFile ini(SettingsIniPath);
  std::size_t n = 0;
  history_ = {};
  // A backup listed by an earlier version is left out.
  for (std::size_t i = 0; i < history_.size(); ++i) {
    std::string p = ini.ReadString("History", "D" + std::to_string(i + 1), "");
    if (!IsBackupFile(p)) history_[n++] = p;
  }
  if (OnHistoryChanged) OnHistoryChanged();
}

std::string TProject::HistoryCaption(int index) const {
  if (index < 1 || index > 4) return {};
  const std::string& p = history_[static_cast<std::size_t>(index - 1)];
  if (p.size() <= 1) return {};
  return "&" + std::to_string(index) + " " + p;
}
