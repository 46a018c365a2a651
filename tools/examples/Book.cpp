#include "Book.h"

#include <stdexcept>

#include "components/analog/Functions.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Deko.h"
#include "panel/FP_Designer.h"
#include "platform/Ansi.h"

namespace examples {

std::string Tx(const char* de, const char* en, const char* fr) {
  return ByLanguage(Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr));
}

void BoardText(TPlatine& b, const std::string& text, int x, int y) {
  auto t = std::make_unique<TText>();
  t->SetText(text);
  t->MoveBy({x - t->X, y - t->Y});
  b.AddBauteil(std::move(t));
  b.SelectAll(false);
}

void PanelText(ProjectRig& rig, const std::string& text, int x, int y, int w) {
  // A panel text keeps 60 characters: a longer one goes on more lines, broken between words.
  std::vector<std::string> lines{""};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > 60) lines.push_back(word);
    else line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  for (const std::string& line : lines) {
    if (line.size() > 60) Fail("a word longer than a panel text: " + line);
    auto* label = dynamic_cast<TBeschriftung*>(rig.panel.MainDesign()->AddElement("TBeschriftung"));
    Check(label != nullptr, "panel text");
    label->SetText(line);
    label->setGeometry(x, y, w, 18);
    y += 18;
  }
}

void PanelTitle(ProjectRig& rig, const std::string& title) { rig.panel.Options.PanelTitle = title; }

void AsksBeforeRun(ProjectRig& rig, int x, int y) {
  PanelText(rig,
            Tx("Vor dem Start fragt das Programm, ob es laufen darf.",
               "Before the run the program asks whether it may start.",
               "Avant le départ, le programme demande s'il peut démarrer."),
            x, y, 420);
}

void Draw(TPlatine& b, TPoint p, TPoint q) {
  if (p.X == q.X && p.Y == q.Y) return;
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TBauteil& s = b.AddBauteil(std::move(seg));
  b.SelectAll(false);
  b.Select(&s, true);
  b.TidyWires();
  b.SelectAll(false);
}

void Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  Draw(b, {from.X, from.Y}, {midX, from.Y});
  Draw(b, {midX, from.Y}, {midX, to.Y});
  Draw(b, {midX, to.Y}, {to.X, to.Y});
}

void Branch(TPlatine& b, TPoint corner, const TBauteilPin& to) {
  Draw(b, corner, {corner.X, to.Y});
  Draw(b, {corner.X, to.Y}, {to.X, to.Y});
}

TIOBauteil* DropFront(TPlatine& b, const char* cls, int x, int y) { return DropObject(b, CreateBauteil(cls), cls, x, y); }

TIOBauteil* DropObject(TPlatine& b, std::unique_ptr<TBauteil> obj, const std::string& cls, int x, int y) {
  obj->MoveBy({x - obj->X, y - obj->Y});
  ByteBuffer stream;
  TWriter w(stream);
  w.Integer(1);
  w.String(cls);
  obj->writeToStream(w);
  w.Boolean(false);
  b.PasteFromStream(stream, 44);
  b.EndDrag(TPlatine::kButtonLeft);
  TIOBauteil* placed = nullptr;
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) placed = c;
  b.SelectAll(false);
  return placed;
}

TIOBauteil& Fixed(ProjectRig& rig, TPlatine& b, Value v, int x, int y) {
  auto& f = static_cast<TBTFest&>(rig.Drop(b, "TBTFest", x, y));
  f.Wert = v;
  return f;
}

void Fail(const std::string& what) { throw std::runtime_error(what); }

}  // namespace examples
