/*
 * Edits a sixteen-channel measuring configuration, keeps it in files and sends it to the device
 * over a serial port. The form works on its own copy, config_, and shows one channel at a time:
 * field handlers write straight into the selected channel, and ShowChannel goes the other way.
 * Because setting a widget fires its handler, showing_ and signal blockers tell the form's own
 * updates from the user's. UpdateGroups has to run before ShowChannel, since it decides which
 * modes the mode box offers. Edit copies a caller's configuration in and, on OK only, back out.
 */
#include "app/dialogs/Dlg_ThermaConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

#include "core/Shipped.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Two decimals, so 3.14159 gives "3.14". snprintf cuts at 63 characters, which a huge limit such
// as 1e70 would exceed, rather than run past the buffer.
std::string Fixed2(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// A number as the user typed it (a comma counts as the point); nullopt for anything else.
std::optional<double> ParseNumber(const QString& text) {
  bool ok = false;
  const double v = QString(text).replace(',', '.').trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// The position is the channel index used all over the form: 0 to 5 are B0 to B5, 6 to 11 are C0 to
// C5, and 12 to 15 are the differential channels. The pairs in DeriveDiffChannels have to match
// the last four names.
const char* const kChannelIds[16] = {"B0", "B1", "B2", "B3", "B4", "B5", "C0", "C1",
                                     "C2", "C3", "C4", "C5", "DIFF C0-C1", "DIFF C0-C2", "DIFF C0-C3", "DIFF C4-C5"};
}  // namespace

// The widgets are built and filled first and connected afterwards, so adding items and setting
// start values runs no handler while other widgets do not exist yet.
TThermaConfigForm::TThermaConfigForm(bool standAlone, QWidget* parent) : QDialog(parent), standAlone_(standAlone) {
  setObjectName("ThermaConfigForm");
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  main->addLayout(left);
  main->addLayout(right);

  gbChannel = new QGroupBox(this);
  auto* cg = new QGridLayout(gbChannel);
  SelectCaption = new QLabel(gbChannel);
  channel_combo = new QComboBox(gbChannel);
  channel_combo->setObjectName("channel_combo");
  // Blank places for ApplyLanguage, which changes the texts of existing items only. Renaming them
  // in place also leaves the selected channel alone when the language changes.
  for (int i = 0; i < 16; ++i) channel_combo->addItem(QString());
  ModeCaption = new QLabel(gbChannel);
  Mode_Combo = new QComboBox(gbChannel);
  Mode_Combo->setObjectName("Mode_Combo");
  NameCaption = new QLabel(gbChannel);
  Name_Edit = new QLineEdit(gbChannel);
  KeepLettersOf(Name_Edit, std::string());
  Name_Edit->setObjectName("Name_Edit");
  Name_Edit->setMaxLength(static_cast<int>(TChannelData::kNameMax));
  cg->addWidget(SelectCaption, 0, 0);
  cg->addWidget(channel_combo, 0, 1);
  cg->addWidget(ModeCaption, 1, 0);
  cg->addWidget(Mode_Combo, 1, 1);
  cg->addWidget(NameCaption, 2, 0);
  cg->addWidget(Name_Edit, 2, 1);
  left->addWidget(gbChannel);

  gbLimits = new QGroupBox(this);
  auto* lg = new QGridLayout(gbLimits);
  HighCaption = new QLabel(gbLimits);
  High_Edit = new QLineEdit(gbLimits);
  High_Edit->setObjectName("High_Edit");
  HighLimitLabel = new QLabel(gbLimits);
  LowCaption = new QLabel(gbLimits);
  Low_Edit = new QLineEdit(gbLimits);
  Low_Edit->setObjectName("Low_Edit");
  LowLimitLabel = new QLabel(gbLimits);
  RangeCaption = new QLabel(gbLimits);
  HighRangeLabel = new QLabel(gbLimits);
  LowRangeLabel = new QLabel(gbLimits);
  lg->addWidget(HighCaption, 0, 0);
  lg->addWidget(High_Edit, 0, 1);
  lg->addWidget(HighLimitLabel, 0, 2);
  lg->addWidget(LowCaption, 1, 0);
  lg->addWidget(Low_Edit, 1, 1);
  lg->addWidget(LowLimitLabel, 1, 2);
  lg->addWidget(RangeCaption, 2, 0);
  lg->addWidget(LowRangeLabel, 2, 1);
  lg->addWidget(HighRangeLabel, 2, 2);
  left->addWidget(gbLimits);

  gbAlarm = new QGroupBox(this);
  auto* ag = new QGridLayout(gbAlarm);
  CondCaption = new QLabel(gbAlarm);
  Alarm_Combo = new QComboBox(gbAlarm);
  Alarm_Combo->setObjectName("Alarm_Combo");
  // Three conditions for each of sixteen channels; ApplyLanguage writes the texts, and the item's
  // index is what the channel stores.
  for (int i = 0; i < 48; ++i) Alarm_Combo->addItem(QString());
  cbAlarmMode = new QComboBox(gbAlarm);
  cbAlarmMode->setObjectName("cbAlarmMode");
  cbAlarmMode->addItems({"Normal", "Blink"});
  ag->addWidget(CondCaption, 0, 0);
  ag->addWidget(Alarm_Combo, 0, 1);
  ag->addWidget(cbAlarmMode, 1, 1);
  left->addWidget(gbAlarm);

  gbSensor = new QGroupBox(this);
  auto* sg = new QGridLayout(gbSensor);
  FactorCaption = new QLabel(gbSensor);
  Factor_Edit = new QLineEdit(gbSensor);
  Factor_Edit->setObjectName("Factor_Edit");
  OffsetCaption = new QLabel(gbSensor);
  Offset_Edit = new QLineEdit(gbSensor);
  Offset_Edit->setObjectName("Offset_Edit");
  UnitCaption = new QLabel(gbSensor);
  SensUnit_Edit = new QLineEdit(gbSensor);
  KeepLettersOf(SensUnit_Edit, std::string());
  SensUnit_Edit->setObjectName("SensUnit_Edit");
  SensUnit_Edit->setMaxLength(static_cast<int>(TChannelData::kUnitMax));
  UnitLabel1 = new QLabel(gbSensor);
  UnitLabel2 = new QLabel(gbSensor);
  sg->addWidget(FactorCaption, 0, 0);
  sg->addWidget(Factor_Edit, 0, 1);
  sg->addWidget(OffsetCaption, 1, 0);
  sg->addWidget(Offset_Edit, 1, 1);
  sg->addWidget(UnitLabel1, 1, 2);
  sg->addWidget(UnitCaption, 2, 0);
  sg->addWidget(SensUnit_Edit, 2, 1);
  sg->addWidget(UnitLabel2, 2, 2);
  left->addWidget(gbSensor);

  gbVREF = new QGroupBox("VREF", this);
  auto* vg = new QHBoxLayout(gbVREF);
  VRefCombo = new QComboBox(gbVREF);
  VRefCombo->setObjectName("VRefCombo");
  VRefCombo->addItems({"VREF = External", "VREF = Internal 1.1V", "VREF = VCC"});
  VrefSpin = new QSpinBox(gbVREF);
  VrefSpin->setObjectName("VrefSpin");
  VrefSpin->setRange(1, 5500);
  VrefSpin->setSuffix(" mV");
  vg->addWidget(VRefCombo);
  vg->addWidget(VrefSpin);
  left->addWidget(gbVREF);
  left->addStretch(1);

  lbChannelSelect = new QListWidget(this);
  lbChannelSelect->setObjectName("lbChannelSelect");
  // One row for each real channel, highest first: row 0 is channel 11 (C5) and row 11 is channel 0
  // (B0). The differential channels have no row.
  for (int i = 0; i < 12; ++i) lbChannelSelect->addItem(QString());
  right->addWidget(lbChannelSelect);
  PinList = new QListWidget(this);
  PinList->setObjectName("PinList");
  for (const char* p : {"LCD EN<-D2", "LCD RS<-D3", "LCD D4<-D4", "LCD D5<-D5", "LCD D6<-D6", "LCD D7<-D7",
                        "Ground GND", "Ext.  VREF", "Ground GND", "Reset  RST", "Ground GND", "5V USB VCC"})
    PinList->addItem(p);
  PinList->setEnabled(false);
  PinList->setMaximumHeight(110);
  right->addWidget(PinList);

  auto* bottom = new QGridLayout;
  LanguageCaption = new QLabel(this);
  cbSprache = new QComboBox(this);
  cbSprache->setObjectName("cbSprache");
  cbSprache->addItems({"Deutsch", "English"});
  com_Spin = new QSpinBox(this);
  com_Spin->setObjectName("com_Spin");
  com_Spin->setRange(0, 99);
  com_Spin->setPrefix("COM ");
  com_Spin->setValue(3);
  cbMemSel = new QComboBox(this);
  cbMemSel->setObjectName("cbMemSel");
  cbMemSel->addItems({QString(), QString()});
  UploadBtn = new QPushButton(this);
  UploadBtn->setObjectName("UploadBtn");
  LoadBtn = new QPushButton(this);
  LoadBtn->setObjectName("LoadBtn");
  SaveBtn = new QPushButton(this);
  SaveBtn->setObjectName("SaveBtn");
  ConnectLabel = new QLabel("Connect?", this);
  ConnectLabel->setObjectName("ConnectLabel");
  ConnectLabel->hide();
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 130);
  Progress->setTextVisible(false);
  Progress->hide();
  OkBtn = new QPushButton("OK", this);
  OkBtn->setObjectName("OkBtn");
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName("CancelBtn");
  bottom->addWidget(LanguageCaption, 0, 0);
  bottom->addWidget(cbSprache, 0, 1);
  bottom->addWidget(com_Spin, 1, 0);
  bottom->addWidget(cbMemSel, 1, 1);
  bottom->addWidget(UploadBtn, 2, 0, 1, 2);
  bottom->addWidget(ConnectLabel, 3, 0);
  bottom->addWidget(Progress, 3, 1);
  bottom->addWidget(LoadBtn, 4, 0, 1, 2);
  bottom->addWidget(SaveBtn, 5, 0, 1, 2);
  bottom->addWidget(OkBtn, 6, 0);
  bottom->addWidget(CancelBtn, 6, 1);
  right->addLayout(bottom);

  // Change handlers: each writes into the selected channel.
  auto number = [this](QLineEdit* e, auto apply) {
    // Runs for typed text and for setText from ShowChannel alike. Text that is no number, an empty
    // field included, reaches apply as nullopt, and apply then puts in the default, so the channel
    // holds a usable value while the user is still typing.
    connect(e, &QLineEdit::textChanged, this, [this, apply](const QString& t) {
      if (TChannelData* c = Current()) {
        apply(*c, ParseNumber(t));
        UpdateLimitLabels();
      }
    });
  };
  number(High_Edit, [](TChannelData& c, std::optional<double> v) { c.HighLimit = v.value_or(c.DefaultHigh()); });
  number(Low_Edit, [](TChannelData& c, std::optional<double> v) { c.LowLimit = v.value_or(c.DefaultLow()); });
  number(Factor_Edit, [](TChannelData& c, std::optional<double> v) { c.Factor = static_cast<float>(v.value_or(1)); });
  number(Offset_Edit, [](TChannelData& c, std::optional<double> v) { c.Offset = static_cast<float>(v.value_or(0)); });
  connect(Name_Edit, &QLineEdit::textChanged, this, [this](const QString& t) {
    const auto kept = KeptQ(t);  // a refused letter is taken back by the field's guard
    // When KeptQ gives nothing, the channel keeps its former name. The cut repeats the field's
    // length limit on the converted text.
    if (TChannelData* c = Current(); c && kept) c->ChannelName = kept->substr(0, TChannelData::kNameMax);
  });
  connect(SensUnit_Edit, &QLineEdit::textChanged, this, [this](const QString& t) {
    const auto kept = KeptQ(t);
    if (TChannelData* c = Current(); c && kept) c->SensUnit = kept->substr(0, TChannelData::kUnitMax);
    // The unit stands beside the offset and in the range labels as well, so all of them follow
    // each keystroke.
    UnitLabel1->setText(t);
    UnitLabel2->setText(t);
    UpdateLimitLabels();
  });
  connect(Alarm_Combo, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A box without a selection reports -1, which the cast would store as 255.
    if (TChannelData* c = Current(); c && i >= 0) c->AlarmCondition = static_cast<std::uint8_t>(i);
  });
  connect(cbAlarmMode, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (TChannelData* c = Current(); c && i >= 0) c->AlarmMode = static_cast<std::uint8_t>(i);
  });
  connect(VRefCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (TChannelData* c = Current(); c && i >= 0) c->VRefSource = static_cast<std::uint8_t>(i);
    // Index 1 is the internal 1.1 V reference: its voltage is fixed, so the box is locked at 1100
    // mV. Index 2, VCC, starts at 5000 mV but can be corrected to the measured supply. An external
    // reference leaves the voltage as it is. The new value reaches the channel through the spin
    // box's own handler.
    VrefSpin->setEnabled(i != 1);
    if (i == 1) VrefSpin->setValue(1100);
    if (i == 2) VrefSpin->setValue(5000);
    UpdateLimitLabels();
  });
  connect(VrefSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (TChannelData* c = Current()) c->VRefMV = v;
    UpdateLimitLabels();
  });
  // ShowChannel sets this box too; showing_ keeps that from counting as a user's choice, which
  // would reset the channel to defaults.
  connect(Mode_Combo, &QComboBox::currentIndexChanged, this, [this](int) { OnModeChanged(!showing_); });
  auto channelChanged = [this](int) {
    // The argument is ignored because cbMemSel is connected here too and passes its own index, not
    // a channel. Deriving comes first, so that a differential channel is shown with the sensor
    // data its pair has now.
    DeriveDiffChannels();
    UpdateGroups();
    ShowChannel();
    const int ch = Channel();
    if (ch >= 0 && ch < 12) {
      // Without the blocker the list would answer by selecting the same channel again.
      const QSignalBlocker b(lbChannelSelect);
      lbChannelSelect->setCurrentRow(11 - ch);
    }
  };
  connect(channel_combo, &QComboBox::currentIndexChanged, this, channelChanged);
  connect(cbMemSel, &QComboBox::currentIndexChanged, this, channelChanged);
  connect(lbChannelSelect, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current row.
    if (row >= 0 && row < 12) SelectChannel(11 - row);
  });
  connect(com_Spin, &QSpinBox::valueChanged, this, [this] { ConnectLabel->hide(); });
  connect(cbSprache, &QComboBox::currentIndexChanged, this, [this] { ApplyLanguage(); });
  connect(UploadBtn, &QPushButton::clicked, this, [this] { UploadToDevice(); });
  connect(LoadBtn, &QPushButton::clicked, this, [this] {
    ui::FileDialogSetup s;
    s.Filter = "THERMACONFIG [*.THERMA]|*.THERMA";
    s.DefaultExt = "THERMA";
    s.InitialDir = files::SettingsDir();
    s.PathMustExist = true;
    if (auto path = ui::Ui().OpenFileDialog(s)) {
      try {
        // A false result and a StreamError end in the same message, the path under the window's
        // title.
        if (!LoadFromFile(*path)) ui::Ui().MessageBox(LossyFromQ(windowTitle()), *path, ui::Buttons::OK, ui::Icon::Warning);
      } catch (const StreamError&) {
        ui::Ui().MessageBox(LossyFromQ(windowTitle()), *path, ui::Buttons::OK, ui::Icon::Warning);
      }
    }
  });
  connect(SaveBtn, &QPushButton::clicked, this, [this] {
    ui::FileDialogSetup s;
    s.Filter = "THERMACONFIG [*.THERMA]|*.THERMA";
    s.DefaultExt = "THERMA";
    s.InitialDir = files::SettingsDir();
    if (auto path = AskSaveFile(s))
      if (!SaveToFile(*path)) ui::Ui().MessageBox(LossyFromQ(windowTitle()), *path, ui::Buttons::OK, ui::Icon::Warning);
  });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Without a file of its own, the form speaks the program's language (German or English).
  {
    const QSignalBlocker b(cbSprache);
    // The form has two languages, so any program language but German (index 0) gives English. The
    // blocker saves a run of ApplyLanguage, which is called just below.
    cbSprache->setCurrentIndex(LanguageIndex == 0 ? 0 : 1);
  }
  channel_combo->setCurrentIndex(0);
  // Has to be called outright: loading the recent file changes the language box only if that file
  // exists and names the other language, and until then the channel and alarm items are blank.
  ApplyLanguage();
  try {
    // The configuration last accepted, if there is one. A missing or unreadable file is passed
    // over, so the form still opens.
    LoadFromFile(RecentThermaConfigPath());
  } catch (const StreamError&) {
  }
  UpdateGroups();
  ShowChannel();
}

// A box without a selection (-1) counts as index 0, German.
int TThermaConfigForm::Language() const { return std::max(cbSprache->currentIndex(), 0); }
int TThermaConfigForm::Channel() const { return channel_combo->currentIndex(); }
void TThermaConfigForm::SelectChannel(int ch) { channel_combo->setCurrentIndex(ch); }

// Points into config_, so a write through it changes the edited copy at once. It is null when no
// channel is selected, which the callers have to test.
TChannelData* TThermaConfigForm::Current() {
  const int ch = Channel();
  if (ch < 0 || ch >= 16) return nullptr;
  return &config_.Channels[static_cast<std::size_t>(ch)];
}

std::vector<std::string> TThermaConfigForm::ModeNames() const {
  if (Language() == 0)
    return {"Deaktiviert", "DS18B20 Temp.-Sensor", "Digitaleingang", "Digitalausgang", "Alarmausgang", "ADC Sensoreingang"};
  return {"Disabled", "DS18B20 temp. sensor", "Digital input", "Digital output", "Alarm output", "ADC sensor input"};
}

void TThermaConfigForm::FillModeCombo() {
  // Clearing and refilling the box would otherwise reach OnModeChanged as if the user had picked a
  // mode, and the channel would lose its settings.
  const QSignalBlocker b(Mode_Combo);
  const int keep = Mode_Combo->currentIndex();
  const auto names = ModeNames();
  // The ADC mode, last in the list, is offered from channel 6 (C0) on; B0 to B5 get the first five
  // modes.
  const int n = Channel() >= 6 ? 6 : 5;
  Mode_Combo->clear();
  for (int i = 0; i < n; ++i) Mode_Combo->addItem(ToQ(names[static_cast<std::size_t>(i)]));
  // clear dropped the selection, so it is put back, cut to the shorter list: going from C0 in mode
  // 5 to B0 gives 4 for the moment, until ShowChannel sets the channel's real mode.
  Mode_Combo->setCurrentIndex(std::min(keep, n - 1));
}

// Channels 12 to 15 have no sensor settings of their own. Each takes them from the first channel
// of its pair if both use the same sensor and are enabled, and is disabled otherwise. With C0 and
// C1 (6 and 7) set alike, channel 12 measures their difference; once C1 is set to another sensor,
// channel 12 goes to mode 0 at the next call.
void TThermaConfigForm::DeriveDiffChannels() {
  static const int pairs[4][2] = {{6, 7}, {6, 8}, {6, 9}, {10, 11}};
  for (int k = 0; k < 4; ++k) {
    const TChannelData& a = config_.Channels[static_cast<std::size_t>(pairs[k][0])];
    const TChannelData& b = config_.Channels[static_cast<std::size_t>(pairs[k][1])];
    TChannelData& d = config_.Channels[static_cast<std::size_t>(12 + k)];
    if (a.SameSensor(b) && a.Mode != 0)
      d.AssignSensor(a);
    else
      d.Mode = 0;
  }
}

// Hides everything that depends on the mode and then shows what the selected channel needs, so no
// group is left over from the channel before. Modes 1 and 5 (temperature and ADC sensors) have
// limits and a sensor scaling, mode 5 a reference voltage too, and mode 4 an alarm condition; the
// other modes show none of these.
void TThermaConfigForm::UpdateGroups() {
  for (QWidget* w : {static_cast<QWidget*>(gbAlarm), static_cast<QWidget*>(gbLimits), static_cast<QWidget*>(gbSensor),
                     static_cast<QWidget*>(gbVREF), static_cast<QWidget*>(HighLimitLabel), static_cast<QWidget*>(LowLimitLabel)})
    w->hide();
  Mode_Combo->setEnabled(true);
  gbSensor->setEnabled(true);
  Name_Edit->setEnabled(true);
  const TChannelData* c = Current();
  if (!c) return;
  if (c->ChannelNo < 12) {
    if (c->Mode == 1 || c->Mode == 5) {
      gbLimits->show();
      gbSensor->show();
      HighLimitLabel->show();
      LowLimitLabel->show();
    }
    if (c->Mode == 5) gbVREF->show();
    if (c->Mode == 4) gbAlarm->show();
  } else {
    // A differential channel gets its mode and scaling from its pair, so these are locked; its
    // limits stay editable.
    Mode_Combo->setEnabled(false);
    Name_Edit->setEnabled(false);
    gbLimits->show();
    gbSensor->show();
    gbSensor->setEnabled(false);
    HighLimitLabel->show();
    LowLimitLabel->show();
  }
  // Comes last and also matters to ShowChannel: going from B0 to a C channel in mode 5, the box
  // must hold its sixth item before index 5 can be selected.
  FillModeCombo();
}

void TThermaConfigForm::UpdateLimitLabels() {
  if (const TChannelData* c = Current()) {
    // Turns a limit from the user's unit into what the sensor itself delivers: degrees in mode 1,
    // volts with the raw converter value in mode 5, the channel's default unit otherwise.
    auto limit = [&](double x) {
      std::string s = Fixed2(c->ToNative(x)) + " " + TChannelData(c->ChannelNo).DefaultUnit();
      if (c->Mode == 1) s = Fixed2(c->ToNative(x)) + " \xB0";
      if (c->Mode == 5) {
        char hex[16];
        // The cast to sixteen bits holds the number to four digits; a raw value of 1023 prints as
        // 03FF.
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(c->RawValue(x))));
        s = Fixed2(c->ToNative(x)) + " V = " + hex + "h";
      }
      return s;
    };
    HighLimitLabel->setText(ToQ(limit(c->HighLimit)));
    LowLimitLabel->setText(ToQ(limit(c->LowLimit)));
    // Both stay empty in modes without a sensor, which blanks the range labels.
    std::string hi, lo;
    if (c->Mode == 1) {
      // The DS18B20 measures from -55 to 125 degrees Celsius; both ends are converted into the
      // user's unit.
      hi = Fixed2(c->FromNative(125)) + " " + c->SensUnit;
      lo = Fixed2(c->FromNative(-55)) + " " + c->SensUnit;
    } else if (c->Mode == 5) {
      // The ADC reaches up to its reference. Dividing by 1000.0 keeps the fraction: 1100 mV gives
      // 1.1 V, where whole numbers would give 1.
      hi = Fixed2(c->FromNative(c->VRefMV / 1000.0)) + " " + c->SensUnit;
      lo = Fixed2(c->FromNative(0)) + " " + c->SensUnit;
    }
    HighRangeLabel->setText(ToQ(hi));
    LowRangeLabel->setText(ToQ(lo));
  }
  const auto names = ModeNames();
  // The list shows each channel's mode, so it is rewritten here even when no channel is selected.
  // The row is turned round as in the handlers, and a mode above 5 takes the last name instead of
  // reading past the names.
  for (int row = 0; row < 12; ++row) {
    const int ch = 11 - row;
    lbChannelSelect->item(row)->setText(channel_combo->itemText(ch) + " - " +
                                        ToQ(names[std::min<std::size_t>(config_.Channels[static_cast<std::size_t>(ch)].Mode, 5)]));
  }
}

void TThermaConfigForm::ShowChannel() {
  TChannelData* c = Current();
  if (!c) return;
  // Taken before the widgets are set: their handlers write back, and the reference box would
  // otherwise put its own default over the channel's voltage.
  const TChannelData shown = *c;
  showing_ = true;
  Mode_Combo->setCurrentIndex(shown.Mode);
  // Called outright because the box sends no signal when two channels share the same mode, and the
  // groups still have to fit the new channel.
  OnModeChanged(false);
  Name_Edit->setText(ToQ(shown.ChannelName));
  // Fifteen digits show a limit such as 0.1 without a tail of rounding digits, but do not bring
  // back every double exactly. The handler writes the shortened value into the channel, and the
  // final copy from shown puts the exact one back.
  High_Edit->setText(QString::number(shown.HighLimit, 'g', 15));
  Low_Edit->setText(QString::number(shown.LowLimit, 'g', 15));
  Alarm_Combo->setCurrentIndex(shown.AlarmCondition);
  cbAlarmMode->setCurrentIndex(shown.AlarmMode);
  Factor_Edit->setText(QString::number(static_cast<double>(shown.Factor), 'g', 9));
  Offset_Edit->setText(QString::number(static_cast<double>(shown.Offset), 'g', 9));
  SensUnit_Edit->setText(ToQ(shown.SensUnit));
  VRefCombo->setCurrentIndex(shown.VRefSource);
  VrefSpin->setEnabled(shown.VRefSource != 1);
  // Has to follow the reference box, whose handler has just put in its preset: a VCC channel
  // stored with 4870 mV would otherwise show 5000. The spin box holds 1 to 5500 only, so a stored
  // value outside that is shown clipped, while the copy below keeps it in the channel.
  VrefSpin->setValue(shown.VRefMV);
  *c = shown;
  showing_ = false;
  // The labels were worked out several times from half-filled values while the fields were set;
  // this run uses the restored channel.
  UpdateLimitLabels();
}

void TThermaConfigForm::OnModeChanged(bool byUser) {
  TChannelData* c = Current();
  if (!c) return;
  // With nothing selected (-1) the channel keeps the mode it has.
  if (Mode_Combo->currentIndex() >= 0) c->Mode = static_cast<std::uint8_t>(Mode_Combo->currentIndex());
  UpdateGroups();
  // A limit or factor means nothing for another kind of sensor, so a mode picked by the user
  // starts from that mode's defaults. The mode is stored above, before the defaults are asked for.
  // ShowChannel calls this method again, but with false, and so the round ends there.
  if (byUser) {
    if (c->ChannelNo < 12) c->ChannelName = c->DefaultName();
    c->HighLimit = c->DefaultHigh();
    c->LowLimit = c->DefaultLow();
    c->Factor = 1;
    c->Offset = 0;
    c->SensUnit = c->DefaultUnit();
    ShowChannel();
  }
}

void TThermaConfigForm::ApplyLanguage() {
  const bool de = Language() == 0;
  auto t = [de](const char* g, const char* e) { return U(de ? g : e); };
  setWindowTitle(t("µKOV /THERMA - Konfiguration", "µKOV /THERMA - Configuration"));
  gbChannel->setTitle(t("Kanal", "Channel"));
  gbAlarm->setTitle(t("Alarmausgang", "Alarm output"));
  gbLimits->setTitle(t("Grenzwerte", "Limits"));
  gbSensor->setTitle(t("Sensoranpassung", "Sensor"));
  ModeCaption->setText(t("Modus:", "Mode:"));
  NameCaption->setText(U("Name:"));
  CondCaption->setText(t("Bedingung:", "Condition:"));
  HighCaption->setText(t("\"HOCH\"", "\"HIGH\""));
  LowCaption->setText(t("\"TIEF\"", "\"LOW\""));
  UnitCaption->setText(t("Einheit:", "Unit:"));
  FactorCaption->setText(t("Faktor:", "Factor:"));
  OffsetCaption->setText(U("Offset:"));
  SelectCaption->setText(t("Auswwahl:", "Select:"));
  UploadBtn->setText(t("Konfiguration zum Gerät übertragen", "Upload configuration to device"));
  CancelBtn->setText(t("Abbrechen", "Cancel"));
  LoadBtn->setText(t("Konfiguration aus Datei laden...", "Load configuration from file..."));
  SaveBtn->setText(t("Konfiguration in Datei speichern...", "Save configuration to file..."));
  LanguageCaption->setText(t("Sprache:", "Language:"));
  RangeCaption->setText(t("Bereich:", "Range:"));
  {
    const QSignalBlocker b(cbMemSel);
    // The order matters: UploadToDevice takes index 1 as the permanent target.
    cbMemSel->setItemText(0, t("Temporär in RAM übertragen", "Upload temporary to RAM"));
    cbMemSel->setItemText(1, t("Dauerhaft in EEPROM übertragen", "Upload permanent to EEPROM"));
  }
  {
    const QSignalBlocker b(channel_combo);
    const QString kanal = t("Kanal", "Channel");
    for (int i = 0; i < 16; ++i)
      channel_combo->setItemText(i, i < 12 ? kanal + " " + kChannelIds[i] : QString(kChannelIds[i]));
  }
  {
    const QSignalBlocker b(Alarm_Combo);
    // The index is 16 times the condition plus the channel: item 20 is 16 * 1 + 4, "B4 is low".
    const char* const suffix[3][2] = {{" ist hoch", " is high"}, {" ist tief", " is low"}, {" ist hoch oder tief", " is high or low"}};
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 16; ++i) Alarm_Combo->setItemText(16 * k + i, QString(kChannelIds[i]) + U(suffix[k][de ? 0 : 1]));
  }
  FillModeCombo();
  // Needs the channel names set above, since the rows of the channel list are put together from
  // them.
  ShowChannel();
}

bool TThermaConfigForm::LoadFromFile(const std::string& path) {
  TThermaFileExtras e;
  // On false the widgets are left as they were. A StreamError passes through to the callers, which
  // catch it.
  if (!LoadThermaFile(path, config_, e)) return false;
  com_Spin->setValue(e.Com);
  // Left unblocked on purpose of effect: a file in the other language switches all the captions
  // through ApplyLanguage.
  cbSprache->setCurrentIndex(e.Language);
  {
    // The upload target shares its handler with the channel box; the redraw it would cause follows
    // below anyway.
    const QSignalBlocker b(cbMemSel);
    cbMemSel->setCurrentIndex(e.Target);
  }
  UpdateGroups();
  ShowChannel();
  return true;
}

bool TThermaConfigForm::SaveToFile(const std::string& path) {
  return SaveThermaFile(path, config_, {com_Spin->value(), Language(), std::max(cbMemSel->currentIndex(), 0)});
}

// Opens the port, sends the configuration and closes the port again; true only if Upload reported
// success. The call blocks until the transfer ends.
bool TThermaConfigForm::UploadToDevice() {
  ConnectLabel->show();
  Progress->setValue(0);
  Progress->show();
  config_.OnReply = [this] {
    // The first reply shows that the device is there. Without any reply the label stays up as a
    // hint, until the port number is changed or Edit runs again.
    ConnectLabel->hide();
    // The bar runs to 130, so 26 replies fill it; QProgressBar ignores a value beyond its range.
    // repaint draws at once instead of waiting for the event loop.
    Progress->setValue(Progress->value() + 5);
    Progress->repaint();
  };
  bool ok = false;
  serial::TCate port;
  try {
    port.SetBaudRate(serial::br57600);
    port.SetDatabits(serial::db8);
    port.SetParity(serial::paNone);
    port.SetStopbits(serial::sb1);
    port.Multimeter = false;
    port.SetPort(com_Spin->value());
    ok = config_.Upload(port, cbMemSel->currentIndex() == 1, Language(), [] {
      // Run while Upload waits: it keeps the window painted, and the short sleep keeps the wait
      // from using up a processor core.
      QApplication::processEvents();
      QThread::msleep(1);
      return true;
    });
  } catch (const serial::ECommError&) {
    ok = false;
  }
  try {
    // Closing has a try block of its own, so an error here does not turn a finished upload into a
    // failed one.
    if (port.Port() != 0) port.SetPort(0);
  } catch (const serial::ECommError&) {
  }
  Progress->hide();
  // The callback is meant for this run only and captures the form, so it does not stay in the
  // configuration.
  config_.OnReply = nullptr;
  return ok;
}

// Both OK and Cancel end up here. Standing alone, the form uploads on OK, and a failed upload
// returns before QDialog::done, so the dialog stays open for another try. Only an accepted
// configuration is saved as the recent one.
void TThermaConfigForm::done(int r) {
  if (r == QDialog::Accepted) {
    if (standAlone_ && !UploadToDevice()) {
      // The German text is in single-byte letters. Its literal is split after \xDC because b and e
      // are hex digits too and would be read as part of the escape.
      if (Language() == 0)
        ui::Ui().MessageBox("Upload", "\xDC" "bertragung zum Ger\xE4t fehlgeschlagen!", ui::Buttons::OK, ui::Icon::Warning);
      else
        ui::Ui().MessageBox("Upload!", "Upload to device failed", ui::Buttons::OK, ui::Icon::Warning);
      return;
    }
    SaveToFile(RecentThermaConfigPath());
  }
  QDialog::done(r);
}

// Returns 1 for OK and 2 for Cancel. The caller's cfg and com are written on OK only; after Cancel
// the edits remain in config_, but the next call overwrites them.
int TThermaConfigForm::Edit(TThermaConfig& cfg, std::int32_t& com) {
  config_.Assign(cfg);
  com_Spin->setValue(com);
  // The copy may hold differential channels that no longer fit their pairs, so they are derived
  // before anything is shown.
  DeriveDiffChannels();
  UpdateGroups();
  ShowChannel();
  ConnectLabel->hide();
  if (exec() != QDialog::Accepted) return 2;
  cfg.Assign(config_);
  com = com_Spin->value();
  return 1;
}

// Passes on the bare pointer, so the form has to live as long as it is installed as the editor.
void InstallThermaConfigForm(TThermaConfigForm* form) { SetThermaConfigEditor(form); }
