#pragma once
// A fake device tree for serial adapters: pseudo-terminals stand for the nodes, links for their
// names, and dev/char/<major>:<minor> of each node leads to its tty folder below its USB device,
// as the kernel lays it out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

struct FakeAdapter {
  std::string Kernel, Vendor, Product, Serial, Port, Interface = "1.0";
};

class FakeDeviceTree {
 public:
  explicit FakeDeviceTree(const std::string& name) : root_(files::TempDir() + name + std::to_string(::getpid())) {
    std::filesystem::remove_all(root_);
    files::MakeDirs(root_ + "/dev/char");
    serial::SetDeviceTreeRoot(root_);
  }
  ~FakeDeviceTree() {
    serial::SetDeviceTreeRoot("");
    std::filesystem::remove_all(root_);
  }
  void Plug(const std::string& node, const FakeAdapter& a) {
    struct stat st {};
    ASSERT_EQ(::stat(node.c_str(), &st), 0);
    const std::string usb = UsbFolder(a);
    const std::string tty = usb + "/" + a.Port + ":" + a.Interface + "/" + a.Kernel + "/tty/" + a.Kernel;
    std::filesystem::remove_all(usb);
    files::MakeDirs(tty);
    std::ofstream(usb + "/idVendor") << a.Vendor << "\n";
    std::ofstream(usb + "/idProduct") << a.Product << "\n";
    if (!a.Serial.empty()) std::ofstream(usb + "/serial", std::ios::binary) << a.Serial << "\n";
    const std::string entry = Entry(st.st_rdev);
    ::unlink(entry.c_str());
    ASSERT_EQ(::symlink(tty.c_str(), entry.c_str()), 0);
  }
  // And a name (a kernel name, a by-id link) leading to it, as the kernel's names would.
  void PlugNamed(const std::string& node, const FakeAdapter& a, const std::string& name);
  // The node is gone with its pair: its number leads nowhere in the tree.
  void Unplug(const std::string& node) {
    struct stat st {};
    if (::stat(node.c_str(), &st) == 0) ::unlink(Entry(st.st_rdev).c_str());
  }
  // And its USB device with it.
  void Unplug(const std::string& node, const FakeAdapter& a) {
    Unplug(node);
    std::filesystem::remove_all(UsbFolder(a));
  }

 private:
  std::string UsbFolder(const FakeAdapter& a) const { return root_ + "/devices/pci0000:00/0000:00:14.0/usb1/" + a.Port; }
  std::string Entry(dev_t d) const { return root_ + "/dev/char/" + std::to_string(major(d)) + ":" + std::to_string(minor(d)); }
  std::string root_;
};

// A name (a kernel name, a by-id link): a link that leads to one of the nodes.
inline void PointName(const std::string& name, const std::string& node) {
  ::unlink(name.c_str());
  ASSERT_EQ(::symlink(node.c_str(), name.c_str()), 0);
}

inline void FakeDeviceTree::PlugNamed(const std::string& node, const FakeAdapter& a, const std::string& name) {
  Plug(node, a);
  PointName(name, node);
}

// The machine the program runs on, by its machine id, for as long as this lives: one settings
// folder used on two machines is one test's two ids.
class ScopedMachineId {
 public:
  explicit ScopedMachineId(const std::string& id)
      : file_(files::TempDir() + "machine-id." + std::to_string(::getpid()) + "." + std::to_string(++count_)) {
    std::ofstream(file_) << id << "\n";
    serial::SetMachineIdFile(file_);
  }
  ~ScopedMachineId() {
    serial::SetMachineIdFile("");
    ::unlink(file_.c_str());
  }
  ScopedMachineId(const ScopedMachineId&) = delete;
  ScopedMachineId& operator=(const ScopedMachineId&) = delete;

 private:
  static inline int count_ = 0;
  std::string file_;
};
