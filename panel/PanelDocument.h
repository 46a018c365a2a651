#pragma once
// The front panel as the project sees it: the top design (MainDesign) with its panels (tabs),
// the design now shown, the panel options of the window section, and the panel's side of the
// board events: a component that names an element class gets its element on the design of
// its board when it is placed or read (element name = prefix + number) and loses it when it is
// deleted; a macro gets a design nested in its board's design. The front panel window shows
// MainDesign and the tab bar of this document; without a window everything works headless.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "core/BT_Makro.h"
#include "core/Project.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Settings.h"

class QTabBar;
class QWidget;
class TFP_Element;

class TPanelDocument : public TProjectPanel {
 public:
  // host: the widget MainDesign lies on (the panel window's scroll box); nullptr headless.
  explicit TPanelDocument(QWidget* host = nullptr);
  ~TPanelDocument() override;
  TPanelDocument(const TPanelDocument&) = delete;
  TPanelDocument& operator=(const TPanelDocument&) = delete;

  TDesign* MainDesign() const { return main_; }
  // The design now shown: MainDesign or a macro's design.
  TDesign* ActiveDesign() const { return active_ ? active_.data() : main_; }
  // The design that the board's components put their elements on.
  TDesign* DesignOf(TPlatine& board) const;
  QTabBar* TabBar() const { return tabs_; }
  TPanelOptions Options;

  void ShowDesign(TDesign* d);
  // Tabs for every panel number in use; then the tab change.
  void CheckeFrontplattenNummern();
  // The shown tab's panel comes forward, the others are parked; refresh: its transparent
  // elements take their background now (else once the events of the moment are done).
  void TabChanged(bool refresh = true);
  void ClearElements();
  // Run mode: every design (nested ones too) leaves editing, so the elements take the mouse;
  // edit mode: back to editing.
  void SetRunMode(bool run);
  bool RunMode() const { return runMode_; }
  // The new-project state of the panel (also what Clear does after removing the elements).
  void ResetToNewProject();

  // The window follows the shown design (caption, tool panel).
  std::function<void(TDesign*)> OnShowDesign;
  // A window section was read: the window takes its placement.
  std::function<void()> OnOptionsRead;
  // The window follows the run and edit modes.
  std::function<void(bool run)> OnRunMode;
  // Before the window section is written: the window puts its real bounds into Options.
  std::function<void()> OnWriteWindow;
  // After a tab change: the window shows or hides the tabs.
  std::function<void()> OnTabChanged;
  // The user has moved or sized the window since the project's placement was read. A run
  // start of a compiled program then leaves it where the user put it (the designer's always
  // does): the first click of a run must hit what the user sees there.
  bool PlacedByUser = false;

  // ---- TProjectPanel ----------------------------------------------------------------------
  void BeforeWrite(TPlatine& board, bool macroFile) override;
  void WriteDesignSection(TWriter& w, TPlatine& board) override;
  void WriteWindowSection(TWriter& w) override;
  void WriteWindowContent(TWriter& w) override;
  void AfterWrite() override;
  void ReadDesignSection(TReader& r, int version) override;
  void ReadWindowSection(TReader& r, int version) override;
  void AfterRead() override;
  void Clear() override;
  void ComponentCreated(TPlatine& board, TIOBauteil& c, int version, TReader& r) override;
  void ComponentRemoved(TPlatine& board, TIOBauteil& c) override;
  void WriteElement(TPlatine& board, TIOBauteil& c, TWriter& w) override;
  void NumberChanged(TIOBauteil& c) override;
  void MakroRenamed(TMakro& m) override;
  std::unique_ptr<TMakroDesign> NewMakroDesign(TMakro& m, TPlatine& board) override;
  int PanelCount() const override;
  bool ShowsMakroDesign() const override { return ActiveDesign() != main_; }
  void ShowDesignOf(TPlatine& board) override { ShowDesign(DesignOf(board)); }
  void RefreshTransparent() override;
  bool AutoSave() const override { return Options.AutoSave; }
  void SaveDefaultSet(const std::string& projectFile) override;
  void LoadDefaultSet(const std::string& projectFile) override;
  void ResetElements() override;
  std::vector<std::string> FileRows() const override;
  // The panel's title: the options' title, the top design's name and the shown panel name.
  void SetTitle(const std::string& title);

 private:
  void SetTabs(const std::vector<std::string>& captions, int index);

  TDesign* main_;
  QTabBar* tabs_;
  QPointer<TDesign> active_;
  QPointer<TDesign> shownBeforeWrite_;
  bool runMode_ = false;
  bool refreshQueued_ = false;
};

// A macro's design: a design nested as an element in the design of the macro's board.
class TPanelMakroDesign : public TMakroDesign {
 public:
  TPanelMakroDesign(TDesign* parent, TDesign* design) : parent_(parent), design_(design) {}
  TDesign* Design() const { return design_.data(); }
  TDesign* Parent() const { return parent_.data(); }

  bool InParentDesign() const override;
  void PrepareWrite() override;
  int ZIndex() const override;
  void SetZIndex(int z) override;
  int ParentElementCount() const override;
  void RestoreParentStacking() override;
  bool Transparent() const override;
  void SetTransparent(bool on) override;
  TRect Placement() const override;
  void SetPlacement(const TRect& r) override;
  int PanelNumber() const override;
  void SetPanelNumber(int n) override;
  void WriteSection(TWriter& w) override;
  void ReadSection(TReader& r, int fileVersion) override;
  void FitToElements() override;
  void UpdateVisible() override;
  void RefreshTransparent() override;
  void SetCaption(const std::string& caption) override;

 private:
  // Both belong to the designs they are on; a deleted macro's design leaves these empty.
  QPointer<TDesign> parent_;
  QPointer<TDesign> design_;
};
