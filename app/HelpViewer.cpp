#include "app/HelpViewer.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"

THelpViewer::THelpViewer(const std::string& helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(files::WithSlash(helpFolder)) {
  setObjectName("HelpViewer");
  resize(760, 600);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  browser_->setOpenExternalLinks(true);
  l->addWidget(browser_);
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(browser_->documentTitle().isEmpty() ? "Kelvanto" : browser_->documentTitle()); });
}

namespace {

// The heading that holds a section's anchor: a page holds many classes' sections, and its own
// title is only the first one's.
QString SectionHeading(const QTextDocument& doc, const QString& anchor) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorNames().contains(anchor)) return b.text().trimmed();
  return {};
}

}  // namespace

std::string THelpViewer::PageFor(int context) const {
  static const char* const lang[3] = {"de", "en", "fr"};
  const std::string dir = folder_ + lang[LanguageIndex <= 2 ? LanguageIndex : 0] + "/";
  for (const std::string& name : {std::to_string(context) + ".html", std::string("0.html")})
    if (files::FileExists(dir + name)) return dir + name;
  return {};
}

void THelpViewer::ShowTopic(const std::string& file, int context) { ShowSection(file, context, {}); }

void THelpViewer::ShowSection(const std::string& /*file*/, int context, const std::string& section) {
  Load(context, section);
  if (!isVisible()) PlaceOnScreen();
  ShowWindowAgain(*this);
}

void THelpViewer::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange || !isVisible() || context_ == kNoContext) return;
  // The page the user reads now (a link may have led away from the context's page), in the
  // new language's folder; the context's own page where that one has no twin.
  static const char* const lang[3] = {"de", "en", "fr"};
  const QUrl source = browser_->source();
  if (source.isLocalFile()) {
    const std::string path = FromPathQ(source.toLocalFile());
    for (const char* from : lang) {
      const std::string dir = folder_ + from + "/";
      if (path.compare(0, dir.size(), dir) != 0) continue;
      const std::string twin = folder_ + lang[LanguageIndex <= 2 ? LanguageIndex : 0] + "/" + path.substr(dir.size());
      if (!files::FileExists(twin)) break;
      QUrl url = QUrl::fromLocalFile(PathQ(twin));
      url.setFragment(source.fragment());
      browser_->setSource(url);
      if (source.hasFragment()) {
        const QString heading = SectionHeading(*browser_->document(), source.fragment());
        if (!heading.isEmpty()) setWindowTitle(heading);
      }
      return;
    }
  }
  Load(context_, section_);
}

void THelpViewer::Load(int context, const std::string& section) {
  context_ = context;
  section_ = section;
  const std::string page = PageFor(context);
  if (page.empty()) {
    static const char* const missing[3] = {"Die Hilfeseiten fehlen in dieser Installation.",
                                           "The help pages are missing from this installation.",
                                           "Les pages d'aide manquent dans cette installation."};
    browser_->setHtml(QString("<p>%1</p>").arg(missing[LanguageIndex <= 2 ? LanguageIndex : 0]));
  } else {
    QUrl url = QUrl::fromLocalFile(PathQ(page));
    // The page names each class's section by the class (the generator's anchors).
    if (!section.empty()) url.setFragment(ToQ(section));
    browser_->setSource(url);
    if (!section.empty()) {
      const QString heading = SectionHeading(*browser_->document(), ToQ(section));
      if (!heading.isEmpty()) setWindowTitle(heading);
    }
  }
}

void THelpViewer::PlaceOnScreen() {
  // Where the user is working (the active window's screen), whole, with room for the window
  // manager's frame: left to itself a window manager may put it partly below the screen.
  constexpr int kFrameRoom = 48;
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active && active != this ? active->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QSize size = QSize(760, 600).boundedTo(avail.size() - QSize(kFrameRoom, kFrameRoom));
  resize(size);
  QRect place(QPoint(0, 0), size);
  place.moveCenter(avail.center());
  move(place.topLeft());
}
