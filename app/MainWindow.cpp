#include "app/MainWindow.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>
#include <cctype>

#include "core/MainFlags.h"

bool IsCompiledModeName(const std::string& executableName) {
  std::string n = executableName;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n != "kelvanto40" && n != "kelvanto40.exe";
}

TForm1::TForm1(bool compiledMode, QWidget* parent) : QMainWindow(parent), compiledMode_(compiledMode) {
  ::CompiledMode = compiledMode;  // read by the options dialogs of components
  setWindowTitle("Kelvanto 4.0");
  resize(1024, 700);
  auto* status = new QLabel(compiledMode ? "compiled mode" : "---", this);
  status->setObjectName("Status");
  statusBar()->addWidget(status);
}
