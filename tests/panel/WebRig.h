#pragma once
// A front panel with published elements for the web tests: title "Anlage", a switch S1, a
// slider R1, a potentiometer P1, an LED L1, a numeric input N1 and, in a macro's design M1,
// an LED L2.
#include <QTabBar>
#include <string>
#include <vector>

#include "core/RunControl.h"
#include "panel/FP_Designer.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Poti.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/web/FP_Web.h"
#include "panel/PanelDocument.h"
#include "panel/displays/FP_PanelLED.h"

struct WebRig {
  WebRig() {
    Running = false;
    WebClientNo = 0;
    WebBaseFolder = WebPublishFolder();
    doc.Options.PanelTitle = "Anlage";
    doc.MainDesign()->ElementName = "Anlage";
    doc.Options.WebPublishMode = 2;
    sw = Add<TSchalter>("TSchalter", "S1", "Start", 1);
    slider = Add<TSlider>("TSlider", "R1", "Drehzahl", 2);
    poti = Add<TPoti>("TPoti", "P1", "Pegel", 3);
    led = Add<TPLED>("TPLED", "L1", "Bereit", 4);
    num = Add<TNumEingabe>("TNumEingabe", "N1", "Sollwert", 6);
    doc.MainDesign()->AddElement("TRahmen");  // a decoration: never on a page
    inner = dynamic_cast<TDesign*>(doc.MainDesign()->AddElement("TDesign"));
    inner->ElementName = "M1";
    inner->WebSortOrder = 5;
    innerNum = Add<TPLED>("TPLED", "L2", "Innen", 1, inner);
    MainDesignName = "Anlage";
    doc.MainDesign()->MatchSection("MainModul", "");
  }
  ~WebRig() {
    Running = false;
    WebBaseFolder.clear();
    MainDesignName.clear();
  }

  template <class T>
  T* Add(const char* cls, const std::string& name, const std::string& hint, int order, TDesign* d = nullptr) {
    if (!d) d = doc.MainDesign();
    auto* e = dynamic_cast<T*>(d->AddElement(cls));
    e->ElementName = name;
    e->Hint = hint;
    e->WebSortOrder = order;
    return e;
  }

  TPanelDocument doc;
  TSchalter* sw;
  TSlider* slider;
  TPoti* poti;
  TPLED* led;
  TNumEingabe* num;
  TDesign* inner;
  TPLED* innerNum;
};
