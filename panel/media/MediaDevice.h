#pragma once
// What the media player element needs of a player: a file, open, play, stop, a position and a
// length in milliseconds, and a display rectangle inside the element. The Qt Multimedia player
// serves by default; tests may put a device of their own in its place.
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

class TMediaDevice {
 public:
  virtual ~TMediaDevice() = default;
  // Starts opening the file (ANSI path); false when it cannot be opened at all. The length may
  // come later, when the medium has loaded.
  virtual bool Open(const std::string& file) = 0;
  virtual void Close() = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
  // 0 while no medium is loaded.
  virtual std::int64_t Length() const = 0;
  virtual std::int64_t Position() const = 0;
  virtual void SetPosition(std::int64_t ms) = 0;
  // The video shows in this rectangle of the element.
  virtual void SetDisplayRect(const QRect& r) = 0;
};

// A new device shown inside the element (the Qt player unless a factory was set).
std::unique_ptr<TMediaDevice> NewMediaDevice(QWidget* element);
void SetMediaDeviceFactory(std::function<std::unique_ptr<TMediaDevice>(QWidget*)> factory);
