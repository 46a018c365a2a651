/*
 * Provides two list elements for the panel: TSetliste shows the .EST files of the project folder
 * and loads the chosen one, and TAuswahlliste offers a fixed set of entries and keeps the chosen
 * position in Wert. In the set list, choosing and loading are separate steps: Select marks a row,
 * and LoadSelected hands the file to LoadSettingsCallback. BindSettingsLoad has to set that
 * callback first, or a choice loads nothing. Clicks, navigation keys, hotkeys and web input lead
 * to LoadSelected, while restoring a preset or a stored index just marks the row.
 */
#include "panel/inputs/FP_Setliste.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <dirent.h>
#include <strings.h>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Settings.h"
#include "panel/FP_Stream.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TSetliste> g_regSet("TSetliste");
static TFPElementRegistrar<TAuswahlliste> g_regAuswahl("TAuswahlliste");

// Empty until BindSettingsLoad fills it; LoadSelected tests for that before the call.
std::function<void(const std::string& path)> LoadSettingsCallback;

namespace {

// Answers the questions of the settings loader with message boxes, so that the loader itself needs
// no user interface.
class UiPrompts : public TSettingsPrompts {
 public:
  void Warning(const std::string& caption, const std::string& text) override {
    ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Warning);
  }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    // Any result other than Yes, such as a closed box, counts as No.
    return ui::Ui().MessageBox(caption, text, ui::Buttons::YesNo, ui::Icon::Question) == ui::idYes;
  }
  void Information(const std::string& caption, const std::string& text) override {
    ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Information);
  }
};

// Sets three background and three text roles, because list, combo box and their parts do not all
// paint with the same role.
void SetComboColors(QWidget* w, TColor fore, TColor back) {
  QPalette p = w->palette();
  for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(role, TColorToQColor(back));
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, TColorToQColor(fore));
  w->setPalette(p);
}

// A decimal index from a web form; -1 when the text is none.
int DecimalIndex(const std::string& text) {
  int v = -1;
  const char* b = text.data();
  while (b < text.data() + text.size() && *b == ' ') ++b;
  // from_chars does not skip blanks, hence the loop above. Text after the digits is ignored, so "
  // 12x" gives 12, while "x" or a number too large for int gives -1.
  auto res = std::from_chars(b, text.data() + text.size(), v);
  return res.ec == std::errc() ? v : -1;
}

// The options of a web form's select, the chosen one marked, then the end of the form.
void WriteHtmlOptions(std::vector<std::string>& lines, const std::vector<std::string>& entries, int selected) {
  // The value sent back is the position and not the text; WebSetValue reads it with DecimalIndex.
  // With -1 as selected no entry is marked.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string open = "<option VALUE=\"" + std::to_string(i) + "\"";
    lines.push_back(open + (static_cast<int>(i) == selected ? "selected>" : ">") + HtmlEscape(entries[i]));
  }
  lines.push_back("</select>");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

// The result ends inside the open name attribute, so the caller must append the field name and the
// closing quote.
std::string HtmlSelectStyle(int width, TColor fore, TColor back) {
  return "<select style=\"width:" + std::to_string(width) + "px; color:" + ColorToHtml(fore) +
         ";BACKGROUND-COLOR:" + ColorToHtml(back) + " \" name=\"";
}

}  // namespace

void BindSettingsLoad(TPanelDocument& doc) {
  // The document is captured by reference and must outlive the callback. MainDesign is asked anew
  // at each load, and a second binding replaces the first.
  LoadSettingsCallback = [&doc](const std::string& path) {
    UiPrompts prompts;
    LoadEstFile(path, *doc.MainDesign(), doc.Options, prompts);
  };
}

// ---- set list ---------------------------------------------------------------------------------

TSetliste::TSetliste(QWidget* owner) : TFP_Element(owner) {
  list_ = new QListWidget(this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFont(QFont(QStringLiteral("Arial")));
  // The filter sees the list's keys before the list does, so keyChoice_ is already set when the
  // row changes.
  list_->installEventFilter(this);
  AlignToClient(list_);
  connect(list_, &QListWidget::itemClicked, this, [this] { LoadSelected(); });
  // Choosing with the arrow keys loads like a click.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int) {
    if (!keyChoice_) return;
    // Cleared before loading, because LoadSelected refills the list and selects again; those row
    // changes must not start another load.
    keyChoice_ = false;
    LoadSelected();
  });
  // The setter can reach Colors, which works on list_, so the list has to exist by now.
  SetHintergrundFarbe(0);
  static const std::string hints[3] = {"Setliste", "Setlist", "Liste de réglages"_a};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  // The positions match the Action codes 1 to 5 in HotkeyAction; the first name stands for no
  // action.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= MIN", "= MAX", "= RST", "= INC", "= DEC"});
  resize(96, 128);
  Colors();
}

// Qt deletes the child list later, in the base destructor, and events from that time must no
// longer come to this filter.
TSetliste::~TSetliste() { list_->removeEventFilter(this); }

void TSetliste::Colors() { SetComboColors(list_, fontColor_, HintergrundFarbe()); }

void TSetliste::SetFontColor(TColor c) {
  fontColor_ = c;
  Colors();
}

void TSetliste::SetHintergrundFarbe(TColor value) {
  // The base paint sets the colour on every paint; only a change reaches the list.
  if (value == HintergrundFarbe()) return;
  TFP_Element::SetHintergrundFarbe(value);
  Colors();
}

int TSetliste::Count() const { return list_->count(); }

// Goes by the selection and not by the current row; -1 means that nothing is chosen.
int TSetliste::SelectedIndex() const {
  const auto sel = list_->selectedItems();
  return sel.isEmpty() ? -1 : list_->row(sel.first());
}

std::string TSetliste::SelectedText() const {
  const int i = SelectedIndex();
  return i < 0 ? std::string() : OwnText(list_->item(i)->text());
}

// Marks a row without loading it, as keyChoice_ is not set on this path. An index out of range,
// such as 5 with three files, removes the mark and the current row.
void TSetliste::Select(int index) {
  if (index < 0 || index >= list_->count()) {
    list_->clearSelection();
    list_->setCurrentRow(-1);
    return;
  }
  list_->setCurrentRow(index);
  list_->item(index)->setSelected(true);
}

// Reads the folder anew and drops the selection with the old items, so a caller that wants to keep
// it must select again. If the folder cannot be opened, the list stays empty.
void TSetliste::RefreshList() {
  list_->clear();
  const std::string folder = files::WithSlash(ProjectFolder.empty() ? files::CurrentDir() : ProjectFolder);
  DIR* d = ::opendir(files::OsPath(folder).c_str());
  if (!d) return;
  // In the order the folder lists them, as the operator arranged them.
  while (dirent* e = ::readdir(d)) {
    const std::string name = files::FromOsPath(e->d_name);
    // Keeps names that end in .EST in either case and have something before it: "a.est" passes,
    // ".EST" with its four characters does not.
    if (name.size() <= 4 || ::strcasecmp(name.c_str() + name.size() - 4, ".EST") != 0) continue;
    if (!files::FileExists(folder + name)) continue;
    auto* item = new QListWidgetItem(ShownQ(name.substr(0, name.size() - 4)));
    // The row shows the name without its ending; the full name, in its own spelling, is kept here
    // for LoadSelected to build the path.
    item->setData(Qt::UserRole, ToQ(name));
    list_->addItem(item);
  }
  ::closedir(d);
}

void TSetliste::LoadSelected() {
  const int index = SelectedIndex();
  // Nothing chosen, nothing to load.
  if (index < 0) return;
  // The name is copied out before the load, since the items are deleted by the refresh afterwards.
  const std::string file = FromPathQ(list_->item(index)->data(Qt::UserRole).toString());
  const std::string folder = files::WithSlash(ProjectFolder.empty() ? files::CurrentDir() : ProjectFolder);
  // Raised just for the length of the load and taken back before the list is refreshed.
  KeepWindowPlacement = true;
  if (LoadSettingsCallback) LoadSettingsCallback(folder + file);
  KeepWindowPlacement = false;
  RefreshList();
  // The file may have set this list's own "Index"; the operator's choice stays.
  Select(index);
}

bool TSetliste::eventFilter(QObject* o, QEvent* e) {
  // When the list loses the focus its mark goes too, so SelectedIndex then gives -1.
  if (o == list_ && e->type() == QEvent::FocusOut) Select(-1);
  if (o == list_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    const bool nav = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Home || k == Qt::Key_End ||
                     k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    // Set by the press of a navigation key and cleared by its release or by another key. Thus the
    // up key on the first row, which changes nothing, leaves no flag behind for a later Select.
    keyChoice_ = nav && e->type() == QEvent::KeyPress;
  }
  return TFP_Element::eventFilter(o, e);
}

void TSetliste::resizeEvent(QResizeEvent* e) { TFP_Element::resizeEvent(e); }

void TSetliste::HotkeyAction(THotkey& h) {
  const int i = SelectedIndex();
  switch (h.Action) {
    case 1: Select(0); break;
    // In an empty list this is Select(-1), which chooses nothing.
    case 2: Select(Count() - 1); break;
    case 3: Select(Vorgabe); break;
    // Past the last set the last stays chosen.
    case 4: Select(std::min(i + 1, Count() - 1)); break;
    // Stays on the first set. With nothing chosen i is -1 and there is no step back, while INC
    // goes from -1 to row 0.
    case 5: if (i > 0) Select(i - 1); break;
    default: break;
  }
  // Runs after every action, so a step at either end of the list loads the same set again.
  LoadSelected();
}

// Marks the preset but does not load it, unlike the RST hotkey.
void TSetliste::SetzeVorgabe() { Select(Vorgabe); }

void TSetliste::WebSetValue(const std::string& text) {
  // Text that is no number becomes -1; the choice is then cleared and LoadSelected returns at
  // once.
  Select(DecimalIndex(text));
  LoadSelected();
}

void TSetliste::WriteHtmlMap(std::vector<std::string>& lines) { WriteHtmlWholeMap(*this, lines); }

void TSetliste::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form style=\"display:inline;\" action=\"/Submit\">");
  // The web field is half as wide again as the list. Halves go to the even number in the default
  // rounding mode: 97 gives 145.5 and then 146, 99 gives 148.5 and then 148.
  const int w = static_cast<int>(std::nearbyint(list_->width() * 1.5));
  lines.push_back(HtmlSelectStyle(w, fontColor_, HintergrundFarbe()) + HtmlEscape(WebFieldName()) + "\">");
  std::vector<std::string> entries;
  for (int i = 0; i < list_->count(); ++i) entries.push_back(OwnText(list_->item(i)->text()));
  WriteHtmlOptions(lines, entries, SelectedIndex());
}

void TSetliste::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(fontColor_);
  w.Integer(Vorgabe);
}

void TSetliste::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const TColor fc = r.Integer();
  Vorgabe = r.Integer();
  SetFontColor(fc);
  // Marks the preset if the list has such a row; no settings file is loaded while the element
  // itself is being read.
  Select(Vorgabe);
  update();
}

void TSetliste::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // Stores -1 when nothing is chosen, and reading that back clears the choice.
  ini.WriteInteger(prefix + "." + ElementName, "Index", SelectedIndex());
}

bool TSetliste::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  if (checkOnly) return ini.ValueExists(section, "Index");
  const int i = ini.ReadInteger(section, "Index", Vorgabe);
  // The folder may hold fewer files than when the index was stored: with 7 stored and five files
  // the present choice is left alone.
  if (i < Count()) Select(i);
  return true;
}

int TSetliste::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18140);
  // The dialog works on copies, and the setters below pass them on after it has closed, so that
  // the list's palette follows.
  std::int32_t fore = fontColor_, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Text"), fore);
  // A background colour is offered just where it can be seen, not when the element is transparent
  // or takes the look of the front panel.
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  SetFontColor(fore);
  SetHintergrundFarbe(back);
  update();
  return result;
}

// ---- selection list ---------------------------------------------------------------------------

TAuswahlliste::TAuswahlliste(QWidget* owner) : TFP_Element(owner) {
  combo_ = new QComboBox(this);
  combo_->setEditable(false);
  combo_->setFont(QFont(QStringLiteral("Arial")));
  combo_->setFocusPolicy(Qt::StrongFocus);
  AlignToClient(combo_);
  // Keeps Wert in step when the operator picks an entry. Qt sends the signal just when the index
  // really changes, so the methods below also set Wert themselves.
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) { Wert = i; });
  SetHintergrundFarbe(0);
  static const std::string hints[3] = {"Auswahlliste", "Selection", "Sélection"_a};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= MIN", "= MAX", "= RST", "= INC", "= DEC"});
  resize(96, 21);
  // The box has no entries yet, so this is -1.
  Wert = combo_->currentIndex();
  Colors();
}

// The box is deleted after this body has run; without the disconnect a last index change could
// write to Wert when it is already gone.
TAuswahlliste::~TAuswahlliste() { combo_->disconnect(this); }

void TAuswahlliste::Colors() { SetComboColors(combo_, zeichenFarbe_, HintergrundFarbe()); }

void TAuswahlliste::SetZeichenFarbe(TColor c) {
  zeichenFarbe_ = c;
  Colors();
  update();
}

void TAuswahlliste::SetHintergrundFarbe(TColor value) {
  if (value == HintergrundFarbe()) return;
  TFP_Element::SetHintergrundFarbe(value);
  Colors();
}

std::vector<std::string> TAuswahlliste::Entries() const {
  std::vector<std::string> v;
  for (int i = 0; i < combo_->count(); ++i) v.push_back(OwnText(combo_->itemText(i)));
  return v;
}

// Refilling moves the current index, so callers select the wanted entry again afterwards.
void TAuswahlliste::SetEntries(const std::vector<std::string>& entries) {
  combo_->clear();
  for (const auto& e : entries) combo_->addItem(ToQ(e));
}

std::string TAuswahlliste::Text() const { return OwnText(combo_->currentText()); }

void TAuswahlliste::Select(int index) {
  // Qt is given -1 for every index outside the entries, which leaves the box with no choice.
  combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

void TAuswahlliste::Paint(Canvas& c) {
  combo_->setMaxVisibleItems(16);
  TFP_Element::Paint(c);
}

void TAuswahlliste::resizeEvent(QResizeEvent* e) { TFP_Element::resizeEvent(e); }

// Here INC can leave the list, unlike in TSetliste: with three entries it goes from 2 to none, and
// the next INC takes entry 0. DEC does nothing at entry 0 or when none is chosen.
void TAuswahlliste::HotkeyAction(THotkey& h) {
  const int i = combo_->currentIndex();
  switch (h.Action) {
    case 1: Select(0); break;
    case 2: Select(Count() - 1); break;
    case 3: Select(Vorgabe); break;
    case 4: Select(i + 1); break;  // past the last entry none is chosen
    case 5: if (i > 0) Select(i - 1); break;
    default: break;
  }
  Wert = combo_->currentIndex();
}

void TAuswahlliste::SetzeVorgabe() {
  Select(Vorgabe);
  Wert = combo_->currentIndex();
}

void TAuswahlliste::WebSetValue(const std::string& text) {
  Select(DecimalIndex(text));
  Wert = combo_->currentIndex();
}

void TAuswahlliste::WriteHtmlMap(std::vector<std::string>& lines) { WriteHtmlWholeMap(*this, lines); }

void TAuswahlliste::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form style=\"display:inline;\" action=\"/Submit\"> ");
  // The chosen text goes in quoted: unquoted, a blank in an entry would start a new attribute.
  lines.push_back(HtmlSelectStyle(combo_->width(), zeichenFarbe_, HintergrundFarbe()) + HtmlEscape(WebFieldName()) +
                  "\" Value=\"" + HtmlEscape(Text()) + "\">");
  WriteHtmlOptions(lines, Entries(), combo_->currentIndex());
}

void TAuswahlliste::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  // Entries, the two colours and the preset must keep the order in which readFromStream takes
  // them.
  WriteLines(w, Entries());
  w.RawI32(zeichenFarbe_);
  w.RawI32(HintergrundFarbe());
  w.Integer(Vorgabe);
}

void TAuswahlliste::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  std::vector<std::string> entries;
  ReadLines(r, entries);
  const TColor fore = r.RawI32(), back = r.RawI32();
  const std::int32_t preset = r.Integer();
  // The entries go in before the preset is selected, as Select checks it against their number.
  // Wert is set last, because the refill has changed it.
  SetEntries(entries);
  SetZeichenFarbe(fore);
  SetHintergrundFarbe(back);
  Vorgabe = preset;
  Select(Vorgabe);
  Wert = combo_->currentIndex();
  update();
}

void TAuswahlliste::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteInteger(prefix + "." + ElementName, "Value", combo_->currentIndex());
}

bool TAuswahlliste::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  if (checkOnly) return ini.ValueExists(section, "Value");
  // An index past the entries clears the choice here, where TSetliste would keep the old one.
  Select(ini.ReadInteger(section, "Value", Vorgabe));
  Wert = combo_->currentIndex();
  return true;
}

int TAuswahlliste::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18125);
  std::int32_t fore = zeichenFarbe_, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), fore);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddSpinProp(Translate("Vorgabe"), Vorgabe, 64, 15, 0);
  rows.AddCaptionProp(Translate("Text"));
  std::vector<std::string> lines = Entries();
  rows.AddMemoProp(Translate("Text"), lines, 150, 250);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  // The box is refilled just when the text was edited, so closing the dialog without a change
  // there keeps the choice.
  if (lines != Entries()) {
    const int i = combo_->currentIndex();
    SetEntries(lines);
    // The position is restored and not the text. If entry 3 was chosen and two entries are left,
    // none is chosen and Wert becomes -1.
    Select(i);
    Wert = combo_->currentIndex();
  }
  SetHintergrundFarbe(back);
  SetZeichenFarbe(fore);
  // Called after each dialog, even when the entries are the same as before.
  if (OnListChanged) OnListChanged();
  return result;
}
