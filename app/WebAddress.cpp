#include "app/WebAddress.h"

#include <QObject>
#include <QTimer>

#include "core/Translator.h"
#include "platform/ProgramStart.h"
#include "platform/UiServices.h"

namespace {

void SayNoBrowser(const std::string& url) {
  ui::Ui().MessageBox("Kelvanto",
                      ByLanguage("Es ist kein Webbrowser eingerichtet, der die Adresse \xF6""ffnen k\xF6nnte. "
                                 "Die Adresse zum Kopieren:\r\r" + url,
                                 "No web browser is set up to open the address. The address to copy:\r\r" + url,
                                 "Aucun navigateur web n'est configur\xE9 pour ouvrir l'adresse. "
                                 "L'adresse \xE0 copier :\r\r" + url),
                      ui::Buttons::OK, ui::Icon::Information);
}

// The opener ends at once when it finds nothing to open the address with; while a browser it
// started still runs, it may wait for that browser. So an end with an error is the answer "no
// browser", and an opener still running after a while has found one.
class TOpenerWatch : public QObject {
 public:
  TOpenerWatch(QObject* owner, pid_t pid, std::string url) : QObject(owner), pid_(pid), url_(std::move(url)) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
  }
  ~TOpenerWatch() override {
    if (pid_) sys::LetChildGo(pid_);
  }

 private:
  static constexpr int kLooks = 300;  // 30 s
  void Look() {
    const std::optional<int> code = sys::ChildEnded(pid_);
    if (!code && ++looks_ < kLooks) return;
    timer_.stop();
    if (code) pid_ = 0;
    // Deleted before the message: the box's own event loop must not look again.
    const bool failed = code && *code != 0;
    const std::string url = url_;
    deleteLater();
    if (failed) SayNoBrowser(url);
  }
  pid_t pid_;
  std::string url_;
  QTimer timer_;
  int looks_ = 0;
};

}  // namespace

void OpenWebAddress(QObject* owner, const std::string& url) {
  const pid_t pid = sys::SpawnSilent({"xdg-open", url});
  if (pid == 0) {
    SayNoBrowser(url);
    return;
  }
  new TOpenerWatch(owner, pid, url);
}
