#pragma once
// The web browser element: a browser in a rectangle of the front panel showing its home page
// or the last page visited. Its component drives it from the circuit. Loading a page contacts
// another machine, so the element holds its page (and makes no browser) until a run whose
// start the user allowed lets it load, and holds it again when that run stops.
#include <memory>
#include <string>

#include "panel/FP_Element.h"
#include "panel/media/BrowserView.h"

class TFP_Browser : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFP_Browser(QWidget* owner = nullptr);
  ~TFP_Browser() override;
  std::string ClassName() const override { return "TFP_Browser"; }

  std::string HomeAddress;
  std::string CurrentAddress;
  // The browser, or nullptr while there is none (no parent, or no browser on this system).
  TBrowserView* Browser() { return browser_.get(); }
  // Frees the browser and makes a new one at the current address (the home page at first);
  // while the page is held, only frees it.
  void CreateBrowser();
  // A run that may act outside lets the page load; before that, after No and after the run
  // the page is held: no browser, a note in its place.
  void LoadPage();
  void HoldPage();
  bool PageHeld() const { return held_; }
  // Opens an address: at once when the browser can take it, else the latest address asked for
  // is opened as soon as it can. Nothing without a browser.
  void Open(const std::string& address, bool bypassCache);
  // A page is loading, or an address waits for the browser to take it.
  bool Loading() const;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;

 protected:
  bool event(QEvent* e) override;

 private:
  void SendWaiting();
  std::unique_ptr<TBrowserView> browser_;
  bool held_ = true;
  // The address the browser is to open once it is ready.
  bool waiting_ = false;
  std::string waitingAddress_;
  bool waitingBypass_ = false;
};
