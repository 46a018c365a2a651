#include "panel/media/AudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <deque>

#include "core/Translator.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

namespace {

std::function<std::unique_ptr<TWaveIn>()> g_waveFactory;
std::function<void(const std::string&)> g_soundPlayer;

// Qt's audio source in pull mode: every chunk that arrives fills the queued buffers in order.
class QtWaveIn : public TWaveIn {
 public:
  std::vector<std::string> DeviceNames() override {
    std::vector<std::string> names;
    // The build tools make every component without an application: no devices there.
    if (!QCoreApplication::instance()) return names;
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) names.push_back(LossyFromQ(d.description()));
    return names;
  }
  std::string Open(int device) override {
    const auto devices = QMediaDevices::audioInputs();
    if (device < 0 || device >= devices.size()) return "no such device";
    QAudioFormat f;
    f.setSampleRate(kWaveRate);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!devices[device].isFormatSupported(f)) return "the device does not record 44100 Hz 16-bit stereo";
    source_ = std::make_unique<QAudioSource>(devices[device], f);
    return "";
  }
  void Close() override {
    Stop();
    source_.reset();
    queue_.clear();
  }
  void Start() override {
    if (!source_) return;
    io_ = source_->start();
    if (io_) QObject::connect(io_, &QIODevice::readyRead, io_, [this] { Pull(); });
  }
  void Stop() override {
    if (source_) source_->stop();
    io_ = nullptr;
  }
  void AddBuffer(TWaveHdr& h) override {
    h.Filled = 0;
    queue_.push_back(&h);
  }
  void RemoveBuffer(TWaveHdr& h) override { std::erase(queue_, &h); }

 private:
  void Pull() {
    if (!io_) return;
    QByteArray bytes = io_->readAll();
    const auto* s = reinterpret_cast<const std::int16_t*>(bytes.constData());
    int frames = static_cast<int>(bytes.size() / 4), at = 0;
    while (at < frames && !queue_.empty()) {
      TWaveHdr& h = *queue_.front();
      const int n = std::min(frames - at, kWaveFrames - h.Filled);
      std::copy(s + 2 * at, s + 2 * (at + n), h.Data.begin() + 2 * h.Filled);
      h.Filled += n;
      at += n;
      if (h.Filled == kWaveFrames) {
        h.Flags |= WHDR_DONE;
        queue_.pop_front();
      }
    }
  }
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
  std::deque<TWaveHdr*> queue_;
};

}  // namespace

std::unique_ptr<TWaveIn> NewWaveIn() { return g_waveFactory ? g_waveFactory() : std::make_unique<QtWaveIn>(); }
void SetWaveInFactory(std::function<std::unique_ptr<TWaveIn>()> factory) { g_waveFactory = std::move(factory); }

TAudioInput::TAudioInput() : driver_(NewWaveIn()) {
  static const std::string none[3] = {"KEIN", "NONE", "Aucun"};
  DeviceList.push_back(ByLanguage(none));
  for (std::string& n : driver_->DeviceNames()) DeviceList.push_back(std::move(n));
}

TAudioInput::~TAudioInput() = default;

void TAudioInput::Open() {
  if (open_ || deviceID_ < 0 || deviceID_ >= DeviceCount()) return;
  std::string error = driver_->Open(deviceID_);
  if (!error.empty()) {
    ui::Ui().MessageBox("Audio Device", error.substr(0, 255), ui::Buttons::OK, ui::Icon::None);
    return;
  }
  open_ = true;
}

void TAudioInput::Close() {
  if (!open_) return;
  open_ = false;
  driver_->Close();
}

void TAudioInput::Start() {
  if (open_) driver_->Start();
}
void TAudioInput::Stop() {
  if (open_) driver_->Stop();
}

void TAudioInput::SetDeviceID(int id) {
  if (id < 0 || id >= DeviceCount()) {
    Close();
    deviceID_ = id;
    return;
  }
  const bool was = open_;
  Close();
  deviceID_ = id;
  if (was) Open();
}

void PlaySoundFile(const std::string& path) {
  if (g_soundPlayer) {
    g_soundPlayer(path);
    return;
  }
  if (!QCoreApplication::instance()) return;
  // One effect for the process, so that a new sound cuts off the one still playing.
  static QSoundEffect* effect = new QSoundEffect(QCoreApplication::instance());
  effect->stop();
  effect->setSource(QUrl::fromLocalFile(QFileInfo(PathQ(path)).absoluteFilePath()));
  effect->play();
}

void SetSoundPlayer(std::function<void(const std::string&)> player) { g_soundPlayer = std::move(player); }
