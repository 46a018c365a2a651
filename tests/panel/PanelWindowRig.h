#pragma once
// The front panel window with its document and a project, as the main window holds them,
// freed in the order the main window frees them.
#include <QTabBar>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>

#include "platform/ScriptedUi.h"
#include "core/Project.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/UiServices.h"

struct PanelWindowRig {
  PanelWindowRig() {
    static std::atomic<int> n{0};
    dir = files::TempDir() + "panelwindow" + std::to_string(++n) + "/";
    files::MakeDirs(dir);
    window = std::make_unique<TFrontplatte>();
    window->setGeometry(20, 30, 640, 420);
    doc = std::make_unique<TPanelDocument>(window->Host());
    window->Attach(*doc);
    project = std::make_unique<TProject>(doc.get());
    project->SettingsIniPath = dir + "EXPKEL.INI";
    window->ProjectFileName = [this] { return project->ProjectFile(); };
    GridStep = 16;
  }
  ~PanelWindowRig() {
    project.reset();
    doc.reset();
    window.reset();
    GridStep = 16;
  }
  TDesign& Main() { return *doc->MainDesign(); }
  QTabBar& Tabs() { return *doc->TabBar(); }

  std::string dir;
  ui::ScopedScriptedUi ui;
  std::unique_ptr<TFrontplatte> window;
  std::unique_ptr<TPanelDocument> doc;
  std::unique_ptr<TProject> project;
};
