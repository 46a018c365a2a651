#pragma once
// The THERMA module's configuration form: one channel at a time (mode, name, limits, alarm,
// sensor scaling, reference), the derived differential channels, the configuration file and
// the upload to the module. The settings dialog of the THERMA interface opens it; the
// stand-alone tool "Therma_Config" shows it as its main window, where OK uploads.
//
// The form keeps a language of its own (its "Sprache" box): showing it never changes the
// program's language, and its uploads send the form's language to the module.
#include <QDialog>

#include "hardware/norvex/ThermaConfigSeam.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

class TThermaConfigForm : public QDialog, public TThermaConfigEditor {
  Q_OBJECT
 public:
  // standAlone: the tool's main window (OK uploads, Cancel closes).
  explicit TThermaConfigForm(bool standAlone = false, QWidget* parent = nullptr);

  int Edit(TThermaConfig& cfg, std::int32_t& com) override;

  TThermaConfig& Config() { return config_; }
  int Channel() const;
  void SelectChannel(int ch);
  void DeriveDiffChannels();
  void UpdateGroups();
  void UpdateLimitLabels();
  void ShowChannel();
  void ApplyLanguage();
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path);
  // The upload over a port of its own on the COM number of com_Spin; `idle` runs between its
  // rounds (the program lets its windows run).
  bool UploadToDevice();
  int Language() const;
  void done(int r) override;

  QComboBox *channel_combo, *Mode_Combo, *Alarm_Combo, *cbAlarmMode, *VRefCombo, *cbSprache, *cbMemSel;
  QListWidget *lbChannelSelect, *PinList;
  QLineEdit *Name_Edit, *High_Edit, *Low_Edit, *Factor_Edit, *Offset_Edit, *SensUnit_Edit;
  QSpinBox *VrefSpin, *com_Spin;
  QGroupBox *gbAlarm, *gbLimits, *gbSensor, *gbVREF, *gbChannel;
  QLabel *HighLimitLabel, *LowLimitLabel, *HighRangeLabel, *LowRangeLabel, *UnitLabel1, *UnitLabel2, *ConnectLabel;
  QLabel *ModeCaption, *NameCaption, *CondCaption, *HighCaption, *LowCaption, *UnitCaption, *FactorCaption,
      *OffsetCaption, *SelectCaption, *LanguageCaption, *RangeCaption;
  QProgressBar* Progress;
  QPushButton *UploadBtn, *LoadBtn, *SaveBtn, *OkBtn, *CancelBtn;

 private:
  TChannelData* Current();
  void FillModeCombo();
  void OnModeChanged(bool byUser);
  std::vector<std::string> ModeNames() const;

  TThermaConfig config_;
  bool standAlone_;
  bool showing_ = false;  // a channel is being shown: handlers only write through
};

// Makes the form once (CreateDialogForms) and hands it to the THERMA interfaces.
void InstallThermaConfigForm(TThermaConfigForm* form);
