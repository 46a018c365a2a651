/*
 * Links instances of this program by text items: server components publish their input texts, and
 * client components show or poke them. Servers share one link server, made at first use, and take
 * turns through gTurn and gLastUpdate so that one item at most is refreshed per millisecond. A
 * client's Calculate polls the conversation the board gave it, retries a lost link and copies
 * changed item text to its output. Item names are counted across components in gItemUsers, so
 * CreateItems and FreeItems have to stay paired.
 */
#include "hardware/dde/Dde.h"

#include <cstdio>
#include <map>

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "core/RecordError.h"

KEL_REGISTER_CLASS(TBT_DDE_Client);
KEL_REGISTER_CLASS(TBT_DDE_Client_Poke);
KEL_REGISTER_CLASS(TBT_DDE_Server);

namespace {

// How long a link waits for the server's answer.
constexpr int kLinkTimeoutMs = 1000;
constexpr std::uint32_t kRetryMs = 3000;
constexpr int kMaxInputs = 16;

TBT_DDE_Server* gTurn = nullptr;
std::int64_t gLastUpdate = 0;
// Once set, this stays set, so later runs do not try to start the server again.
bool gServerFailed = false;
// How many components hold each item name: a name two components share (a copy before it is
// renumbered) stays until the last of them lets it go.
std::map<std::string, int> gItemUsers;

// The board makes the conversations through this layer from the first run on.
const bool kFactoryInstalled = [] {
  SetDdeConversationFactory([] { return std::make_unique<TLinkConversation>(); });
  return true;
}();

void CheckCounts(const TIOBauteil& b, int inMin, int inMax, int out) {
  CheckPinCountFields(b.InputCount() >= inMin && b.InputCount() <= inMax, b.OutputCount() == out);
}

bool DesignTime() { return !::Running && !CompiledMode; }

void DrawDde(Canvas& c, const TIOBauteil& b) { b.DrawSymbolText(c, "DDE", b.Selected ? clRed : clBlack); }

}  // namespace

// OpenLink calls this before each connect, so the setting is read again for every new attempt.
void ApplyLinkFolder() {
  TIniFile ini(DevicesIniPath());
  llink::SetFolder(ini.ReadString("Link", "Folder", ""));
}

// ---- conversation --------------------------------------------------------------------------------

bool TLinkConversation::OpenLink(const std::string& service, const std::string& topic) {
  // A second client of a standing link links at once, as a conversation links once.
  if (client_.Linked() && service == Service && topic == Topic) return true;
  ApplyLinkFolder();
  if (!client_.Connect(service, topic, kLinkTimeoutMs)) return false;
  // The new link has been asked for nothing yet, so the items noted before it, or during an
  // earlier link, are requested again.
  for (const std::string& item : advised_) client_.Advise(item);
  return client_.Linked();
}

void TLinkConversation::AttachClient(TIOBauteil& client) {
  if (auto* c = dynamic_cast<TBT_DDE_Client*>(&client)) Advise(c->Item);
}

// Notes the item once for later links, however many clients want it. The request itself goes out
// on every call while linked, even for a known item.
void TLinkConversation::Advise(const std::string& item) {
  bool known = false;
  for (const std::string& a : advised_) known = known || a == item;
  if (!known) advised_.push_back(item);
  if (client_.Linked()) client_.Advise(item);
}

// Each client of a shared conversation calls this in its own cycle, so three clients poll it three
// times. The Linked test comes first, so OnClose answers only a poll that fails on a standing
// link.
void TLinkConversation::Poll() {
  if (client_.Linked() && !client_.Poll() && OnClose) OnClose(*this);
}

// ---- client --------------------------------------------------------------------------------------

TBT_DDE_Client::TBT_DDE_Client() {
  Prefix = "DDEC";
  HelpContext = 18862;
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(1);
}

std::string TBT_DDE_Client::BiboName() const { return ByLanguage("DDE Client", "DDE client", "Client DDE"); }

void TBT_DDE_Client::NameOutputs() {
  if (OutputCount() > 0) Output(0).SetName("$");
}

void TBT_DDE_Client::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawDde(c, *this);
}

void TBT_DDE_Client::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(Server);
  w.String(Topic);
  w.String(Item);
}

void TBT_DDE_Client::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The poke client inherits this method, so the expected pin count depends on the real class: 2
  // inputs for poke, 0 for the plain client.
  const bool poke = dynamic_cast<TBT_DDE_Client_Poke*>(this) != nullptr;
  CheckCounts(*this, poke ? 2 : 0, poke ? 2 : 0, 1);
  TRecordField field("Server");
  // The three texts go into locals first; a read that raises halfway leaves the component's old
  // link data whole. The order must match writeToStream.
  std::string server = r.String();
  field.Is("Topic");
  std::string topic = r.String();
  field.Is("Item");
  std::string item = r.String();
  Server = std::move(server);
  Topic = std::move(topic);
  Item = std::move(item);
}

int TBT_DDE_Client::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(0);
  TPropRows& rows = dlg.Rows();
  std::string server = Server, topic = Topic, item = Item, label = GetLabel();
  bool runtime = RuntimeAdjustable;
  rows.AddEditProp(Translate("Server"), server, 200, 0);
  rows.AddEditProp(Translate("Thema"), topic, 200, 0);
  rows.AddEditProp(Translate("Objekt"), item, 200, 0);
  const bool design = DesignTime();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), runtime);
  }
  const int result = dlg.ShowModal();
  if (result != mrOK) return result;
  Server = server;
  Topic = topic;
  Item = item;
  if (design) {
    RuntimeAdjustable = runtime;
    if (label != GetLabel()) SetLabel(label);
  }
  return result;
}

TLinkConversation* TBT_DDE_Client::Conversation() const { return dynamic_cast<TLinkConversation*>(DdeConversation); }

void TBT_DDE_Client::SimStart() {
  // The first cycle puts the item's text out even when it equals the last one.
  LastText += "x";
  wasLinked_ = DdeLinked;
  // The run start counts as an attempt: a client that begins unlinked makes its own first try 3000
  // ms later.
  lastTry_ = TickCount();
}

void TBT_DDE_Client::SimStop() {
  DdeLinked = false;
  wasLinked_ = false;
}

void TBT_DDE_Client::Calculate() {
  TLinkConversation* conv = Conversation();
  if (!conv) return;
  conv->Poll();
  if (!DdeLinked) {
    const std::uint32_t now = TickCount();
    if (wasLinked_) {
      // The link was lost just now: the next try is 3000 ms from here.
      wasLinked_ = false;
      lastTry_ = now;
      return;
    }
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967000 to 1000 it
    // gives 1296, so the client still waits.
    if (now - lastTry_ < kRetryMs) return;
    // Stamped before OpenLink, which may wait for the server, so the 3000 ms run from the start of
    // one try to the start of the next.
    lastTry_ = now;
    DdeLinked = conv->OpenLink(Server, Topic);
    // OpenLink returns early on a link another client restored, and Item may have been edited
    // since AttachClient noted it, so it is requested here in any case.
    if (DdeLinked) conv->Advise(Item);
    wasLinked_ = DdeLinked;
    return;
  }
  wasLinked_ = true;
  std::string text;
  if (conv->ItemText(Item, text) && text != LastText) {
    LastText = text;
    SetOutputString(0, text);
  }
}

TBT_DDE_Client_Poke::TBT_DDE_Client_Poke() {
  Prefix = "DDECP";
  SetInputCount(2);
}

void TBT_DDE_Client_Poke::NameInputs() {
  if (InputCount() > 0) Input(0).SetName("$");
  if (InputCount() > 1) Input(1).SetName("|CLK");
}

void TBT_DDE_Client_Poke::SimStart() {
  TBT_DDE_Client::SimStart();
  lastClock_ = false;
}

// The base runs first, so the link state is current. While unlinked, lastClock_ stands still: a
// clock that fell meanwhile counts as a falling edge in the first linked cycle.
void TBT_DDE_Client_Poke::Calculate() {
  TBT_DDE_Client::Calculate();
  TLinkConversation* conv = Conversation();
  if (!conv || !DdeLinked) return;
  const bool clock = GetInputBool(1);
  if (clock == lastClock_) return;
  lastClock_ = clock;
  if (!clock) conv->Poke(Item, GetInputString(0).substr(0, llink::kMaxPoke));
}

// ---- server --------------------------------------------------------------------------------------

llink::TLinkServer& DdeServerConversation() {
  static llink::TLinkServer server({"DDE"});
  return server;
}

TBT_DDE_Server* DdeServerTurn() { return gTurn; }

TBT_DDE_Server::TBT_DDE_Server() {
  Prefix = "DDES";
  HelpContext = 18859;
  HasOptions = true;
  SetInputCount(4);
  SetOutputCount(0);
}

TBT_DDE_Server::~TBT_DDE_Server() {
  FreeItems();
  if (gTurn == this) gTurn = nullptr;
}

std::string TBT_DDE_Server::BiboName() const { return ByLanguage("DDE Server", "DDE server", "Serveur DDE"); }

void TBT_DDE_Server::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("S" + std::to_string(i));
}

void TBT_DDE_Server::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawDde(c, *this);
}

void TBT_DDE_Server::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, kMaxInputs, 0);
}

// Board MAIN, number 3 and input 2 give MAIN_DDES3_S2. Clients in other instances store this name,
// so changing the scheme breaks their links.
std::string TBT_DDE_Server::ItemName(int input) const {
  return BoardName + "_" + Prefix + std::to_string(Number) + "_S" + std::to_string(input);
}

void TBT_DDE_Server::BoardNameChanged(const std::string& boardName) {
  BoardName = boardName;
  // items_ keeps the names as they were published, so the old ones are still found after BoardName
  // has changed.
  FreeItems();
}

// Does nothing before the component has a number, as the name needs it. Freeing first keeps a
// repeated call from counting this component twice.
void TBT_DDE_Server::CreateItems() {
  if (Number <= 0) return;
  FreeItems();
  llink::TLinkServer& server = DdeServerConversation();
  for (int i = 0; i < InputCount(); ++i) {
    items_.push_back(ItemName(i));
    // Only the first holder publishes the item, with "0" as its start text; a second one raises
    // the count to 2 and leaves the current text alone.
    if (gItemUsers[items_.back()]++ == 0) server.SetItem(items_.back(), "0");
  }
}

void TBT_DDE_Server::FreeItems() {
  for (const std::string& name : items_) {
    auto it = gItemUsers.find(name);
    // With two holders the first release goes from 2 to 1 and keeps the item; the second reaches 0
    // and removes it.
    if (it != gItemUsers.end() && --it->second > 0) continue;
    if (it != gItemUsers.end()) gItemUsers.erase(it);
    DdeServerConversation().RemoveItem(name);
  }
  items_.clear();
}

int TBT_DDE_Server::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(18859);
  std::vector<std::string> counts;
  for (int i = 1; i <= kMaxInputs; ++i) counts.push_back(std::to_string(i));
  std::int32_t index = InputCount() - 1;
  dlg.Rows().AddComboProp(Translate("Eing\xE4nge"), index, 64, counts);
  const int result = dlg.ShowModal();
  if (result != mrOK || index < 0 || index >= kMaxInputs) return result;
  // Needed although CreateItems frees too: for an unnumbered component that call returns before
  // freeing.
  FreeItems();
  SetInputCount(index + 1);
  CreateItems();
  return result;
}

void TBT_DDE_Server::SimStart() {
  // The socket opens with the first run that has a server component, not when a project is
  // merely opened. A failure is told once per program: the items still exist, other
  // instances just cannot link.
  llink::TLinkServer& server = DdeServerConversation();
  if (!server.Listening() && !gServerFailed) {
    ApplyLinkFolder();
    std::string error;
    if (!server.Start(llink::ProgramServiceName(), error)) {
      gServerFailed = true;
      std::fprintf(stderr, "kelvanto: DDE server: %s\n", error.c_str());
    }
  }
  gLastUpdate = PerformanceCounter();
  // Calculate advances before it reads, so with four inputs the order is 1, 2, 3, 0.
  CurrentInput = 0;
  Passed = false;
}

void TBT_DDE_Server::Calculate() {
  const std::int64_t now = PerformanceCounter();
  // The limit is one millisecond in counter ticks, shared by all servers. A counter that reads
  // lower than the last update does not block the refresh.
  if (now - gLastUpdate < PerformanceFrequency() / 1000 && now >= gLastUpdate) return;
  if (!gTurn || !gTurn->Passed) gTurn = this;
  if (gTurn != this) return;
  // A server that gets the turn with its flag still set from last time only clears it here. It
  // keeps the turn and refreshes in its next cycle, since gLastUpdate was not renewed.
  if (Passed) {
    Passed = false;
    return;
  }
  gLastUpdate = now;
  if (items_.empty()) {
    // Passing without items lets the next server take the turn; otherwise this one would hold it
    // for good.
    Passed = true;
    return;
  }
  CurrentInput = (CurrentInput + 1) % static_cast<int>(items_.size());
  const std::string text = GetInputString(CurrentInput);
  std::string shown;
  llink::TLinkServer& server = DdeServerConversation();
  if (!server.ItemText(items_[static_cast<std::size_t>(CurrentInput)], shown) || shown != text)
    server.SetItem(items_[static_cast<std::size_t>(CurrentInput)], text);
  Passed = true;
}
