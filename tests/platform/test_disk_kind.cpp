// Which disks give a folder one number under all its names and over time, told from the statfs
// magic and the mount table's line, and what the mount table's lines hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DiskKind.h"

namespace {

// And which keep a mode of each file's own: where the mount gives every file one mode, a stick's
// log shows as executable as its script; a disk not known to do so is taken for one that keeps them.
TEST(DiskKind, OnlyDisksKnownToKeepTheirNumbersAreTakenForSo) {
  struct Case {
    const char* name;
    unsigned long magic;
    const char* line;  // "" for no mount-table entry
    bool keeps;
    bool modes;
  };
  const std::vector<Case> cases = {
      {"ext4", 0xEF53, "36 25 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw", true, true},
      {"a home on NFS", 0x6969, "40 25 0:50 / /home rw - nfs4 server:/home rw,vers=4.2", true, true},
      {"tmpfs without an entry", 0x01021994, "", true, true},
      {"a FAT stick", 0x4d44, "41 25 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw,fmask=0022", false, false},
      {"a FAT stick that marks programs alone", 0x4d44, "41 25 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw,showexec", false, true},
      {"an exFAT stick", 0x2011BAB0, "41 25 8:17 / /media/u/STICK rw - exfat /dev/sdb1 rw", false, false},
      {"NTFS through FUSE", 0x65735546, "41 25 0:44 / /media/u/WIN rw - fuseblk /dev/sdb1 rw,user_id=0", false, false},
      {"a FAT image through FUSE", 0x65735546, "46 28 0:41 / /tmp/m rw,nosuid - fuse.fusefat fusefat rw,user_id=0", false, false},
      {"an SMB share with the server's numbers", 0xFF534D42,
       "42 25 0:45 / /mnt/s rw - cifs //srv/data rw,vers=3.1.1,cache=strict,serverino,mapposix", true, true},
      {"an SMB share without them", 0xFF534D42, "42 25 0:45 / /mnt/s rw - cifs //srv/data rw,vers=3.1.1,noserverino", false, true},
      {"an SMB share that does not say", 0xFE534D42, "42 25 0:45 / /mnt/s rw - smb3 //srv/data rw,vers=3.1.1", false, true},
      {"an SMB share without an entry", 0xFF534D42, "", false, true},
      {"a file system this program does not know", 0x12345678, "43 25 0:46 / /mnt/x rw - xyzfs x rw,serverino", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk::TMount m;
    const bool parsed = *c.line && disk::ParseMountLine(c.line, m);
    EXPECT_EQ(parsed, *c.line != '\0');
    EXPECT_EQ(disk::KeepsNumbers(c.magic, parsed ? &m : nullptr), c.keeps);
    EXPECT_EQ(disk::KeepsModes(m.kind, m.superOptions), c.modes);
  }
}

// Through FUSE the kernel checks owners and modes only when told to: without that, a mount
// opened to every account lets each of them write whatever a file shows.
TEST(DiskKind, AFuseMountOpenToAllLetsEveryAccountWrite) {
  struct Case {
    const char* kind;
    const char* options;
    bool open;
  };
  const std::vector<Case> cases = {
      {"fuse.fusefat", "rw,user_id=0,group_id=0,allow_other", true},
      {"fuseblk", "rw,user_id=0,group_id=0,allow_other,blksize=4096", true},
      {"fuse", "rw,user_id=1000,group_id=1000,allow_other", true},
      {"fuse.fusefat", "rw,user_id=0,group_id=0,default_permissions,allow_other", false},
      {"fuse.fusefat", "rw,user_id=1000,group_id=1000", false},
      {"vfat", "rw,allow_other", false},
      {"fuse.sshfs", "rw,user_id=0,group_id=0,allow_others", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.options);
    EXPECT_EQ(disk::OpenToAll(c.kind, c.options), c.open);
  }
  // A FUSE disk the mount table does not show cannot be told otherwise.
  EXPECT_TRUE(disk::DiskInTable("", 0x65735546, 0, 41).openToAll);
  EXPECT_FALSE(disk::DiskInTable("46 28 0:41 / /tmp/m rw - fuse.fusefat fusefat rw,user_id=1000", 0x65735546, 0, 41).openToAll);
  EXPECT_FALSE(disk::DiskInTable("", 0x4d44, 8, 17).openToAll);
}

TEST(DiskKind, AMountLineIsReadFieldByField) {
  disk::TMount m;
  ASSERT_TRUE(disk::ParseMountLine(
      "46 28 0:41 /sub /media/u/MY\\040STICK rw,nosuid shared:7 master:2 - fuse.fusefat /dev/sdb1 rw,user_id=1000", m));
  EXPECT_EQ(m.major, 0u);
  EXPECT_EQ(m.minor, 41u);
  EXPECT_EQ(m.root, "/sub");
  EXPECT_EQ(m.mountPoint, "/media/u/MY STICK");
  EXPECT_EQ(m.kind, "fuse.fusefat");
  EXPECT_EQ(m.source, "/dev/sdb1");
  EXPECT_EQ(m.superOptions, "rw,user_id=1000");
  for (const char* bad : {
           "",
           "46 28 0:41 / /m rw - vfat",                   // no source
           "46 28 0:41 / /m rw shared:1 vfat /dev/x rw a",  // no separator
           "46 28 041 / /m rw - vfat /dev/x rw",           // no major:minor
           "46 28 :41 / /m rw - vfat /dev/x rw",
           "46 28 0:x1 / /m rw - vfat /dev/x rw",
           "46 28 0:41 / /m rw a b c d - vfat",
       }) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(disk::ParseMountLine(bad, m));
  }
}

// The kernel parts a line's fields by one blank and writes a blank, tab, newline or backslash of
// a field as octal digits; any other byte is the field's own. A folder whose name holds another
// blank-like byte (a vertical tab, a form feed, a carriage return), as any user may make one and
// mount a FUSE file system on it, must not part its field: read so, the rest of its name would
// stand for the disk's kind, its device and its options. And the device number is read as the
// kernel writes it: no other spelling stands for a device.
TEST(DiskKind, AMountLineIsPartedWhereTheKernelPartsIt) {
  for (const char blank : {'\v', '\f', '\r'}) {
    // A folder "/m|a|-|cifs|/dev/sdb1|serverino", "|" that byte, under a user's FUSE mount.
    std::string folder = "/m|a|-|cifs|/dev/sdb1|serverino";
    std::replace(folder.begin(), folder.end(), '|', blank);
    const std::string line = "46 28 0:41 / " + folder + " rw - fuse.kel /home/u/x rw,user_id=1000";
    SCOPED_TRACE(testing::PrintToString(line));
    disk::TMount m;
    ASSERT_TRUE(disk::ParseMountLine(line, m));
    EXPECT_EQ(m.mountPoint, folder);
    EXPECT_EQ(m.kind, "fuse.kel");
    EXPECT_EQ(m.source, "/home/u/x");
    EXPECT_EQ(m.superOptions, "rw,user_id=1000");
    EXPECT_EQ(disk::DiskInTable(line + "\n", 0x65735546, 0, 41).kind, "fuse.kel");
  }
  disk::TMount m;
  for (const char* other : {"4294967304:1", "8:4294967313", "08:1", "8:01", "8:1:5", "99999999999:1"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(disk::ParseMountLine(std::string("36 25 ") + other + " / / rw - ext4 /dev/sda1 rw", m));
  }
  ASSERT_TRUE(disk::ParseMountLine("36 25 4294967295:0 / / rw - ext4 /dev/sda1 rw", m));
  EXPECT_EQ(m.major, 4294967295u);
}

}  // namespace
