#pragma once
// What the front-panel places of the oscilloscope and the logic analyser do alike: dock their
// window, and offer its start, trigger and tools buttons on the web map.
#include <QPointer>
#include <QToolButton>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "platform/qt/QtStrings.h"

namespace instrument_element {

// Docks w into the element in place of the window it had; the old window is let go only while
// it is still docked there. prepare runs on the new window before it shows.
template <class W, class Prepare>
void Dock(TFP_Element& e, QPointer<W>& window, W* w, Prepare prepare) {
  if (window == w) return;
  if (window && window->parentWidget() == &e) {
    window->hide();
    window->setParent(nullptr);
  }
  window = w;
  if (!w) return;
  w->setParent(&e);
  e.AlignToClient(w);
  prepare(*w);
  w->show();
}

// The map areas of the window's buttons; the start button only while the trigger is the
// manual one (manualTrigger), the trigger button only while the tools show.
template <class W>
void AddButtonAreas(const TFP_Element& e, const W& w, int manualTrigger, std::vector<std::string>& lines) {
  if (w.TriggerIndex() == manualTrigger)
    lines.push_back(e.HtmlAreaRect(6, e.ChildRect(w.SB_Start), LossyFromQ(w.SB_Start->toolTip())));
  if (w.ToolsVisible()) lines.push_back(e.HtmlAreaRect(4, e.ChildRect(w.TriggerBtn), LossyFromQ(w.TriggerBtn->toolTip())));
  lines.push_back(e.HtmlAreaRect(16, e.ChildRect(w.ToolBtn), LossyFromQ(w.ToolBtn->toolTip())));
}

// A click on one of those areas; false for any other code.
template <class W>
bool ButtonAction(W* w, int code) {
  if (w && code == 4) w->TriggerBtnClick();
  else if (w && code == 6) w->SB_StartClick();
  else if (w && code == 16) w->ToolBtnClick();
  else return false;
  return true;
}

}  // namespace instrument_element
