#pragma once
// A project with its front panel, as the main window holds them, and the ways a user puts
// things on it: components dropped from the library (a drag stream pasted onto a board) and
// wires drawn between pins.
#include <QTabBar>
#include <atomic>
#include <memory>
#include <string>

#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "panel/FP_Designer.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

struct ProjectRig {
  ProjectRig() {
    static std::atomic<int> n{0};
    dir = files::TempDir() + "panelproject" + std::to_string(++n) + "/";
    files::MakeDirs(dir);
    project.SettingsIniPath = dir + "EXPKEL.INI";
  }

  // A new component of the class, dropped at (x, y) as the library strip drops one.
  TIOBauteil& Drop(TPlatine& board, const std::string& cls, int x, int y) {
    std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
    obj->MoveBy({x - obj->X, y - obj->Y});
    ByteBuffer stream;
    TWriter w(stream);
    w.Integer(1);
    w.String(cls);
    obj->writeToStream(w);
    w.Boolean(false);
    board.PasteFromStream(stream, 44);
    board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
    TIOBauteil* placed = nullptr;
    for (const auto& o : board.Objects())
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) placed = c;
    board.SelectAll(false);
    return *placed;
  }

  // A wire from one pin's end to another's: straight, or with a vertical leg at midX.
  void Connect(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to, int midX = -1) {
    const TPoint p{from.X, from.Y}, q{to.X, to.Y};
    if (p.Y == q.Y) {
      Segment(board, p, q);
      return;
    }
    const int mx = midX >= 0 ? midX : (p.X + q.X) / 2;
    Segment(board, p, {mx, p.Y});
    Segment(board, {mx, p.Y}, {mx, q.Y});
    Segment(board, {mx, q.Y}, q);
  }

  void Segment(TPlatine& board, TPoint p, TPoint q) {
    auto seg = std::make_unique<TSegment>(p, q);
    seg->Normalize();
    TBauteil& s = board.AddBauteil(std::move(seg));
    board.SelectAll(false);
    board.Select(&s, true);
    board.TidyWires();
    board.SelectAll(false);
  }

  ByteBuffer Read(const std::string& name) {
    auto b = files::ReadAll(dir + name);
    return b ? *b : ByteBuffer{};
  }

  // Adds a panel (tab) and shows it, as the panel window's "new panel" does.
  void NewPanel() {
    panel.TabBar()->addTab(QString::fromStdString(panel.MainDesign()->NewPanelCaption()));
    panel.TabBar()->setCurrentIndex(panel.TabBar()->count() - 1);
    panel.TabChanged();
  }

  std::string dir;
  ui::ScopedScriptedUi ui;
  TPanelDocument panel;  // before the project: it outlives the project's boards
  TProject project{&panel};
};
