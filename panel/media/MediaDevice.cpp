#include "panel/media/MediaDevice.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

#include "platform/qt/QtStrings.h"

namespace {

std::function<std::unique_ptr<TMediaDevice>(QWidget*)> g_factory;

class QtMediaDevice : public TMediaDevice {
 public:
  explicit QtMediaDevice(QWidget* element) : element_(element) {}
  ~QtMediaDevice() override { Close(); }

  bool Open(const std::string& file) override {
    Close();
    const QString path = PathQ(file);
    if (file.empty() || !QFileInfo(path).isFile()) return false;
    // The GStreamer backend of this Qt version crashes in its constructor when the GStreamer
    // base plugins are not installed; the FFmpeg backend needs nothing beyond Qt's own plugin.
    // The choice is read when the first player is made, and a user's own choice stands.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    player_ = new QMediaPlayer(element_);
    audio_ = new QAudioOutput(player_);
    player_->setAudioOutput(audio_);
    video_ = new QVideoWidget(element_);
    video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    video_->setGeometry(rect_);
    player_->setVideoOutput(video_);
    // The still frame of the middle shows once the medium has loaded and its length is known.
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_, [this](QMediaPlayer::MediaStatus s) {
      if (s == QMediaPlayer::LoadedMedia && middlePending_) {
        middlePending_ = false;
        player_->setPosition(player_->duration() / 2);
      }
    });
    middlePending_ = true;
    player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    video_->show();
    return true;
  }
  void Close() override {
    delete player_;
    player_ = nullptr;
    audio_ = nullptr;
    delete video_;
    video_ = nullptr;
  }
  void Play() override {
    if (player_) player_->play();
  }
  void Stop() override {
    // Stop keeps the position, as the system's media control does; Qt's stop would rewind.
    if (player_) player_->pause();
  }
  bool Playing() const override { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }
  std::int64_t Length() const override { return player_ ? player_->duration() : 0; }
  std::int64_t Position() const override { return player_ ? player_->position() : 0; }
  void SetPosition(std::int64_t ms) override {
    if (!player_) return;
    middlePending_ = false;
    player_->setPosition(ms);
  }
  void SetDisplayRect(const QRect& r) override {
    rect_ = r;
    if (video_) video_->setGeometry(r);
  }

 private:
  QWidget* element_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QVideoWidget* video_ = nullptr;
  QRect rect_;
  bool middlePending_ = false;
};

}  // namespace

std::unique_ptr<TMediaDevice> NewMediaDevice(QWidget* element) {
  if (g_factory) return g_factory(element);
  return std::make_unique<QtMediaDevice>(element);
}

void SetMediaDeviceFactory(std::function<std::unique_ptr<TMediaDevice>(QWidget*)> factory) {
  g_factory = std::move(factory);
}
