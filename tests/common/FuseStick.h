#pragma once
// A FAT stick as the file manager opens one, through FUSE (fusefat): every spelling of a folder
// gets a number of its own, a folder a new one when the kernel forgets it, no file keeps a mode
// of its own, and a file opened again cannot be written past its end.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"

struct FuseStick {
  // The image in `home`, mounted at root + "stick".
  FuseStick(const std::string& home, const std::string& root) : image(home + "stick.img"), at(root + "stick"), parent(root) {}
  ~FuseStick() { Unmount(); }
  FuseStick(const FuseStick&) = delete;
  FuseStick& operator=(const FuseStick&) = delete;
  // Why no stick can be made here; "" once it is mounted.
  std::string Make() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null") != 0)
      return "fusefat or fusermount is not installed";
    if (std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0)
      return "no FAT image can be made here (mkfs.vfat)";
    files::MakeDirs(at);
    return Mount() ? "" : "fusefat cannot mount here";
  }
  bool Mount() {
    mounted = std::system(("fusefat -o rw+ '" + image + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted;
  }
  void Unmount() {
    // A project opened on the stick made it the working folder, which would hold the mount.
    if (mounted && files::CurrentDir().rfind(at + "/", 0) == 0) {
      EXPECT_EQ(::chdir(parent.c_str()), 0);
    }
    if (mounted && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
    mounted = false;
  }
  std::string image, at, parent;
  bool mounted = false;
};
