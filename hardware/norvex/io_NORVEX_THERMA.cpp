#include "hardware/norvex/io_NORVEX_THERMA.h"
#include "hardware/BoundSeams.h"

#include <typeinfo>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/norvex/ThermaConfigSeam.h"
#include "platform/Clock.h"

namespace {
TThermaConfigEditor* g_editor = nullptr;

// Between the rounds of the upload: the windows run (at a run start with the user's input held
// back, as for the whole preparation), the progress window's Cancel and the start's Stop or Esc
// are heard.
bool ProgramIdle() {
  RunPlatform().ProcessMessages(false);
  if (!WaitNoSleep) RunPlatform().Sleep(1);
  auto* pw = dynamic_cast<TDeviceProgress*>(GetProgressWindow());
  return !StartCancelled && !(pw && pw->Cancelled());
}
}  // namespace

void SetThermaConfigEditor(TThermaConfigEditor* editor) { g_editor = editor; }
bool ThermaConfigEditorBound() { return g_editor != nullptr; }
TThermaConfigEditor* ThermaConfigEditor() { return g_editor; }

TThermaIdle TNORVEX_THERMA::UploadIdle = ProgramIdle;

void TNORVEX_THERMADigitalPort::Setup(char letter) {
  FreePins();
  std::string pinPrefix;
  if (letter == 'B' || letter == 'C') {
    Name = std::string("Digital Out ") + letter;
    pinPrefix = std::string("D") + letter;
  } else {
    const char shown = static_cast<char>(letter - 2);
    Name = std::string("Read ") + shown;
    pinPrefix = std::string(1, shown);
  }
  for (int i = 0; i < 6; ++i) AddPin(Name + std::to_string(i), pinPrefix + std::to_string(i), 0, 5.0L, false).PinKind = 1;
}

TNORVEX_THERMA::TNORVEX_THERMA() {
  Name = "\xB5KOV / THERMA3";
  FreePorts();
  for (char letter : {'D', 'E', 'B', 'C'}) {
    auto& p = AddPort(std::make_unique<TNORVEX_THERMADigitalPort>());
    p.Setup(letter);
    p.SetInputPort(letter == 'D' || letter == 'E');
  }
  BuildPinList();
  UpdatePorts();
}

void TNORVEX_THERMA::SetDeviceDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br57600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

TThermaPacket TNORVEX_THERMA::BuildRequest() {
  TThermaPacket p{};
  p[0] = 'B';
  for (int i = 0; i < 6; ++i) {
    p[1 + static_cast<std::size_t>(i)] = Port(2).Pin(i).GetValue() > 2.5L ? '1' : '0';
    p[7 + static_cast<std::size_t>(i)] = Port(3).Pin(i).GetValue() > 2.5L ? '1' : '0';
  }
  return p;
}

void TNORVEX_THERMA::TakeReply(const std::string& line) {
  Config.ParseReply(line);
  for (int i = 0; i < 6; ++i) {
    Port(0).Pin(i).SetValue(ThermaPinValue(Config.Channels[static_cast<std::size_t>(i)].Value));
    Port(1).Pin(i).SetValue(ThermaPinValue(Config.Channels[static_cast<std::size_t>(6 + i)].Value));
  }
}

void TNORVEX_THERMA::MachEsJetzt() {
  if (!PortRunning || !LineOpen(comm_)) return;
  serial::TCate& c = *comm_;
  try {
    if (!Settled) {
      if (TicksSince(StartedAt) < kSettleMs) return;
      c.PurgeIn();
      c.PurgeOut();
      Settled = true;
    }
    if (!AwaitingAnswer) {
      const std::uint32_t now = TickCount();
      if (!DelayPassed(LastRequest, RequestDelay, now)) return;
      LastRequest = now;
      const TThermaPacket p = BuildRequest();
      c.Write(p.data(), static_cast<int>(p.size()));
      AwaitingAnswer = true;
      Reader.Start();
    }
    if (Reader.Poll(c)) {
      AwaitingAnswer = false;
      if (Config.OnReply) Config.OnReply();
      TakeReply(Reader.Line);
    } else if (Reader.TimedOut()) {
      // A silent module is asked again: the pins show 0 meanwhile, the next reply counts.
      ++ReplyTimeouts;
      c.PurgeIn();
      AwaitingAnswer = false;
      TakeReply("Timeout");
    }
  } catch (const serial::ECommError&) {
    AwaitingAnswer = false;
  }
}

void TNORVEX_THERMA::SimStart() {
  AwaitingAnswer = true;
  TSerialInterface::SimStart();
  ReplyTimeouts = 0;
  LastUploadOk = false;
  if (LineOpen(comm_)) {
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  AwaitingAnswer = false;
  Settled = true;
  if (AutoUpload && LineOpen(comm_)) {
    TProgressWindow* pw = GetProgressWindow();
    auto* cancel = dynamic_cast<TDeviceProgress*>(pw);
    if (pw) {
      pw->SetCaption(BiboName() + ": " + Translate("Konfiguration"));
      pw->SetPosition(0);
      if (cancel) cancel->SetCancelable(true);
      pw->Show();
    }
    try {
      LastUploadOk = Config.Upload(*comm_, false, LanguageIndex, UploadIdle, [pw](int done, int total) {
        if (pw) pw->SetPosition(done * 100 / total);
      });
    } catch (const serial::ECommError&) {
    }
    if (cancel) cancel->SetCancelable(false);
    if (pw) pw->Close();
  } else {
    StartedAt = TickCount();
    Settled = false;
  }
}

void TNORVEX_THERMA::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg || typeid(*this) != typeid(TNORVEX_THERMA)) return;
  TPropRows& rows = KonfigDlg->Rows();
  static std::int32_t result = 0;
  // The serial base's COM row (its port row follows it); the form's COM box shows and sets it.
  int comRow = 0;
  for (int i = 0; i < rows.RowCount(); ++i)
    if (rows.Row(i).Name() == "COM") comRow = i;
  if (ThermaConfigEditor())
    rows.AddDialogProp(Translate("Konfiguration"), result, [this, comRow] {
      TPropRows& r = KonfigDlg->Rows();
      std::int32_t com = r.Row(comRow).ItemIndex();
      const int answer = ThermaConfigEditor()->Edit(Config, com);
      if (answer == 1) r.Row(comRow).SetItemIndex(std::clamp(com, 0, 99));
      return answer;
    });
  rows.AddCheckProp("Auto-Upload", AutoUpload);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms] ", RequestDelay, 120, 5300, 0);
}

void TNORVEX_THERMA::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
  w.Integer(RequestDelay);
  Config.WriteChannels(w);
  w.Boolean(AutoUpload);
}

void TNORVEX_THERMA::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  CheckPinCounts(*this, {6, 6, 6, 6});
  TRecordField field("COM port");
  const std::uint8_t com = r.RawU8();
  field.Is("Request delay");
  const std::int32_t delay = r.Integer();
  TThermaConfig cfg;
  field.Is("Channels");
  cfg.ReadChannels(r);
  field.Is("Auto upload");
  const bool autoUpload = r.Boolean();
  SetCom(com);
  RequestDelay = std::clamp(delay, 0, 5300);
  Config.Assign(cfg);
  AutoUpload = autoUpload;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TNORVEX_THERMA, "Norvex.bib");
