/*
 * Gives the example builders their shared tools: language texts, board and panel texts, labels,
 * wires and dropped components. A builder places its parts first; Draw then tidies each wire piece
 * as it is added, and DropObject sends a component through the stream format of a paste.
 * LabelPanel belongs at the end, since it measures the finished texts and positions and adds
 * labels where none is near. The tools keep no state of their own, only what they change in the
 * board or the rig. A step that goes wrong ends in Fail, whose exception stops the builder.
 */
#include "Book.h"

#include <cstring>

#include <stdexcept>
#include <string_view>
#include <utility>

#include "components/analog/Functions.h"
#include "core/BT_Makro.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/decor/FP_Deko.h"
#include "panel/FP_Designer.h"
#include "panel/displays/DisplayCommon.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "platform/Ansi.h"

namespace examples {

namespace {
// Well-formed UTF-8: a Latin-1 byte written where UTF-8 is expected would become a "?".
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length n, and 0 marks a byte that cannot lead. The pair C3
    // A4 passes: C3 >> 5 is 6, so n is 2, and A4 >> 6 is 2. A Latin-1 E4 before "r" claims three
    // bytes and fails, as 72 >> 6 is 1.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length is tested before the inner loop, which would otherwise read past the end of a
    // text cut off in mid-character.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}
}  // namespace

std::string Tx(const char* de, const char* en, const char* fr) {
  // All three texts are checked whatever the language, so a bad French text already stops the
  // German run.
  for (const char* t : {de, en, fr})
    if (!IsUtf8(t)) Fail(std::string("example text is not UTF-8: ") + t);
  return ByLanguage(Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr));
}

std::string ShownName(const TIOBauteil& c) {
  std::string name = c.BiboName();
  static const std::pair<const char*, const char*> kMisspelt[] = {{"Coumpteur", "Compteur"}};
  // The search resumes at the replaced spot, so a right spelling must not contain its wrong one:
  // the loop would find it again without end.
  for (const auto& [wrong, right] : kMisspelt)
    for (std::size_t at = name.find(wrong); at != std::string::npos; at = name.find(wrong, at))
      name.replace(at, std::string(wrong).size(), right);
  return name;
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
    // French sets a space before its colon, semicolon and marks: the sign stays with its word,
    // which goes down with it when the line is full.
    const bool sign = word.size() == 1 && std::strchr(":;?!", word[0]) != nullptr;
    // The 1 is the space before the word. A line of 59 characters has no room for a sign, as 59 +
    // 1 + 1 is 61, so its last word moves down together with the sign.
    if (!line.empty() && line.size() + 1 + word.size() > 60) {
      std::string next = word;
      if (const std::size_t last = line.rfind(' '); sign && last != std::string::npos) {
        next = line.substr(last + 1) + " " + word;
        line.erase(last);
      }
      // The new line is complete before this call, because push_back may move the strings and
      // leave the reference "line" dangling.
      lines.push_back(next);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    // After the last word this lands one past the size and ends the loop. An empty text skips the
    // loop and still makes one empty label.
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

void PanelLabel(ProjectRig& rig, const TIOBauteil& c, const std::string& text, LabelSide side) {
  Check(c.FPElement != nullptr, "a label for a component without panel element");
  auto* label = dynamic_cast<TBeschriftung*>(rig.panel.MainDesign()->AddElement("TBeschriftung"));
  Check(label != nullptr, "panel label");
  label->SetText(text);
  const QRect e = c.FPElement->geometry();
  // A few pixels to spare: the text is drawn a little in from the label's left edge.
  const int w = MeasureTextWidth(label->Font, text) + 8;
  // QRect::right() and bottom() name the last pixel inside, so the label starts after six free
  // pixels on the right. Above and below, one free pixel row remains.
  if (side == LabelSide::Right) label->setGeometry(e.right() + 7, e.top() + (e.height() - 18) / 2, w, 18);
  else if (side == LabelSide::Above) label->setGeometry(e.left(), e.top() - 19, w, 18);
  else label->setGeometry(e.left(), e.bottom() + 2, w, 18);
}

namespace {

// The reach, in pixels, within which a label belongs to an element. The offsets at which
// LabelPanel places its labels must stay inside it, or Unlabelled would report the same element
// again and the loop there would not end.
constexpr int kLabelGap = 12;

bool Readout(const TFP_Element* e) {
  // isVisibleTo asks whether the element itself is hidden, so the answer holds even while the
  // panel is not on the screen.
  return e && e->OwnerComponent && !TDesign::IsDecoration(e) && e->isVisibleTo(e->parentWidget());
}

// Labelled: a panel text of the page within the gap, the element's own caption, or an alike
// element it touches that is labelled.
std::vector<const TFP_Element*> Unlabelled(const TDesign& d) {
  std::vector<const TFP_Element*> open, done;
  for (const TFP_Element* e : d.Elements()) {
    if (!Readout(e)) continue;
    bool labelled = false;
    if (auto* m = dynamic_cast<const TMeter*>(e)) labelled = !m->Caption().empty();
    for (const TFP_Element* o : d.Elements()) {
      auto* l = dynamic_cast<const TBeschriftung*>(o);
      if (labelled || !l || l->Text().empty() || l->FrontplattenNR() != e->FrontplattenNR()) continue;
      labelled = l->geometry().adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(e->geometry());
    }
    (labelled ? done : open).push_back(e);
  }
  // Labels spread along a row until a pass changes nothing: with A, B and C side by side and only
  // A labelled, B joins through A and then C through B.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < open.size(); ++i) {
      const TFP_Element* e = open[i];
      for (const TFP_Element* o : done)
        if (o->ClassName() == e->ClassName() && o->FrontplattenNR() == e->FrontplattenNR() &&
            o->geometry().adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(e->geometry())) {
          done.push_back(e);
          // The i-- makes the loop look at the element that slid into this place; at 0 the
          // unsigned index wraps and ++i brings it back. The break below is needed, as push_back
          // may have invalidated the iterators over done.
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(i--));
          grew = true;
          break;
        }
    }
  }
  return open;
}

// A component as its board names it: the label the example gave it, else its prefix and number.
std::string BoardName(const TIOBauteil& c) {
  std::string library = c.BiboName();
  for (char& ch : library)
    if (ch == '\r' || ch == '\n') ch = ' ';
  const std::string label = c.GetLabel();
  // A label equal to the library name counts as none. The names returned in its stead are the ones
  // LabelPanel recognises and rejects.
  if (!label.empty() && label != library) return label;
  return c.Prefix.empty() ? ShownName(c) : c.ShownName();
}

}  // namespace

int NumberWidth(const TNumDisplay& n) {
  const int cells = static_cast<int>(n.ValueText().size()) + 2;
  // With five characters, cells 8 wide, a frame of 2 and a unit 10 wide: 4 + 7 * 8 - 6 + 10 + 2 =
  // 66.
  return 2 * n.FrameWidth() + cells * n.CellWidth() - 3 * n.CellWidth() / 4 + MeasureTextWidth(n.Font, n.ShownUnit()) + 2;
}

void LabelPanel(ProjectRig& rig) {
  TDesign& d = *rig.panel.MainDesign();
  const std::vector<TFP_Element*> elements = d.Elements();
  // Widths are settled first, because the gap tests below work on the geometry. Elements only grow
  // here, so a wider one keeps its size.
  for (TFP_Element* e : elements) {
    if (auto* l = dynamic_cast<TBeschriftung*>(e)) {
      const int need = MeasureTextWidth(l->Font, l->Text()) + 2 * l->FrameWidth() + 2;
      if (l->width() < need) l->resize(need, l->height());
    } else if (auto* n = dynamic_cast<TNumDisplay*>(e); n && Readout(n) && !n->LedMode() && !n->TextMode() &&
                                                          !n->Format.Options.Has(TFormatOption::Unformatted)) {
      if (n->width() < NumberWidth(*n)) n->resize(NumberWidth(*n), n->height());
    }
  }
  std::vector<std::string> unsaid;
  // A label a builder gave by the library name says only what kind of element stands there.
  for (TFP_Element* e : elements) {
    if (!Readout(e)) continue;
    const TIOBauteil& c = *e->OwnerComponent;
    std::string library = c.BiboName();
    for (char& ch : library)
      if (ch == '\r' || ch == '\n') ch = ' ';
    for (TFP_Element* o : d.Elements())
      if (auto* l = dynamic_cast<TBeschriftung*>(o);
          l && (l->Text() == library || l->Text() == ShownName(c)) && l->FrontplattenNR() == e->FrontplattenNR() &&
          l->geometry().adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(e->geometry()))
        unsaid.push_back(c.ShownName() + " (its label names only its kind)");
  }
  // The list is made afresh after each label, as one label can serve a whole row of alike
  // elements.
  for (auto open = Unlabelled(d); !open.empty(); open = Unlabelled(d)) {
    const TFP_Element* e = open.front();
    // The label the example gave the component on its board. Its prefix and number, or a pin's
    // name, would tell a user only which part it is, not what the value means.
    const TIOBauteil& c = *e->OwnerComponent;
    std::string text = BoardName(c);
    if (text == ShownName(c) || text == c.ShownName()) {
      unsaid.push_back(c.ShownName());
      // The placeholder makes the element count as labelled, so the loop goes on and the failure
      // at the end names all such components at once.
      text = "?";
    }
    auto* label = dynamic_cast<TBeschriftung*>(d.AddElement("TBeschriftung"));
    Check(label != nullptr, "panel label");
    label->SetText(text);
    // Labels count only on their element's own page; on another page this one would leave the
    // element open for ever.
    label->SetFrontplattenNR(e->FrontplattenNR());
    const int w = MeasureTextWidth(label->Font, label->Text()) + 2 * label->FrameWidth() + 8;
    const QRect g = e->geometry();
    // The first side where the label covers nothing else; above when every side is taken.
    const QRect sides[] = {{g.right() + 7, g.top() + (g.height() - 18) / 2, w, 18},
                           {g.left(), g.top() - 19, w, 18},
                           {g.left() - w - 7, g.top() + (g.height() - 18) / 2, w, 18},
                           {g.left(), g.bottom() + 2, w, 18}};
    // The fallback when no side is free: an element at top 10 would put the label at -9, so it
    // goes below instead.
    QRect place = sides[1].top() >= 0 ? sides[1] : sides[3];
    for (const QRect& r : sides) {
      if (r.left() < 0 || r.top() < 0) continue;
      bool free = true;
      // The new label is already among the elements, at a place it will not keep, so it must not
      // block a side.
      for (const TFP_Element* o : d.Elements())
        if (o != label && o->FrontplattenNR() == e->FrontplattenNR() && o->geometry().intersects(r)) free = false;
      if (free) {
        place = r;
        break;
      }
    }
    label->setGeometry(place);
  }
  if (!unsaid.empty()) {
    std::string all;
    for (const std::string& n : unsaid) all += (all.empty() ? "" : ", ") + n;
    Fail("nothing says what these show or set, give them labels: " + all);
  }
}

void WholeNumber(TNumDisplay& n, int digits) {
  // The options are replaced, not added to, so Unformatted is dropped and LabelPanel can fit the
  // display's width.
  n.Format.Options = TFormatOptions{TFormatOption::Fixed, TFormatOption::NoZero};
  n.Format.Digits = static_cast<decltype(n.Format.Digits)>(digits);
  n.Format.Decimals = 0;
  n.SetNDEinheit("");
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
  // Wire relies on this: between two pins on one level its middle piece has no length.
  if (p.X == q.X && p.Y == q.Y) return;
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TBauteil& s = b.AddBauteil(std::move(seg));
  b.SelectAll(false);
  // The new segment alone is selected during the tidy-up, and nothing stays selected for the next
  // step.
  b.Select(&s, true);
  b.TidyWires();
  b.SelectAll(false);
}

void Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  // From (100, 80) to (300, 160) with midX 200, the corners are (200, 80) and (200, 160).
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
  // The position travels in the stream, so the move comes before writing. The object must not be
  // null; it is destroyed on return, and the board's component is another one, read from the
  // stream.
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
  // The dropped component is found by its selection, so deselecting has to wait. The result is
  // null when no selected object is a TIOBauteil.
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) placed = c;
  b.SelectAll(false);
  return placed;
}

TIOBauteil& Fixed(ProjectRig& rig, TPlatine& b, Value v, int x, int y) {
  // The unchecked cast rests on the class name in the same line; change both together.
  auto& f = static_cast<TBTFest&>(rig.Drop(b, "TBTFest", x, y));
  f.Wert = v;
  return f;
}

// Code after a Check uses the tested pointer at once, so this must not return.
void Fail(const std::string& what) { throw std::runtime_error(what); }

}  // namespace examples
