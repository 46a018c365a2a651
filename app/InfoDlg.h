#pragma once
// The about box; without its border it is also the splash shown while the program starts.
#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

class TInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TInfoDlg(QWidget* parent = nullptr);
  void SetPicture(const QPixmap& picture);
  // No border, only the picture: the box is exactly as large as the picture panel.
  void MakeSplash();
  bool Splash() const { return splash_; }
  // The contact text; the link and the button move below it and stay centred.
  void SetAddress(const QString& text);

  QFrame* P_Image;
  QLabel* Titel;
  QLabel* L_Adresse;
  QLabel* WebLabel;
  QPushButton* OKBtn;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Address, link and button below the given top, centred; the box's height follows.
  void LayOut(int addressTop);
  bool splash_ = false;
};

// The maker's home page that the link opens.
extern const char* const kHomePage;
