/*
 * Shows a media file inside a panel element and drives its device from hotkeys. Loading from a
 * stream, closing the settings dialog and stopping the element all end in ShowMedium, which opens
 * FileName afresh and seeks to the middle. Play and stop go straight to the device, while reset is
 * handed to the OnReset callback.
 */
#include "panel/media/FP_MediaPlayer.h"

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/Hotkeys.h"
#include "panel/InputCommon.h"
#include "platform/Canvas.h"

static TFPElementRegistrar<TMediPlayer> g_regMediPlayer("TMediPlayer");

TMediPlayer::TMediPlayer(QWidget* owner) : TFP_Element(owner), player_(NewMediaDevice(this)) {
  setGeometry(x(), y(), 128, 96);
  Hint = "Media";
  setFocusPolicy(Qt::NoFocus);
  HintergrundWieFrontplatte = true;
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& h) { HotkeyAction(h); };
  // The position in this list is the action number HotkeyAction switches on: 1 runs, 2 stops, 3
  // resets, and 0 falls to its default. Keep both in the same order.
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= RUN", "= STP", "= RST"});
}

TMediPlayer::~TMediPlayer() { player_.reset(); }

void TMediPlayer::ShowMedium() {
  if (!player_->Open(FileName)) return;
  const int fw = FrameWidth();
  player_->SetDisplayRect(QRect(QPoint(fw, fw), QPoint(width() - 2 * fw - 1, height() - 2 * fw - 1)));
  // A length of 9000 seeks to 4500; a medium reporting no length stays where Open left it.
  if (player_->Length() > 0) player_->SetPosition(player_->Length() / 2);
}

void TMediPlayer::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: player_->Play(); break;
    case 2: player_->Stop(); break;
    case 3:
      if (OnReset) OnReset();
      break;
    default: break;
  }
}

// Only the rectangle is refitted; the medium is not reopened, so its position is not reset.
void TMediPlayer::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  const int fw = FrameWidth();
  player_->SetDisplayRect(QRect(QPoint(fw, fw), QPoint(width() - 2 * fw - 1, height() - 2 * fw - 1)));
}

void TMediPlayer::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth();
  c.Pen.SetWidth(0);
  c.Pen.SetStyle(psDot);
  c.Pen.SetColor(userEdit ? clBlack : PanelColor);
  c.Brush.SetStyle(bsClear);
  c.Rectangle(fw, fw, width() - fw, height() - fw);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
}

int TMediPlayer::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18087);
  rows.AddCaptionProp("Media");
  rows.AddFileProp(Translate("Datei") + " [*.*]", FileName, "", "Media (*.*)|*.*", 300, 0);
  AddHotkeyRows(*this, rows);
  // The colour row edits this copy. When the row is left out the copy stays equal, and the setter
  // below is not called.
  std::int32_t back = HintergrundFarbe();
  rows.AddCaptionProp(Translate("Optionen"));
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  ShowMedium();
  return result;
}

void TMediPlayer::StopElement() {
  ShowMedium();
  setEnabled(false);
}

void TMediPlayer::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.String(FileName);
}

// Reads in the order writeToStream writes: base data, then the name. An empty name skips the
// search, and a later save writes the name FindDataFile returned.
void TMediPlayer::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  std::string name = r.String();
  FileName = name.empty() ? name : FindDataFile(name);
  ShowMedium();
}
