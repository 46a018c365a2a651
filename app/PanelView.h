#pragma once
// A plain window that shows the front panel of the project: the panel tabs above the shown
// design. It stands in for the front panel window until that window is part of the program;
// it only hosts what the panel document owns.
#include <QWidget>

class QScrollArea;
class TDesign;
class TPanelDocument;

class TPanelView : public QWidget {
  Q_OBJECT

 public:
  // The document's main design is made on Host(); create the document after the view and
  // free it before the view.
  TPanelView();
  QWidget* Host() const { return host_; }
  void Attach(TPanelDocument& doc);
  // The window's caption and the scroll extent follow the shown design.
  void Update(TDesign* shown);

 private:
  QScrollArea* scroll_;
  QWidget* host_;
  TPanelDocument* doc_ = nullptr;
};
