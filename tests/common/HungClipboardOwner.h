#pragma once
// Another X client that owns the clipboard and the selection (tests/x11/clipboard_hog.cpp) and
// says each request it gets, with the window that asked. A request from a window of this
// process's own display connection is one the window's thread waits on: the toolkit's clipboard
// asks from there, and so would a browser engine's paste; the program's own paste asks over a
// connection of its own.
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "platform/HangBound.h"

class HungClipboardOwner {
 public:
  // `mode` and `text` as the client takes them ("held 4711", "offer FORMAT", ...).
  bool Start(const QString& client, const QStringList& args) {
    process_.start(client, args);
    return process_.waitForStarted(kHangBoundMs);
  }
  ~HungClipboardOwner() {
    process_.kill();
    process_.waitForFinished(kHangBoundMs);
  }
  void Say(const char* line) {
    process_.write(line);
    process_.write("\n");
  }
  // The lines said so far (read now).
  const QStringList& Said() {
    said_ += QString::fromUtf8(process_.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return said_;
  }
  qsizetype Count() { return Said().size(); }
  // Whether a line starting with `prefix` was said at or after line `from`.
  bool SaidSince(const QString& prefix, qsizetype from) {
    const QStringList& s = Said();
    for (qsizetype i = from; i < s.size(); ++i)
      if (s[i].startsWith(prefix)) return true;
    return false;
  }
  // The requests ("asked SELECTION TARGET WINDOW") that came from a window of `w`'s display
  // connection.
  std::vector<std::string> AskedByTheWindowsThread(QWidget* w) {
    std::vector<std::string> found;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return found;
    const quint32 mask = xcb_get_setup(x11->connection())->resource_id_mask;
    const quint32 own = static_cast<quint32>(w->winId()) & ~mask;
    for (const QString& line : Said()) {
      const QStringList parts = line.split(' ');
      if (parts.size() != 4 || parts[0] != "asked") continue;
      if ((parts[3].toUInt(nullptr, 16) & ~mask) == own) found.push_back(line.toStdString());
    }
    return found;
  }
  QProcess& Process() { return process_; }

 private:
  QProcess process_;
  QStringList said_;
};
