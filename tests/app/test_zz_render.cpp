/*
 * Draws the options dialog, filled with sample rows, and the frame, sync and format dialogs in
 * languages 0, 1 and 2, and saves each as a PNG under /tmp. It compares nothing itself: the
 * pictures are there to be looked at. The language is a global that each pass sets before it
 * builds its dialogs.
 */
#include <gtest/gtest.h>
#include <QTimer>
#include <QApplication>
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/DLG_Fram.h"
#include "app/dialogs/DLG_Sync.h"
#include "app/dialogs/DLG_Format.h"
#include "app/dialogs/Props.h"
#include "core/Translator.h"
#include "core/formats.h"
TEST(ZZRender, All) {
  InitTranslator();
  RegisterOptionsDialogPictures();
  for (int lang : {0, 1, 2}) {
    LanguageIndex = lang;
    TDefault_Dlg d;
    std::int32_t colour = 255, combo = 1, spin = 5, dr = 0, pic = 2;
    std::string edit = "www.example.com", ec = "x", file = "a.txt", rmin = "0", rmax = "10", sync = "13", pre = "$0D", suf = "13 10";
    std::vector<std::string> memo{"eins", "zwei"};
    bool check = true; double t = 0.5; TFormat fmt;
    auto& rows = d.Rows();
    d.SetCaption("Zähler\r4 Bit");
    rows.AddCaptionProp("Allgemein");
    rows.AddColorProp("Farbe", colour);
    rows.AddComboProp("Liste", combo, 80, {"a", "b", "c"});
    rows.AddImageComboProp("Typ", pic, "MeterBitmaps", 60, {"1","2","3","4","5","6","7","8"});
    rows.AddSpinProp("Zahl", spin, 50, 10, 0);
    rows.AddEditProp("Adresse", edit, 150, 0);
    rows.AddEditComboProp("Wahl", ec, 80, {"x", "y"});
    rows.AddCaptionProp("Weiteres");
    rows.AddFileProp("Datei", file, "txt", "Text|*.txt", 160, 0);
    rows.AddRangeProp("Bereich", rmin, 0, rmax);
    rows.AddMemoProp("Memo", memo, 40, 120);
    rows.AddCheckProp("Zur Laufzeit einstellbar", check);
    rows.AddDayTimeProp("Zeit", t);
    rows.AddSyncProp("Sync", sync);
    rows.AddFrameProp("Rahmen", pre, suf);
    rows.AddFormatProp("Format", fmt);
    rows.AddDialogProp("Dialog", dr, [] { return 1; });
    // Queued before ShowModal, which blocks: the timer fires once the dialog's event loop runs,
    // takes the picture and rejects the dialog so that the loop can go on. Queued after it, the
    // test would wait for a user. The captured references stay valid because ShowModal returns
    // before d and lang go.
    QTimer::singleShot(0, [&] { d.grab().save(QString("/tmp/dlg_default_%1.png").arg(lang)); d.reject(); });
    d.ShowModal();
    // show() does not block, so this dialog and the next two are grabbed directly, without a
    // timer. The language number keeps the passes apart: lang 1 writes dlg_frame_1.png, and a
    // later run overwrites it.
    TFrame_Dlg f; f.SetTexts("$0D", "13 10"); f.show(); f.grab().save(QString("/tmp/dlg_frame_%1.png").arg(lang));
    TSync_Dlg s; s.SetSyncText("\"OK\" 13"); s.show(); s.grab().save(QString("/tmp/dlg_sync_%1.png").arg(lang));
    // Loaded before the grab, so the picture shows the fixed option with 4 digits.
    TFormatDlg fd; TFormat ff; ff.Options = {TFormatOption::Fixed}; ff.Digits = 4; fd.Load(ff); fd.show(); fd.grab().save(QString("/tmp/dlg_format_%1.png").arg(lang));
  }
  // Back to German, as the global would otherwise stay at 2 for later tests in this process.
  LanguageIndex = 0;
}
