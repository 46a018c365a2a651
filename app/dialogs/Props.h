#pragma once
// The property box: a vertical stack of rows, each a name on the left and an editor on the
// right, bound to variables of the component or element being edited. The options dialog hosts
// it; other dialogs may host one too.
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/FileRow.h"
#include "core/Props.h"
#include "platform/qt/SBEx.h"

class QLabel;
class QPushButton;
class TPropScrollbox;

// The part of a row's editor that holds the controls; a click on its free area runs the row.
class TPropPanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

// One row's visible part.
class TPropEditor : public QFrame {
  Q_OBJECT
 public:
  explicit TPropEditor(QWidget* parent);
  static constexpr int kMinWidth = 180;

  QWidget* NamePanel;
  QLabel* NameLabel;
  TPropPanel* PropPanel;
  QPushButton* ChangeBtn;
  // Header rows.
  bool Folded = false;
  // The edit row keeps its "..." button at the right edge of the name column.
  bool ChangeBtnInNamePanel = false;

  int NameWidth() const { return nameWidth_; }
  void SetNameWidth(int w);
  void Relayout();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int nameWidth_ = 150;
};

// One row's binding: the kind of row, its editor and the caller's variables.
class TProp : public TPropRow {
 public:
  TProp(TPropScrollbox& box, TPropKind kind, const std::string& name);
  ~TProp() override;
  TProp(const TProp&) = delete;
  TProp& operator=(const TProp&) = delete;

  // Run by the "..." button and by a click on the editor's free area.
  virtual void Execute() {}
  // The OK button, before any row writes: whether the row's text can be kept as typed; a row that
  // cannot says why (in the program's language) and answers false, so nothing is written.
  virtual bool Keeps() { return true; }
  // The OK button, after every row kept its text: the editor's value into the caller's variable.
  virtual void WriteBack() {}
  // The dialog is about to show: lists that are filled late (fonts, hotkey keys).
  virtual void Prepare() {}

  QString WideName;
  TPropEditor* Editor;

  // TPropRow
  TPropKind Kind() const override { return kind_; }
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Visible() const override;
  void SetVisible(bool visible) override;
  std::string Name() const override;
  void SetName(const std::string& name) override;
  void SetFontColor(std::int32_t colour) override;
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}
  void SetItems(const std::vector<std::string>&, const std::vector<std::int32_t>& = {}) override {}
  std::int32_t ItemCode(int) const override { return 0; }
  int IntValue() const override { return 0; }
  void SetIntValue(int) override {}
  bool Checked() const override { return false; }
  void SetChecked(bool) override {}
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}

 protected:
  void Changed();
  // A refused text's editor takes the focus, its text selected for the user to mend.
  bool Keep(const std::optional<std::string>& kept, QWidget* editor);
  TPropScrollbox& box_;

 private:
  TPropKind kind_;
  std::string name_;
  bool visible_ = true;
};

// What the edit row's "..." button may open.
enum class TLinkKind { None, Web, Mail, File };
// The rule for showing the button: a web address ("WWW." or "HTTP:"), an existing file, or an
// e-mail address (an "@" after the first character and a "." two or more places after it).
TLinkKind EditLinkKind(const std::string& text);
// Opens such a text with the desktop's URL opener, never through a shell: web texts only as
// http or https addresses, e-mail addresses as "mailto:", files only when they are documents
// (regular, not executable, not a launcher or script). Returns whether anything was opened.
bool OpenEditLink(const std::string& text);
// A link the user asked to open: an http or https address (or one starting "www.") in the
// desktop's browser, an existing file only when it is a document. Never a program, never a
// shell. Returns whether anything was opened.
bool OpenWebOrDocument(const std::string& text);
// The URL opener (tests install their own; empty = the desktop's).
void SetUrlOpener(std::function<bool(const QUrl&)> opener);


// Named picture lists for picture rows; the options dialog registers its own at creation.
void RegisterPropImageList(const std::string& name, std::vector<QPixmap> pictures);
const std::vector<QPixmap>* PropImageList(const std::string& name);

class TPropScrollbox : public TScrollBoxEx, public TPropRows {
  Q_OBJECT
 public:
  explicit TPropScrollbox(QWidget* parent = nullptr);
  ~TPropScrollbox() override;

  std::vector<std::unique_ptr<TProp>> Rows;
  int TotalHeight = 0;
  // The layout changed because a section was folded or unfolded.
  std::function<void()> OnRowsChanged;

  QWidget* Content() const { return content_; }
  TProp& Prop(int index) { return *Rows[static_cast<std::size_t>(index)]; }
  TProp* FindProp(const std::string& name);

  void ArrangeRows();
  void FitNameColumn();
  void FitWidth();
  void CaptionClick(TProp& header);
  // The OK button: every row in order, or none when a row refuses its text (false).
  bool WriteBack();
  void Prepare();
  // Frees every row.
  void Clear();

  // TPropRows
  TPropRow& AddColorProp(const std::string& name, std::int32_t& colour) override;
  TPropRow& AddFontNameProp(const std::string& name, TFont& font) override;
  TPropRow& AddFontStyleProp(const std::string& name, TFont& font) override;
  TPropRow& AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) override;
  TPropRow& AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) override;
  TPropRow& AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList, int width,
                              const std::vector<std::string>& items) override;
  TPropRow& AddEditComboProp(const std::string& name, std::string& text, int width, const std::vector<std::string>& items) override;
  TPropRow& AddCaptionProp(const std::string& name) override;
  TPropRow& AddEditProp(const std::string& name, std::string& text, int width, int maxLength) override;
  TPropRow& AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) override;
  TPropRow& AddCheckProp(const std::string& name, bool& flag) override;
  TPropRow& AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                        const std::string& filter, int width, int maxLength) override;
  TPropRow& AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                            const std::string& filter, int width, int maxLength) override;
  TPropRow& AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) override;
  TPropRow& AddRangeProp(const std::string& name, std::string& minText, int unused, std::string& maxText) override;
  TPropRow& AddDayTimeProp(const std::string& name, double& timeOfDay) override;
  TPropRow& AddFormatProp(const std::string& name, TFormat& format) override;
  TPropRow& AddSyncProp(const std::string& name, std::string& syncText) override;
  TPropRow& AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) override;
  TPropRow& AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) override;
  int RowCount() const override { return static_cast<int>(Rows.size()); }
  TPropRow& Row(int index) override;

 private:
  // Places a new row below the others and takes it into Rows.
  TProp& Take(std::unique_ptr<TProp> prop, int height);
  void UpdateContentSize();

  QWidget* content_;
};
