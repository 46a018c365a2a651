#include "panel/PanelDocument.h"

#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "core/GrundBT.h"
#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "panel/FP_Designer.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

namespace {

std::string ElementHint(const TFP_Element& e) { return e.Hint; }

}  // namespace

TPanelDocument::TPanelDocument(QWidget* host) : main_(new TDesign(host)), tabs_(new QTabBar()) {
  SetFPElementHintProvider(&ElementHint);
  main_->TabControl = tabs_;
  main_->SetIsEditing(true);
  active_ = main_;
  ResetToNewProject();
}

TPanelDocument::~TPanelDocument() {
  delete main_;
  delete tabs_;
}

TDesign* TPanelDocument::DesignOf(TPlatine& board) const {
  if (board.Makro)
    if (auto* d = dynamic_cast<TPanelMakroDesign*>(board.Makro->Design()); d && d->Design()) return d->Design();
  return main_;
}

// ---- panels and the shown design ----------------------------------------------------------------

void TPanelDocument::ShowDesign(TDesign* d) {
  active_ = d ? d : main_;
  if (OnShowDesign) OnShowDesign(ActiveDesign());
}

int TPanelDocument::PanelCount() const { return tabs_->count(); }

void TPanelDocument::TabChanged(bool refresh) {
  int i = tabs_->currentIndex();
  TDesign* d = ActiveDesign();
  d->Deselect(-1);
  d->SetAktiveFrontplatte(i < 0 ? 0 : i);
  // Elements that come back from the parking place show what lies under them on this panel.
  if (refresh) {
    d->RefreshTransparent();
  } else if (!refreshQueued_) {
    // Reading a project checks the panels after every component: one refresh at the end.
    refreshQueued_ = true;
    QTimer::singleShot(0, main_, [this] {
      refreshQueued_ = false;
      ActiveDesign()->RefreshTransparent();
    });
  }
  if (OnTabChanged) OnTabChanged();
}

void TPanelDocument::SetTabs(const std::vector<std::string>& captions, int index) {
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (const auto& c : captions) tabs_->addTab(ToQ(c));
  if (tabs_->count() == 0) tabs_->addTab(ToQ(main_->NewPanelCaption()));
  tabs_->setCurrentIndex(std::clamp(index, 0, tabs_->count() - 1));
}

void TPanelDocument::CheckeFrontplattenNummern() {
  {
    const QSignalBlocker block(tabs_);
    // Tabs up to the highest number in use, added once: the same tabs and the same selected
    // (last) tab as adding them element by element, in time linear in the tabs added.
    int highest = -1;
    for (TFP_Element* e : main_->Elements()) highest = std::max(highest, e->FrontplattenNR());
    if (highest >= tabs_->count()) {
      while (tabs_->count() < highest + 1) tabs_->addTab(ToQ(main_->NewPanelCaption()));
      tabs_->setCurrentIndex(tabs_->count() - 1);
    }
  }
  TabChanged(false);
}

void TPanelDocument::SetTitle(const std::string& title) {
  Options.PanelTitle = title;
  main_->ElementName = title;
  MainDesignName = title;
}

void TPanelDocument::ClearElements() {
  while (main_->ElementCount() > 0) main_->RemoveElement(main_->Element(main_->ElementCount() - 1));
}

void TPanelDocument::ResetToNewProject() {
  SetTitle(TPanelOptions::DefaultTitle());
  ShowDesign(main_);
  SetTabs({}, 0);
  TabChanged();
  // The options a new project starts with; the others keep their values.
  Options.AutoSave = Options.ShowOpenBtn = Options.ShowSaveBtn = Options.ShowDlgBtn = true;
  Options.ToolTitel = Options.ShowHelpBtn = Options.Skalierbar = false;
  Options.HelpFile.clear();
  Options.WebPublishMode = 0;
  main_->SetIsEditing(true);
  PanelColor = kDefaultPanelColor;
  main_->SetBorderWidth(0);
  main_->SetBevelWidth(1);
  main_->SetBevelInner(bvNone);
  main_->SetBevelOuter(bvNone);
  main_->SetHintergrundFarbe(PanelColor);
  main_->SetColor(PanelColor);
  main_->RahmenWieFrontplatte = true;
  main_->HintergrundWieFrontplatte = true;
  main_->setEnabled(true);
  main_->SetIsVisible(true);
}

void TPanelDocument::Clear() {
  ShowDesign(main_);
  ClearElements();
  ResetToNewProject();
}

namespace {
void SetDesignEditing(TDesign* d, bool editing) {
  d->SetIsEditing(editing);
  for (TFP_Element* e : d->Elements())
    if (auto* nested = qobject_cast<TDesign*>(e)) SetDesignEditing(nested, editing);
}
}  // namespace

void TPanelDocument::SetRunMode(bool run) {
  runMode_ = run;
  SetDesignEditing(main_, !run);
  if (OnRunMode) OnRunMode(run);
}

void TPanelDocument::RefreshTransparent() { ActiveDesign()->RefreshTransparent(); }

// ---- files --------------------------------------------------------------------------------------

void TPanelDocument::BeforeWrite(TPlatine& board, bool macroFile) {
  shownBeforeWrite_ = ActiveDesign();
  if (!macroFile) ShowDesign(main_);
  main_->RenumberZOrder();
}

void TPanelDocument::WriteDesignSection(TWriter& w, TPlatine& board) { DesignOf(board)->writeDesign(w); }

void TPanelDocument::WriteWindowSection(TWriter& w) {
  if (OnWriteWindow) OnWriteWindow();
  Options.TabCaptions.clear();
  for (int i = 0; i < tabs_->count(); ++i) Options.TabCaptions.push_back(OwnText(tabs_->tabText(i)));
  Options.TabIndex = std::max(tabs_->currentIndex(), 0);
  Options.writeToStream(w);
}

void TPanelDocument::WriteWindowContent(TWriter& w) {
  TPanelOptions o = Options;
  o.TabCaptions.clear();
  for (int i = 0; i < tabs_->count(); ++i) o.TabCaptions.push_back(OwnText(tabs_->tabText(i)));
  o.Bounds = o.EditBounds = {};
  o.WindowState = wsNormal;
  o.TabIndex = 0;
  o.writeToStream(w);
}

void TPanelDocument::AfterWrite() {
  if (shownBeforeWrite_) ShowDesign(shownBeforeWrite_);
  shownBeforeWrite_ = nullptr;
}

void TPanelDocument::ReadDesignSection(TReader& r, int version) {
  main_->readDesign(r, version);
  main_->RestoreZOrder();
}

void TPanelDocument::ReadWindowSection(TReader& r, int version) {
  // Into a copy: a section that breaks off leaves the options and the panel colour as they were.
  TPanelOptions read = Options;
  const TColor color = PanelColor;
  try {
    read.readFromStream(r, version);
  } catch (...) {
    PanelColor = color;
    throw;
  }
  Options = read;
  PlacedByUser = false;
  SetTitle(Options.PanelTitle);
  SetTabs(Options.TabCaptions, Options.TabIndex);
  TabChanged();
  ShowDesign(ActiveDesign());
  if (OnOptionsRead) OnOptionsRead();
}

void TPanelDocument::AfterRead() {
  ShowDesign(main_);
  main_->RefreshTransparent();
}

void TPanelDocument::SaveDefaultSet(const std::string& projectFile) {
  if (OnWriteWindow) OnWriteWindow();
  ::SaveDefaultSet(projectFile, *main_, Options);
}

void TPanelDocument::LoadDefaultSet(const std::string& projectFile) {
  // Before a project's first run there is no file yet: its window keys would all read their
  // defaults and switch off the options the project was saved with ("keep last settings"
  // among them). Only the elements take their values then.
  TMemIniFile ini;
  trust::ReadOwnIni(ini, DefaultSetFileName(projectFile));
  if (ini.SectionExists("Kelvanto")) {
    // The designer's window stays where the user sees it, whichever project it shows: the
    // file's placement is what an earlier run left (of an unnamed project, maybe one of another
    // session), and the first click of a run must hit what the user sees. The options come from
    // the file all the same. A compiled program's window takes the place its last run left.
    const bool keep = !::CompiledMode || PlacedByUser;
    if (keep && OnWriteWindow) OnWriteWindow();
    const bool wasKept = KeepWindowPlacement;
    KeepWindowPlacement = wasKept || keep;
    try {
      ::LoadDefaultSet(projectFile, *main_, Options);
    } catch (...) {
      KeepWindowPlacement = wasKept;
      throw;
    }
    KeepWindowPlacement = wasKept;
    // The window takes the options and the placement of the file.
    if (OnOptionsRead) OnOptionsRead();
  } else {
    main_->EinstellungenLaden(ini, "MainModul", false);
  }
}

void TPanelDocument::ResetElements() { main_->SetzeVorgabe(); }

namespace {
void ElementFileRows(TDesign& design, std::vector<std::string>& out) {
  for (TFP_Element* e : design.Elements()) {
    if (auto* nested = dynamic_cast<TDesign*>(e); nested && e->ClassName() == "TDesign") {
      ElementFileRows(*nested, out);
      continue;
    }
    for (std::string& f : e->CompileFiles()) out.push_back(std::move(f));
  }
}
}  // namespace

std::vector<std::string> TPanelDocument::FileRows() const {
  std::vector<std::string> out{Options.HelpFile, Options.IconFile};
  if (main_) ElementFileRows(*main_, out);
  return out;
}

// ---- board events -------------------------------------------------------------------------------

void TPanelDocument::ComponentCreated(TPlatine& board, TIOBauteil& c, int version, TReader& r) {
  TDesign* design = DesignOf(board);
  TFP_Element* e = nullptr;
  if (!c.FPElementClass.empty()) {
    e = design->AddElement(c.FPElementClass);
    e->ElementName = c.Prefix + std::to_string(c.Number);
    e->OwnerDesign = design;
    c.SetFPElement(e);
    e->OwnerComponent = &c;
    // Push buttons spring back, before the record could say otherwise.
    PreparePanelElement(c, *e);
  }
  if (r.Boolean()) {
    // Element data without an element to read it into would leave the stream out of step.
    if (!e) throw StreamError(StreamError::InvalidValue);
    const bool fileStream = board.ReadingFileStream();
    if (!fileStream) {
      // Pasted elements land on the panel shown. The top design keeps the numbers of the
      // elements it holds; a macro's design takes its elements along.
      const int panel = main_->AktiveFrontplatte();
      if (design == main_)
        design->TFP_Element::SetFrontplattenNR(panel);
      else
        design->SetFrontplattenNR(panel);
    }
    design->readElement(e, r, version, fileStream);
  } else if (e && !board.ReadingFileStream()) {
    // A new element from the library: beside those already there, not on top of the last.
    design->PlaceBesideOthers(*e);
  }
  CheckeFrontplattenNummern();
}

void TPanelDocument::ComponentRemoved(TPlatine& board, TIOBauteil& c) {
  if (auto* m = dynamic_cast<TMakro*>(&c)) {
    if (auto* md = dynamic_cast<TPanelMakroDesign*>(m->Design())) {
      TDesign* d = md->Design();
      if (d && ActiveDesign() == d) ShowDesign(main_);
      if (d && md->Parent()) md->Parent()->RemoveElement(d);
    }
  }
  if (TFP_Element* e = c.FPElement) {
    c.SetFPElement(nullptr);
    e->OwnerComponent = nullptr;
    TDesign* d = e->OwnerDesign ? e->OwnerDesign : DesignOf(board);
    if (d->IndexOfElement(e) >= 0) d->RemoveElement(e);
  }
}

void TPanelDocument::WriteElement(TPlatine& board, TIOBauteil& c, TWriter& w) {
  TFP_Element* e = c.FPElement;
  if (!e) return;
  (e->OwnerDesign ? e->OwnerDesign : DesignOf(board))->writeElement(e, w);
}

void TPanelDocument::NumberChanged(TIOBauteil& c) {
  if (c.FPElement) c.FPElement->ElementName = c.Prefix + std::to_string(c.Number);
}

void TPanelDocument::MakroRenamed(TMakro& m) {
  if (auto* md = dynamic_cast<TPanelMakroDesign*>(m.Design()); md && md->Design())
    md->Design()->ElementName = "Makro: " + m.MakroName();
}

std::unique_ptr<TMakroDesign> TPanelDocument::NewMakroDesign(TMakro& m, TPlatine& board) {
  TDesign* parent = DesignOf(board);
  auto* nested = static_cast<TDesign*>(parent->AddElement("TDesign"));
  nested->OwnerDesign = parent;
  nested->SetFrontplattenNR(main_->AktiveFrontplatte());
  nested->ElementName = m.MakroName();
  return std::make_unique<TPanelMakroDesign>(parent, nested);
}

// ---- TPanelMakroDesign --------------------------------------------------------------------------

bool TPanelMakroDesign::InParentDesign() const { return parent_ && design_ && parent_->IndexOfElement(design_) >= 0; }

void TPanelMakroDesign::PrepareWrite() {
  if (!design_) return;
  if (parent_) parent_->DeselectElement(design_);
  design_->RenumberZOrder();
}

int TPanelMakroDesign::ZIndex() const { return design_ ? design_->ZIndex : 0; }

void TPanelMakroDesign::SetZIndex(int z) {
  if (design_) design_->ZIndex = z;
}

int TPanelMakroDesign::ParentElementCount() const { return parent_ ? parent_->ElementCount() : 0; }

void TPanelMakroDesign::RestoreParentStacking() {
  if (parent_) parent_->RestoreZOrder();
}

bool TPanelMakroDesign::Transparent() const { return design_ && design_->GetBisteTransparent(); }

void TPanelMakroDesign::SetTransparent(bool on) {
  if (design_) design_->SetBisteTransparent(on);
}

TRect TPanelMakroDesign::Placement() const {
  if (!design_) return {};
  return {design_->x(), design_->y(), design_->x() + design_->width(), design_->y() + design_->height()};
}

void TPanelMakroDesign::SetPlacement(const TRect& r) {
  if (design_) design_->setGeometry(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

int TPanelMakroDesign::PanelNumber() const { return design_ ? design_->FrontplattenNR() : 0; }

void TPanelMakroDesign::SetPanelNumber(int n) {
  if (design_) design_->SetFrontplattenNR(n);
}

void TPanelMakroDesign::WriteSection(TWriter& w) {
  if (design_) design_->writeDesign(w);
}

void TPanelMakroDesign::ReadSection(TReader& r, int fileVersion) {
  if (design_) design_->readDesign(r, fileVersion);
}

void TPanelMakroDesign::FitToElements() {
  if (!design_) return;
  if (design_->ElementCount() > 0) {
    QRect r = design_->GetElementsRect();
    // The right and bottom edges of all elements, and a margin of 12.
    design_->resize(r.right() + 1 + 12, r.bottom() + 1 + 12);
  }
  design_->RestoreZOrder();
  UpdateVisible();
}

void TPanelMakroDesign::UpdateVisible() {
  if (design_) design_->SetIsVisible(!TDesign::IsDesignEmpty(design_));
}

void TPanelMakroDesign::RefreshTransparent() {
  if (design_) design_->RefreshTransparent();
}

void TPanelMakroDesign::SetCaption(const std::string& caption) {
  if (design_) design_->setWindowTitle(ShownQ(files::Readable(caption)));
}
