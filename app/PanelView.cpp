/*
 * Hosts a panel document's main design in a scrollable window with the document's tab bar above
 * it. Attach connects the two: tab changes go to the document, which reports the shown design back
 * through OnShowDesign, and Update then adjusts caption, tab bar and scroll extent. The host
 * widget keeps the design as large as itself, so sizing the host sizes the design.
 */
#include "app/PanelView.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "panel/FP_Designer.h"
#include "panel/PanelDocument.h"
#include "platform/qt/QtStrings.h"

namespace {

// The main design fills the visible area, and more when its elements reach further.
class DesignHost : public QWidget {
 public:
  using QWidget::QWidget;
  // Null until Attach sets it; the host is already laid out before that, hence the check in
  // resizeEvent.
  TDesign* Design = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (Design) Design->setGeometry(rect());
  }
};

}  // namespace

TPanelView::TPanelView() {
  setObjectName("TFrontplatte");
  resize(600, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_ = new QScrollArea(this);
  // The host follows the viewport's size but never shrinks below its minimum size; Update uses
  // that minimum to make scroll bars appear.
  scroll_->setWidgetResizable(true);
  host_ = new DesignHost();
  scroll_->setWidget(host_);
  layout->addWidget(scroll_);
}

void TPanelView::Attach(TPanelDocument& doc) {
  doc_ = &doc;
  // The cast holds only because the constructor creates host_ as a DesignHost.
  static_cast<DesignHost*>(host_)->Design = doc.MainDesign();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // Index 0 puts the tabs above the scroll area. The layout makes the tab bar a child of this
  // window, which would delete it if the view went before the document.
  layout->insertWidget(0, doc.TabBar());
  connect(doc.TabBar(), &QTabBar::currentChanged, this, [this](int) {
    if (doc_) doc_->TabChanged();
  });
  doc.OnShowDesign = [this](TDesign* d) { Update(d); };
  doc.OnOptionsRead = [this] {
    const TPanelBounds& b = doc_->Options.Bounds;
    // Bounds without a positive width and height are ignored, and the window keeps its present
    // geometry.
    if (b.Width > 0 && b.Height > 0) setGeometry(b.Left, b.Top, b.Width, b.Height);
  };
  Update(doc.ActiveDesign());
}

void TPanelView::Update(TDesign* shown) {
  if (!doc_) return;
  TDesign* main = doc_->MainDesign();
  setWindowTitle(ToQ(shown == main ? doc_->Options.PanelTitle : shown->ElementName));
  doc_->TabBar()->setVisible(doc_->PanelCount() > 1 && shown == main);
  // Room for every element of the shown panel.
  int w = 0, h = 0;
  // The furthest right and bottom edges plus a margin of 8: an element at x 500 with width 200
  // gives 708, so a viewport 600 wide scrolls. Without elements the minimum stays 0.
  for (TFP_Element* e : main->Elements()) {
    w = std::max(w, e->x() + e->width() + 8);
    h = std::max(h, e->y() + e->height() + 8);
  }
  host_->setMinimumSize(w, h);
  // Set directly as well, since a new minimum that leaves the host's size unchanged brings no
  // resizeEvent.
  main->setGeometry(host_->rect());
}
