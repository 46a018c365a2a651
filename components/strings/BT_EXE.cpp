// Program start: the configured one and the one that takes everything from its inputs. Both
// start a program or open a document when their trigger falls, through the system's program
// start without a shell.
#include <cmath>

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/ComponentTitle.h"
#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustNames.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"

KEL_REGISTER_CLASS(TBTEXE);
KEL_REGISTER_CLASS(TBTEXEPARAM);

namespace {

void DrawX(Canvas& c, const TIOBauteil& b) {
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(40);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(b.Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  int cx = b.Body.Left + (b.Body.Right - b.Body.Left) / 2, cy = b.Body.Top + (b.Body.Bottom - b.Body.Top) / 2;
  c.TextOut(cx - 10, cy - 34, "X");
  c.Brush.SetStyle(bsSolid);
}

std::string NamePart(const std::string& path) {
  std::size_t at = path.find_last_of("\\/:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// ---- configured program start --------------------------------------------------------------------

TBTEXE::TBTEXE() {
  Prefix = "EXE";
  HelpContext = 18555;
  HasOptions = true;
  ClassDataVersion = 6;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTEXE::BiboName() const { return strings::ByLanguage("Programm starten", "Execute", "Exécuter"); }
void TBTEXE::NameInputs() { strings::NamePins(Inputs(), {"|E"}); }
void TBTEXE::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawX(c, *this);
}

void TBTEXE::Calculate() {
  if (Previous && !GetInputBool(0) && !OutsideIdle && trust::MayAct(*this, StartAction())) {
    int show = WindowState == 0 ? 5 : WindowState == 1 ? 6 : WindowState == 2 ? 3 : -1;
    if (show >= 0) sys::ShellExecute({Action, File, Parameters, "", show});
  }
  Previous = GetInputBool(0);
}

void TBTEXE::SimStart() { Previous = false; }

TOutsideAction TBTEXE::StartAction() const {
  std::string what = Translate("startet:"_a) + " " + (Action.empty() ? std::string() : Action + " ") + File;
  if (!Parameters.empty()) what += " " + Parameters;
  return {nullptr, what,
          "program\n" + Action + "\n" + File + "\n" + Parameters + "\n" + std::to_string(WindowState) + "\n" +
              trust::StartedFiles(File, Parameters)};
}

void TBTEXE::OutsideActions(std::vector<TOutsideAction>& out) {
  if (File.empty()) return;
  out.push_back(StartAction());
}

int TBTEXE::Eigenschaften() {
  const std::vector<std::string> states = {Translate("Maximiert"), Translate("Normal"), Translate("Minimiert")};
  const std::vector<std::string> actions = {"OPEN", "PRINT", "EXPLORE"};
  std::int32_t index = WindowState == 0 ? 1 : WindowState == 1 ? 2 : WindowState == 2 ? 0 : -1;
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18555);
  TPropRows& rows = dlg.Rows();
  const std::string filter = Translate("Datei") + " (*.*)|*.*";
  rows.AddFileProp(Translate("Datei") + " [*.*]", File, "", filter, 300, 0);
  rows.AddFileProp(Translate("Parameter"), Parameters, "", filter, 300, 0);
  rows.AddComboProp(Translate("Fenster"), index, 80, states);
  rows.AddEditComboProp(Translate("Aktion"), Action, 80, actions);
  const bool design = strings::DesignTime();
  std::string label = GetLabel();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  const std::string before = StartAction().What + "\n" + std::to_string(WindowState);
  int result = dlg.ShowModal();
  if (index == 0) WindowState = 2;
  if (index == 1) WindowState = 0;
  if (index == 2) WindowState = 1;
  if (design && label != GetLabel()) SetLabel(label);
  // Changed during the run: what was allowed at the run's start is another start, so this one
  // stays idle for the rest of the run. Said in the run's notes, never in a box that would
  // hold the run.
  if (Running && before != StartAction().What + "\n" + std::to_string(WindowState))
    devnotes::Add(ComponentTitle(*this),
                  CompiledMode ? ByLanguage("während des Laufs geändert: startet in diesem Lauf nicht mehr und bleibt "
                                            "untätig, denn so wurde es beim Compilieren nicht erlaubt"_a,
                                            "changed during the run: it starts no more in this run and stays idle, as "
                                            "it was not allowed so when it was compiled",
                                            "modifié pendant l'exécution : il ne se lance plus pendant cette exécution "
                                            "et reste inactif, car il n'a pas été autorisé ainsi à la compilation"_a)
                               : ByLanguage("während des Laufs geändert: startet in diesem Lauf nicht mehr; der "
                                            "nächste Start des Projekts fragt"_a,
                                            "changed during the run: it starts no more in this run; the project's "
                                            "next start asks",
                                            "modifié pendant l'exécution : il ne se lance plus pendant cette "
                                            "exécution ; le prochain lancement du projet demande"_a));
  return result;
}

std::string TBTEXE::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  std::string name = NamePart(File);
  if (!name.empty()) h += "\r" + name;
  return h;
}

void TBTEXE::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(File);
  w.String(Parameters);
  w.Integer(WindowState);
  w.String(Action);
}

void TBTEXE::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  if (InputCount() != 1 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
  std::string file = r.String(), params, action;
  std::int32_t state = 2;
  if (ClassDataVersion < 5) {
    // The old layout kept a quoted file name, a blank and the parameters in one text.
    std::size_t b = file.rfind('"');
    if (b != std::string::npos) {
      params = b + 2 < file.size() ? file.substr(b + 2, 255) : std::string();
      file = b >= 1 ? file.substr(1, b - 1) : std::string();
    }
  } else {
    params = r.String();
    state = r.Integer();
    if (ClassDataVersion >= 6) action = r.String();
  }
  File = FindDataFile(file);
  Parameters = params;
  WindowState = state;
  Action = action;
  ClassDataVersion = 6;
}

// ---- program start from inputs -------------------------------------------------------------------

TBTEXEPARAM::TBTEXEPARAM() {
  Prefix = "EXEC";
  HelpContext = 18555;
  SetInputCount(6);
  SetOutputCount(0);
}

std::string TBTEXEPARAM::BiboName() const { return "ShellExecute"; }
void TBTEXEPARAM::NameInputs() { strings::NamePins(Inputs(), {"$PRG", "$PAR", "$DIR", "$ACT", "WS", "|E"}); }
void TBTEXEPARAM::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawX(c, *this);
}

void TBTEXEPARAM::Calculate() {
  const bool t = GetInputBool(5);
  if (Previous && !t && !OutsideIdle && trust::MayAct(*this, StartAction())) {
    const Value ws = std::nearbyint(GetInputValue(4));
    const int show = std::isfinite(ws) && ws > -2147483648.0L && ws < 2147483648.0L ? static_cast<int>(ws) : 0;
    const sys::ShellRequest request{GetInputString(3), GetInputString(0), GetInputString(1), GetInputString(2), show};
    // What its inputs name now is known only now: a name that spells no text is not started, and said.
    if (const std::string never = trust::NotStartedReason(request.File, request.Parameters); !never.empty())
      devnotes::Add(ComponentTitle(*this), trust::Readable(never));
    else
      sys::ShellExecute(request);
  }
  Previous = t;
}

void TBTEXEPARAM::SimStart() { Previous = false; }

// What it starts is known only during the run: any command at all, whatever a file or a message
// feeding its inputs says next time. Nothing of that can be checked before the start, so the
// answer is never remembered (the "cannot follow" line) and the question says why.
TOutsideAction TBTEXEPARAM::StartAction() const {
  return {nullptr, Translate("startet jeden Befehl, den seine Eingänge nennen"_a), "program from inputs\ncannot follow inputs"};
}

void TBTEXEPARAM::OutsideActions(std::vector<TOutsideAction>& out) { out.push_back(StartAction()); }

void TBTEXEPARAM::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  if (InputCount() != 6 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
}
