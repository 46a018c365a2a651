/*
 * Holds the state behind the OPC client dialog and carries out its actions without any widget
 * code. Showing the form lists the host's servers, looks up the stored server text and, if it is
 * found, connects and browses its items; picking another server takes the same path but first
 * empties the selection. Failures while connecting or browsing end in one report function. The
 * selection is edited through indices, where -1 means nothing is chosen.
 */
#include "hardware/opc/OpcClientForm.h"

#include <algorithm>

#include "core/Translator.h"
#include "platform/UiServices.h"

namespace {
// A function-local static is initialised on first use at the latest, so the pointer can be set or
// read during static initialisation of another source file. It stays null until a dialog is set,
// and it does not own the dialog.
TOpcClientDialog*& Dialog() {
  static TOpcClientDialog* d = nullptr;
  return d;
}
}  // namespace

void SetOpcClientDialog(TOpcClientDialog* dialog) { Dialog() = dialog; }
TOpcClientDialog* OpcClientDialog() { return Dialog(); }

std::string OpcNotAvailableText() {
  return ByLanguage("OPC Data Access ist auf diesem System nicht verf\xFC" "gbar.",
                    "OPC Data Access is not available on this platform.",
                    "OPC Data Access n'est pas disponible sur ce syst\xE8me.");
}

TOPCServerList::TOPCServerList(std::string host, std::vector<std::string> categories, bool readRegistry)
    : host_(std::move(host)), categories_(std::move(categories)), readRegistry_(readRegistry) {}

int TOPCServerList::Refresh() {
  Clear();
  if (readRegistry_) {
    std::vector<opc::TServerKey> keys;
    // An unreachable host reads nothing.
    if (opc::Backend().ListServers(host_, keys))
      for (const auto& k : keys) Add(k.ProgId, k.Clsid, k.Vendor, k.Description);
  }
  return Count();
}

void TOPCServerList::Add(const std::string& progId, const std::string& clsid, const std::string& vendor,
                         const std::string& description) {
  // The map is keyed by ProgID, so finding a CLSID takes a scan of all entries. emplace then
  // leaves an existing ProgID as it is: the first entry wins.
  for (const auto& [id, info] : entries_)
    if (info.Clsid == clsid) return;
  entries_.emplace(progId, TOPCServerInfo{progId, clsid, description, vendor});
}

std::vector<std::string> TOPCServerList::Items() const {
  std::vector<std::string> v;
  for (const auto& [id, info] : entries_) v.push_back(id);
  return v;
}

// The index counts in the map's sorted order, the same order Items() returns, so a position in
// that list fits until the entries change. An index out of range gives an empty string.
std::string TOPCServerList::GetCLSID(int index) const {
  if (index < 0 || index >= Count()) return {};
  auto it = entries_.begin();
  std::advance(it, index);
  return it->second.Clsid;
}

// LastError follows each failure even when the box is held back, so it can be newer than the
// message the user saw.
void TOpcClientForm::Report(const std::string& what) {
  LastError = what;
  // Once per showing of the form: a dead server does not bring a box per click.
  if (reported_) return;
  reported_ = true;
  ui::Ui().MessageBox("OPC", what, ui::Buttons::OK, ui::Icon::Warning);
}

// The flag must be cleared before the first Report, or a new showing would stay silent. Without a
// back end, the availability message uses up the one box, and later errors only reach LastError.
// The final call passes false so that the stored selection survives reopening.
void TOpcClientForm::Show() {
  reported_ = false;
  LastError.clear();
  server_.reset();
  if (!opc::Backend().Available()) Report(OpcNotAvailableText());
  ListServers();
  auto it = std::find(Servers.begin(), Servers.end(), ServerText);
  ServerIndex = it == Servers.end() ? -1 : static_cast<int>(it - Servers.begin());
  ServerChanged(false);
}

void TOpcClientForm::BrowseFor(const std::string& host) {
  Host = host;
  Servers.clear();
  ListServers();
}

void TOpcClientForm::ListServers() {
  list_ = std::make_unique<TOPCServerList>(Host, std::vector<std::string>{}, true);
  list_->Refresh();
  Servers = list_->Items();
}

void TOpcClientForm::PickServer(int index) {
  if (index < 0 || index >= static_cast<int>(Servers.size())) return;
  ServerIndex = index;
  ServerText = Servers[static_cast<std::size_t>(index)];
  ServerChanged(true);
}

void TOpcClientForm::ServerChanged(bool byUser) {
  if (ServerIndex < 0) return;
  if (byUser) {
    Selected.clear();
    SelectedIndex = -1;
  }
  ListServerItems();
}

// The old list and connection go first, so a failed Connect or Browse leaves no items of the
// previous server. If Browse throws, the fresh connection is dropped too, and Server() returns
// null. A null result from Connect gives an empty list without a report.
void TOpcClientForm::ListServerItems() {
  Available.clear();
  AvailableIndex = -1;
  server_.reset();
  try {
    server_ = opc::Backend().Connect(Host, ServerText);
    if (server_) Available = server_->Browse();
  } catch (const std::exception& e) {
    server_.reset();
    Report(e.what());
  }
}

void TOpcClientForm::Add() {
  if (AvailableIndex >= 0 && AvailableIndex < static_cast<int>(Available.size()))
    Selected.push_back(Available[static_cast<std::size_t>(AvailableIndex)]);
}

void TOpcClientForm::Delete() {
  if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Selected.size())) return;
  Selected.erase(Selected.begin() + SelectedIndex);
  // The index stays put and so lands on the following item; only past the end does it step back.
  // Deleting index 2 of 3 gives 1, deleting the sole item gives -1.
  if (SelectedIndex >= static_cast<int>(Selected.size())) SelectedIndex = static_cast<int>(Selected.size()) - 1;
}

void TOpcClientForm::ClearSelected() {
  Selected.clear();
  SelectedIndex = -1;
}

void TOpcClientForm::Up() {
  if (SelectedIndex <= 0 || SelectedIndex >= static_cast<int>(Selected.size())) return;
  // The index moves with the swapped item, so repeated calls carry the same item further up.
  std::swap(Selected[static_cast<std::size_t>(SelectedIndex)], Selected[static_cast<std::size_t>(SelectedIndex - 1)]);
  --SelectedIndex;
}

void TOpcClientForm::Down() {
  if (SelectedIndex < 0 || SelectedIndex + 1 >= static_cast<int>(Selected.size())) return;
  std::swap(Selected[static_cast<std::size_t>(SelectedIndex)], Selected[static_cast<std::size_t>(SelectedIndex + 1)]);
  ++SelectedIndex;
}

// Repeats the bounds the editing methods check themselves. With three selected items and index 0,
// Delete, Clear and Down are enabled and Up is not.
TOpcClientForm::Buttons TOpcClientForm::UpdateButtons() const {
  Buttons b;
  const int n = static_cast<int>(Selected.size());
  const bool chosen = SelectedIndex >= 0 && SelectedIndex < n;
  b.Add = AvailableIndex >= 0 && AvailableIndex < static_cast<int>(Available.size());
  b.Delete = chosen;
  b.Clear = n > 0;
  b.Up = chosen && SelectedIndex > 0;
  b.Down = chosen && SelectedIndex < n - 1;
  return b;
}
