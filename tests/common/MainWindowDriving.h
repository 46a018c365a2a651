#pragma once
// The designer's main window driven as its user drives it: shown and active, letters typed as
// key events, a compile started from its command. Header only: the main window is known to the
// test programs that link the app alone.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "core/Project.h"
#include "platform/ScriptedUi.h"

// Its settings in `folder` (never the account's), placed and shown, and active so that keys
// reach it; a window manager that does not give the focus leaves it shown.
inline void ShowMainWindow(TForm1& w, const std::string& folder, int width, int height) {
  w.Project().SettingsIniPath = folder + "EXPKEL.INI";
  w.setGeometry(0, 0, width, height);
  w.show();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
}

// Typed as a keyboard types it, a letter a key event (QTest's own typing takes ASCII only).
inline void TypeKeys(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// The compile dialog the main window's command opens, filled in - the folder, the program's name,
// `program` standing for the program file - and run with Yes to every question; its log, empty
// when no dialog came.
inline std::vector<std::string> CompileInTheDialog(TForm1& w, ui::TScriptedUi& ui, const std::string& folder,
                                                   const std::string& name, const std::string& program) {
  std::vector<std::string> log;
  QTimer click;
  click.setInterval(0);
  QObject::connect(&click, &QTimer::timeout, [&] {
    auto* c = qobject_cast<TCompiler*>(QApplication::activeModalWidget());
    if (!c) return;
    click.stop();
    c->CompilePath->setText(QString::fromStdString(folder));
    c->FileEdit->setText(QString::fromStdString(name));
    c->Job.SourceProgram = program;
    ui.Answers = {ui::idYes, ui::idYes, ui::idYes};
    c->CompileBtn->click();
    log = c->Job.StatusLines;
    c->reject();
  });
  click.start();
  w.Action("Compilieren")->trigger();
  click.stop();
  return log;
}

// The compile's log ends as a compile that did all it had to ends.
inline bool Completed(const std::vector<std::string>& log) { return !log.empty() && log.back() == "Completed."; }
