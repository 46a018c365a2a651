#pragma once
// A victim's home folder and a hostile project unpacked beside it, for the trust tests: the
// project is made on the attacker's side and saved where the archive puts it; $HOME points at
// the victim's folder, and programs the project starts are recorded, not carried out, unless a
// test hands them to the system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "components/analog/FileComponents.h"
#include "components/strings/SystemComponents.h"
#include "core/Schaltung.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/SecretStore.h"

namespace hostile {

inline std::string Text(const std::string& path) {
  const auto b = files::ReadAll(path);
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

struct Victim {
  Victim(const std::string& name, const std::string& rootPrefix, const std::string& homePrefix) {
    UsePrivateHome();
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
    root = files::TempDir() + rootPrefix + name + "/";
    home = files::TempDir() + homePrefix + name + "/";
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(home);
    files::MakeDirs(root);
    files::MakeDirs(home);
    if (const char* h = std::getenv("HOME")) oldHome = h;
    ::setenv("HOME", home.c_str(), 1);
    Record();
  }
  ~Victim() {
    ::setenv("HOME", oldHome.c_str(), 1);
    sys::SetShellExecutor(nullptr);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(home);
  }
  Victim(const Victim&) = delete;
  Victim& operator=(const Victim&) = delete;

  void Record() {
    sys::SetShellExecutor([this](const sys::ShellRequest& r) {
      started.push_back(r.File + (r.Parameters.empty() ? "" : " " + r.Parameters));
      return true;
    });
  }
  // The attacker's project, made on his machine and saved where the archive puts it.
  void Ship(const std::string& path, const std::function<void(ProjectRig&, TPlatine&)>& build) {
    ProjectRig attacker;
    build(attacker, attacker.project.MainPlatine());
    files::MakeDirs(files::FolderPart(path));
    ASSERT_TRUE(attacker.project.SaveProject(path));
  }
  // A project whose one component starts `program parameters`.
  void ShipStart(const std::string& path, const std::string& program, const std::string& parameters) {
    Ship(path, [&](ProjectRig& r, TPlatine& b) {
      auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 200));
      e.File = program;
      e.Parameters = parameters;
    });
  }
  // A project whose one component, the byte writer, writes `target`.
  void ShipWriter(const std::string& path, const std::string& target) {
    Ship(path, [&](ProjectRig& r, TPlatine& b) { static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 200, 200)).FileName = target; });
  }

  std::string root, home, oldHome;
  std::vector<std::string> started;
  secrets::ScopedMemoryStore store;
};

template <class T>
T* Find(TPlatine& b) {
  for (const auto& o : b.Objects())
    if (auto* t = dynamic_cast<T*>(o.get())) return t;
  return nullptr;
}

// An input held at a level, the component evaluated once.
inline void Set(TIOBauteil& c, int in, bool high) {
  static TBauteilPin hi, lo;
  hi.Val = 5;
  lo.Val = 0;
  c.Input(in).Source = high ? &hi : &lo;
  c.Calculate();
}

// A falling edge on an input, which is left open afterwards.
inline void Fall(TIOBauteil& c, int in) {
  Set(c, in, true);
  Set(c, in, false);
  c.Input(in).Source = nullptr;
}

// The run's first firing: each program starter's trigger falls, each byte writer is enabled and
// clocked, once.
inline void FireEach(TPlatine& board) {
  for (const auto& o : board.Objects()) {
    if (auto* e = dynamic_cast<TBTEXE*>(o.get())) Fall(*e, 0);
    if (auto* w = dynamic_cast<TBTFileWrite*>(o.get())) {
      Set(*w, 9, true);
      Fall(*w, 8);
    }
  }
}

// The texts of the questions the run asked.
template <class Rig>
std::vector<std::string> BoxTexts(const Rig& rig) {
  std::vector<std::string> texts;
  for (const auto& b : rig.ui.Boxes) texts.push_back(b.Text);
  return texts;
}

}  // namespace hostile
