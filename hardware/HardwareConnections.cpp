#include "hardware/HardwareConnections.h"
#include "hardware/BoundSeams.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"

namespace {

struct KeyKind {
  const char* Key;
  const char* Kind;
};
constexpr KeyKind kKeys[] = {{"Basisadresse", "PORT"}, {"COM", "COM"},       {"LPT", "LPT"},
                             {"Device", "ID"},         {"DeviceIndex", "ID"}, {"Joystick#", "JOYST"},
                             {"MIDIIN", "MIDI IN"},    {"MIDIOUT", "MIDI OUT"}, {"ADDRESS", "ADDRESS"}};

MidiListProvider& MidiLists() {
  static MidiListProvider p;
  return p;
}
JoystickProvider& Joysticks() {
  static JoystickProvider p;
  return p;
}

void MidiNames(std::vector<std::string>& outs, std::vector<std::string>& ins) {
  outs.assign(1, Translate("Kein"));
  ins.assign(1, Translate("Kein"));
  if (MidiLists()) MidiLists()(outs, ins);
}

// A decimal number as the class library converts it (blanks around it allowed); false for
// anything else.
bool DecimalValue(const std::string& text, int& value) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool neg = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  if (i >= n || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long long v = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
    v = v * 10 + (text[i++] - '0');
    if (v > 2147483647LL) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  value = static_cast<int>(neg ? -v : v);
  return true;
}

bool IsListKind(const std::string& kind) {
  return kind == "COM" || kind == "LPT" || kind == "JOYST" || kind == "MIDI IN" || kind == "MIDI OUT";
}

}  // namespace

void SetMidiListProvider(MidiListProvider provider) { MidiLists() = std::move(provider); }
bool MidiListProviderBound() { return static_cast<bool>(MidiLists()); }
void SetJoystickProvider(JoystickProvider provider) { Joysticks() = std::move(provider); }
bool JoystickProviderBound() { return static_cast<bool>(Joysticks()); }

std::string HexWordText(const std::string& text) {
  unsigned value = 0, weight = 1;
  for (std::size_t k = 0; k < 4 && k < text.size(); ++k) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[text.size() - 1 - k])));
    unsigned d = c >= '0' && c <= '9' ? unsigned(c - '0') : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10) : 0;
    value += d * weight;
    weight *= 16;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kHex[value & 15];
  return out;
}

std::string ComMappingText(int number) {
  if (number <= 0) return {};
  const std::string path = serial::ComDevicePath(number);
  const std::string com = ComName(number);
  if (!path.empty()) return com + " = " + path;
  return com + ByLanguage(": kein Anschluss zugeordnet - w\xE4hlen Sie einen", ": no port assigned - choose one",
                          " : aucun port attribu\xE9 - choisissez-en un");
}

std::vector<std::string> THardwareConnections::Headers() {
  return {ByLanguage("Bezeichnung", "Designation", "D\xE9signation"), ByLanguage("Name", "Name", "Nom"),
          ByLanguage("Verbindung", "Connection", "Connexion"), ByLanguage("Wert", "Value", "Valeur")};
}

void THardwareConnections::LoadFromIni(const TCustomIniFile& ini) {
  rows_.clear();
  portChanges_.clear();
  const auto sections = ini.ReadSections();
  listEnabled_ = !sections.empty();
  if (sections.empty()) {
    rows_.push_back({"-",
                     ByLanguage("Projekt verwendet keine Hardware", "No hardware devices in project",
                                "Aucun module mat\xE9riel dans le projet"),
                     "-", "-"});
    return;
  }
  for (const auto& section : sections)
    for (const auto& k : kKeys)
      if (ini.ValueExists(section, k.Key))
        rows_.push_back({section, ini.ReadString(section, "Name", ""), k.Kind, ini.ReadString(section, k.Key, "")});
}

void THardwareConnections::SaveToIni(TCustomIniFile& ini) const {
  static const char* kOneOf[] = {"Basisadresse", "COM", "LPT", "Device", "DeviceIndex", "Joystick#"};
  for (const auto& r : rows_) {
    if (!ini.SectionExists(r.Section)) continue;
    // A section or value the file cannot hold (a name the writer refuses) keeps what it has;
    // the other lines are still written.
    try {
      for (const char* key : kOneOf)
        if (ini.ValueExists(r.Section, key)) ini.WriteString(r.Section, key, r.Value);
      if (r.Kind == "MIDI OUT" && ini.ValueExists(r.Section, "MIDIOUT")) ini.WriteString(r.Section, "MIDIOUT", r.Value);
      if (r.Kind == "MIDI IN" && ini.ValueExists(r.Section, "MIDIIN")) ini.WriteString(r.Section, "MIDIIN", r.Value);
      if (r.Kind == "ADDRESS" && ini.ValueExists(r.Section, "ADDRESS")) ini.WriteString(r.Section, "ADDRESS", r.Value);
    } catch (const EIniFileException&) {
    }
  }
}

std::string THardwareConnections::ShownValue(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const auto& r = rows_[static_cast<std::size_t>(row)];
  if (r.Kind == "COM") {
    int n = 0;
    if (DecimalValue(r.Value, n) && n > 0) return ComMappingText(n);
    return r.Value;
  }
  if (r.Kind != "MIDI IN" && r.Kind != "MIDI OUT") return r.Value;
  std::vector<std::string> outs, ins;
  MidiNames(outs, ins);
  const auto& names = r.Kind == "MIDI IN" ? ins : outs;
  int n = 0;
  if (DecimalValue(r.Value, n) && n >= 0 && n < static_cast<int>(names.size())) return names[static_cast<std::size_t>(n)];
  return r.Value;
}

bool THardwareConnections::CanChange(const std::vector<int>& selected, int& currentRow) const {
  if (!listEnabled_ || selected.empty()) return false;
  const std::string* kind = nullptr;
  for (int i : selected) {
    if (i < 0 || i >= static_cast<int>(rows_.size())) return false;
    const auto& r = rows_[static_cast<std::size_t>(i)];
    if (!kind) {
      kind = &r.Kind;
      currentRow = i;
    } else if (r.Kind != *kind) {
      return false;
    }
  }
  return true;
}

bool THardwareConnections::EditorFor(int row, TConnectionEditor& e) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  e = TConnectionEditor{};
  if (IsListKind(r.Kind)) {
    int n = 0;
    if (!DecimalValue(r.Value, n)) {
      ui::Ui().MessageBox(Translate("Hardware"),
                          ByLanguage("'" + r.Value + "' ist kein g\xFCltiger Integerwert",
                                     "'" + r.Value + "' is not a valid integer value",
                                     "'" + r.Value + "' n'est pas une valeur enti\xE8re valide"),
                          ui::Buttons::OK, ui::Icon::Error);
      return false;
    }
    e.IsList = true;
    e.Index = n;
    e.Items.push_back(Translate("Kein"));
    if (r.Kind == "COM") {
      e.Items = ComNumberItems(99);
      e.IsCom = true;
      e.Port.Fill(n);
      e.Port.PresetIsChoice = true;
    } else if (r.Kind == "LPT") {
      e.Items.insert(e.Items.end(), {"LPT1", "LPT2", "LPT3"});
    } else if (r.Kind == "JOYST") {
      // Each entry keeps its controller's own number, so "Joystick #3" stays identifier 2 when
      // identifier 1 is missing; a stored number whose controller is absent stays listed.
      e.Width = 200;
      std::vector<int> numbers;
      if (Joysticks())
        for (int j : Joysticks()()) numbers.push_back(j + 1);
      if (n > 0 && std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
      std::sort(numbers.begin(), numbers.end());
      e.Numbers.assign(1, 0);
      e.Index = 0;
      for (int k : numbers) {
        if (k == n) e.Index = static_cast<int>(e.Items.size());
        e.Items.push_back("Joystick #" + std::to_string(k));
        e.Numbers.push_back(k);
      }
    } else {
      e.Width = 200;
      std::vector<std::string> outs, ins;
      MidiNames(outs, ins);
      e.Items = r.Kind == "MIDI IN" ? ins : outs;
    }
    return true;
  }
  e.Text = r.Value;
  e.MaxLength = r.Kind == "ADDRESS" ? 15 : 4;
  return true;
}

void THardwareConnections::ApplyEdit(const std::vector<int>& selected, int currentRow, const TConnectionEditor& result) {
  if (currentRow < 0 || currentRow >= static_cast<int>(rows_.size())) return;
  const std::string kind = rows_[static_cast<std::size_t>(currentRow)].Kind;
  std::string value;
  if (result.IsList && !result.Numbers.empty())
    value = result.Index >= 0 && result.Index < static_cast<int>(result.Numbers.size())
                ? std::to_string(result.Numbers[static_cast<std::size_t>(result.Index)])
                : "0";
  else if (result.IsList)
    value = std::to_string(result.Index);
  else if (kind == "ADDRESS")
    value = result.Text;
  else
    value = HexWordText(result.Text);
  // A port chosen with "Kein" as its number takes a number rather than being dropped.
  if (result.IsCom) {
    serial::TComChange change;
    value = std::to_string(result.Port.Apply(result.Index, &change));
    if (change.After.Number > 0) {
      const auto same = std::find_if(portChanges_.begin(), portChanges_.end(), [&](const serial::TComChange& c) {
        return c.After.Number == change.After.Number;
      });
      if (same == portChanges_.end())
        portChanges_.push_back(change);
      else
        same->After = change.After;
    }
  }
  for (int i : selected)
    if (i >= 0 && i < static_cast<int>(rows_.size())) rows_[static_cast<std::size_t>(i)].Value = value;
}

namespace {
// The COM map that could not be written: during a run among the run's notes, where a box would
// hold the run; outside one in a box.
void SayUnwritten(const EIniFileException& ex) {
  if (devnotes::RunOpen() && devnotes::Add("Hardware", ex.what())) {
    devnotes::ShowRun();
    return;
  }
  ui::Ui().MessageBox(Translate("Hardware"), ex.what(), ui::Buttons::OK, ui::Icon::Error);
}
}  // namespace

void THardwareConnections::Discard() {
  const auto changes = std::move(portChanges_);
  portChanges_.clear();
  // The latest first: a number changed twice is back at its first state.
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    try {
      serial::RestoreComNumber(c->Before, c->After);
    } catch (const EIniFileException& ex) {
      SayUnwritten(ex);
      return;
    }
  }
}

void CarryKeptAdapters(const std::string& compiledSettingsFile) {
  serial::CopyKeptAdapters(files::SettingsDir() + "Devices.ini", compiledSettingsFile);
}

namespace {
// Whose kept adapter the device a path leads to now is: a COM number, 0 for none.
int KeptOwnerOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  return serial::KeptAdapterOwner(serial::IdentityOfDevice(st.st_rdev, serial::ResolvedNode(path)), 0);
}

std::string OwnerText(int com) {
  if (com <= 0) return {};
  const std::string n = std::to_string(com);
  return ByLanguage(" - Adapter von COM " + n, " - COM " + n + "'s adapter", " - adaptateur de COM " + n);
}
}  // namespace

void TComPortChoice::Fill(int com, bool allPseudoTerminals) {
  com_ = com;
  AllPseudoTerminals = allPseudoTerminals;
  Items.assign(1, ByLanguage("(unver\xE4ndert)", "(unchanged)", "(inchang\xE9)"));
  Paths.assign(1, std::string());
  Index = 0;
  const auto map = serial::ComMap();
  const auto mapped = map.find(com);
  // A name the list no longer offers (a by-id name two alike adapters share) shows as the entry
  // of the node it leads to.
  const std::string leadsTo = mapped == map.end() ? std::string() : serial::ResolvedNode(mapped->second);
  int byNode = 0;
  std::vector<std::string> nodes(1);  // per entry, the node its path leads to now
  std::vector<int> owners(1, 0);      // per entry, whose kept adapter that node is
  for (const auto& p : serial::ListSerialPorts(allPseudoTerminals ? serial::PseudoTerminals::All : serial::PseudoTerminals::Chosen)) {
    if (mapped != map.end() && (mapped->second == p.Path || mapped->second == p.Node)) Index = static_cast<std::int32_t>(Items.size());
    if (!leadsTo.empty() && leadsTo == p.Node && !byNode) byNode = static_cast<int>(Items.size());
    const int owner = KeptOwnerOf(p.Path);
    Items.push_back(p.Label + (p.Pseudo ? ByLanguage(" (Pseudo-Terminal)", " (pseudo-terminal)", " (pseudo-terminal)") : "") +
                    (p.Accessible ? "" : ByLanguage(" [kein Zugriff]", " [no access]", " [pas d'acc\xE8s]")) +
                    OwnerText(owner));
    Paths.push_back(p.Path);
    nodes.push_back(serial::ResolvedNode(p.Path));
    owners.push_back(owner);
  }
  if (Index == 0) Index = byNode;
  // Where the number's own adapter is now, when a start would follow it there: the name's
  // device is another one (often another number's adapter).
  if (mapped != map.end()) {
    const serial::TAdapterRoute route = serial::RouteToAdapter(com, mapped->second, nullptr);
    if (route.Followed) {
      const std::string node = serial::ResolvedNode(route.Path);
      const auto at = std::find_if(nodes.begin() + 1, nodes.end(), [&](const std::string& n) { return n == node; });
      if (at != nodes.end()) {
        Index = static_cast<std::int32_t>(at - nodes.begin());
      } else {
        Index = static_cast<std::int32_t>(Items.size());
        Items.push_back(route.Path + OwnerText(com));
        Paths.push_back(route.Path);
        owners.push_back(com);
      }
    }
  }
  // The number's port shows even while it is unplugged: the row tells what the number means.
  if (mapped != map.end() && Index == 0) {
    Index = static_cast<std::int32_t>(Items.size());
    Items.push_back(mapped->second + ByLanguage(" [nicht vorhanden]", " [not present]", " [absent]"));
    Paths.push_back(mapped->second);
    owners.push_back(0);
  }
  preset_ = Index;
  presetOwner_ = Index < static_cast<std::int32_t>(owners.size()) ? owners[static_cast<std::size_t>(Index)] : 0;
}

void TComPortChoice::ListAllPseudoTerminals(bool all) {
  const std::string chosen = Index > 0 && Index < static_cast<int>(Paths.size()) ? Paths[static_cast<std::size_t>(Index)] : "";
  Fill(com_, all);
  if (chosen.empty()) return;
  const auto it = std::find(Paths.begin() + 1, Paths.end(), chosen);
  if (it != Paths.end()) Index = static_cast<std::int32_t>(it - Paths.begin());
}

void TComPortChoice::NumberChosen(int com) {
  com_ = com;
  preset_ = -1;
  Index = 0;
}

void AddPortRows(TPropRows& rows, TComPortChoice& choice) {
  const int numberRow = rows.RowCount() - 1;
  rows.AddComboProp(ByLanguage("Anschluss", "Port", "Port"), choice.Index, 330, choice.Items);
  const int portRow = rows.RowCount() - 1;
  if (numberRow >= 0 && rows.Row(numberRow).Kind() == TPropKind::Combo && !rows.Row(numberRow).OnChange)
    rows.Row(numberRow).OnChange = [&rows, &choice, portRow](TPropRow& number) {
      choice.NumberChosen(number.ItemIndex());
      rows.Row(portRow).SetItemIndex(0);
    };
  TPropRow& box = rows.AddCheckProp(ByLanguage("Pseudo-Terminals zeigen", "Show pseudo-terminals", "Afficher les pseudo-terminaux"),
                                    choice.AllPseudoTerminals);
  box.OnChange = [&rows, &choice, portRow](TPropRow& b) {
    TPropRow& port = rows.Row(portRow);
    choice.Index = port.ItemIndex();
    choice.ListAllPseudoTerminals(b.Checked());
    port.SetItems(choice.Items);
    port.SetItemIndex(choice.Index);
  };
}

int TComPortChoice::Apply(int com, serial::TComChange* change) const {
  if (Index <= 0 || Index >= static_cast<int>(Paths.size())) return com;
  if (Index == preset_ && (com != com_ || !PresetIsChoice)) return com;
  // Left as it opened on another number's adapter: no word that the number should take it.
  if (Index == preset_ && presetOwner_ != 0 && presetOwner_ != com) return com;
  const std::string& path = Paths[static_cast<std::size_t>(Index)];
  if (com <= 0) {
    const auto map = serial::ComMap();
    for (const auto& [n, p] : map)
      if (p == path) return n;
    for (com = 1; com <= 99 && map.count(com); ++com) {
    }
    if (com > 99) return 0;
  }
  try {
    const serial::TComChange made = serial::SetComDevicePath(com, path);
    if (change) *change = made;
  } catch (const EIniFileException& ex) {
    SayUnwritten(ex);
  }
  return com;
}

std::vector<std::string> ComNumberItems(int last) {
  std::vector<std::string> items{Translate("Kein")};
  const auto map = serial::ComMap();
  for (int i = 1; i <= last; ++i) {
    auto it = map.find(i);
    items.push_back(ComName(i) + (it == map.end() ? "" : " - " + it->second));
  }
  return items;
}
