#pragma once
// The base of every front panel element: a panel control on a design surface that owns its
// frame and background settings, its transparency snapshot, its hotkeys and web settings, and
// writes and reads the element record that starts every element's stream data.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RunControl.h"
#include "panel/Hotkeys.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"

class Canvas;
class TDesign;
class TIOBauteil;
class TCustomIniFile;
class TWriter;
class TReader;

// Panel bevels as stored: 0 none, 1 lowered, 2 raised.
enum TBevelCut : std::int32_t { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// ---- panel-wide state -------------------------------------------------------------------
// Owned by the front panel window (and the main window for the run flags); every design and
// element reads it.
constexpr TColor kDefaultPanelColor = 14215660;  // $D8E9EC
extern TColor PanelColor;
extern int GridStep;  // 4, 8, 16 or 32; 1 while grid snapping is off
extern bool GridVisible;
extern TColor GridColor;
extern std::string MainDesignName;  // the panel title, the top design's name
extern int WebClientNo;
extern std::string WebBaseFolder;
// Parking place for the elements of panels that are not shown; null while there is no window.
extern QWidget* HiddenPanel;
// Where the next new element appears; cascades over the panel in steps of 32.
struct TCascadePoint {
  int x = 32, y = 32;
};
extern TCascadePoint NewElementPos;
void NextCascadePosition();
void ResetCascadePosition();
// The hidden panel, or the stand-in parking panel a design makes while there is no window.
constexpr const char* kParkingPanelProperty = "kelParkingPanel";
bool IsParkingPanel(const QWidget* w);
// Run flags of the main window that the elements read (Running: core/RunControl.h).
extern bool CompiledMode;
extern bool SnapshotDue;

class TFP_Element : public QWidget {
  Q_OBJECT

 public:
  explicit TFP_Element(QWidget* owner = nullptr);
  ~TFP_Element() override;

  // The stored class name; every element class returns its registered name.
  virtual std::string ClassName() const { return "TFP_Element"; }

  // ---- element record and run-time values --------------------------------------------
  virtual void writeToStream(TWriter& w);
  // version: the file's format version, or 255 when an element is copied in memory.
  virtual void readFromStream(TReader& r, int version);
  virtual void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix);
  virtual bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly);
  virtual bool MatchSection(const std::string& prefix, const std::string& section);

  // ---- dialogs ------------------------------------------------------------------------
  // The element's settings dialog; returns the modal result (1 = OK).
  virtual int Eigenschaften() { return 0; }
  // The frame and background dialog; it goes through FrameDialogHook while that dialog is
  // not part of the program.
  virtual void EditFrame();
  static std::function<int(TFP_Element&)> FrameDialogHook;

  // Adds the web rows to the shared options dialog; ShowPropertyDialog shows it and calls
  // ApplyProperties after OK.
  virtual void AddWebProperties();
  virtual int ShowPropertyDialog();
  virtual void ApplyProperties() {}

  // ---- transparency ------------------------------------------------------------------
  virtual void GrabBackground();
  // The background from a picture of what lies under the element (area: the element's place
  // in that picture).
  void TakeBackground(const QImage& under, const QRect& area);
  virtual void SetBisteTransparent(bool value);
  virtual bool GetBisteTransparent() const { return transparent_; }

  // ---- run hooks ----------------------------------------------------------------------
  virtual void SetzeVorgabe() {}
  virtual void StopElement() {}
  // The files a compiled program needs for this element (a picture, a template), as the element
  // names them - the rows its record keeps (CompiledPlace); none by default.
  virtual std::vector<std::string> CompileFiles() const { return {}; }
  virtual bool GetBisteHSkalierbar() const { return true; }
  virtual bool GetBisteVSkalierbar() const { return true; }
  virtual double GetAspectRatio() const { return 0; }
  virtual void HotkeyDown(std::uint16_t key, TShiftState shift);
  virtual void HotkeyUp(std::uint16_t key, TShiftState shift);

  // ---- web -----------------------------------------------------------------------------
  // Every element is published as its snapshot picture unless it overrides these. Texts of
  // ours go into the lines escaped (HtmlEscape); HtmlHead and HtmlFoot are the designer's own
  // HTML and go in as they are.
  // The block on a panel page: title (when WebTitle), head lines, body, foot lines.
  virtual void WriteHtmlBlock(std::vector<std::string>& lines);
  // The element's own page when it is addressed by name.
  virtual void WriteHtmlPage(std::vector<std::string>& lines);
  // Refreshes the snapshot and writes it as an image link with action 1, then WriteHtmlMap.
  virtual void WriteHtmlBody(std::vector<std::string>& lines);
  virtual void WriteHtmlTitle(std::vector<std::string>& lines);
  // Extra HTML after the element's picture (image-map areas); nothing in the base.
  virtual void WriteHtmlMap(std::vector<std::string>& lines) {}
  // A click on one of the element's links or areas; the base refreshes the snapshot on code 1.
  virtual void WebAction(int code);
  // A value submitted in a form for the element; nothing in the base.
  virtual void WebSetValue(const std::string& text) {}
  // Paints the element with its children into the image (of the element's size) at (0, 0).
  virtual void PaintToBitmap(QImage& image);
  virtual bool IsPublished() const { return WebPublish; }

  // FullPath without the panel title: "MainModul.X" for an element X of the top design.
  std::string GetWebName() const;
  // The web name as snapshot file name (WebSafeFileName), without extension.
  std::string WebFileName() const;
  // WebBaseFolder + "TempFiles/" + WebFileName() + ".jpg"; empty while there is no folder.
  std::string WebSnapshotPath() const;
  // Writes the snapshot file; false when there is no folder or the write failed.
  bool SaveWebSnapshot();
  static bool SaveElementJpeg(const std::string& fileName, TFP_Element& element);
  // "ClientNo=..&FPLNo=..&Control=..&Action=.." with the web name URL-encoded.
  std::string WebQuery(int code) const;
  // HREF="/Details?" + WebQuery + "
  std::string WebHref(int code) const;
  std::string WebImageLink(const std::string& imageFile, const std::string& altText, int code) const;
  std::string HtmlAreaRect(int code, const TRect& r, const std::string& text) const;
  std::string HtmlAreaPoly(int code, const TPoint (&points)[3], const std::string& text) const;
  // A child control's client rectangle in the element's coordinates.
  TRect ChildRect(const QWidget* child) const;
  // The name of the element's form fields: "Client<no>.FPL<panel>.<web name>".
  std::string WebFieldName() const;
  // A drop-down list as an HTML select: width round(1.5 x width) px, one option per item with
  // the value prefix + index, the selected one marked; then "</select> " + hint + "</BR>".
  void WriteHtmlSelect(std::vector<std::string>& lines, int width, const std::vector<std::string>& items,
                       int selected, const std::string& hint, char prefix) const;
  // The picture line and the opening of the image map of elements with clickable areas:
  // <img src="\TempFiles\N.jpg" border="0" alt="hint" usemap="#N"> and <map name="N">.
  void WriteHtmlMapImage(std::vector<std::string>& lines) const;

  // ---- panel number and colours ----------------------------------------------------------
  int FrontplattenNR() const { return frontplattenNR_; }
  virtual void SetFrontplattenNR(int value) { frontplattenNR_ = value; }
  TColor HintergrundFarbe() const { return hintergrundFarbe_; }
  virtual void SetHintergrundFarbe(TColor value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);

  // ---- inherited panel properties ------------------------------------------------------
  TBevelCut BevelInner() const { return bevelInner_; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return bevelWidth_; }
  int BorderWidth() const { return borderWidth_; }
  void SetBevelInner(TBevelCut v);
  void SetBevelOuter(TBevelCut v);
  void SetBevelWidth(int v);
  void SetBorderWidth(int v);
  // Border plus one bevel width per bevel that is drawn.
  int FrameWidth() const;
  QRect InnerRect() const;

  // ---- helpers ---------------------------------------------------------------------------
  static std::string FloatToText(double x);
  static double TextToFloat(const std::string& s);
  void DrawFocusMark(Canvas& c);
  void OpenSettingsOnDblClick();
  void FocusOnClick();
  bool OnHiddenPanel() const;

  // ---- fields ------------------------------------------------------------------------
  std::string FullPath;
  bool WebPublish = true;
  bool Einstellbar = false;
  bool userEdit = false;
  std::string ElementName;
  int ZIndex = 0;
  TBitmap BackgroundSnapshot;
  TDesign* OwnerDesign = nullptr;
  bool RahmenWieFrontplatte = true;
  bool HintergrundWieFrontplatte = false;
  std::vector<std::unique_ptr<THotkey>> Hotkeys;
  std::unique_ptr<std::vector<std::string>> ActionNames;
  TIOBauteil* OwnerComponent = nullptr;
  int WebSortOrder = 0;
  bool WebTitle = true;
  std::vector<std::string> HtmlHead, HtmlFoot;
  std::string Hint;  // the element's caption text (ANSI)
  bool ShowHint = true;

  // Paints the element onto a canvas of its own size; paintEvent and image renders use it.
  // The base draws the background snapshot of a transparent element, or the panel fill, its
  // bevels and the inner background; descendants call it first and draw their face on top.
  virtual void Paint(Canvas& c);
  // Renders the element with its child controls into an image of its size.
  QImage RenderToImage();

  // Child controls that fill the inner area (the client rectangle inside the frame), as
  // client-aligned controls of a panel do.
  void AlignToClient(QWidget* child);
  void LayoutClientChildren();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Adds one hotkey with no key; the element's handlers are bound by the caller.
  THotkey& AddHotkey();

 private:
  int frontplattenNR_ = 0;
  TColor hintergrundFarbe_;
  TColor color_;
  bool transparent_ = false;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvNone;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  std::vector<QPointer<QWidget>> clientAligned_;
};
