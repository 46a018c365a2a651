// A stored file row, as a dialog shows it and takes it back, and as the project keeps a name the
// user gives. The first byte picks what the rest is:
//   bit 0 set  a row as a project file brings it (any bytes): shown in a file row and confirmed
//              unchanged it is the same bytes; a row the program would keep is kept again as it
//              is; one holding an escape lies below the project's folder, and the designer, the
//              compile and the compiled program all name the file there.
//   bit 0 clear what the user types into a file row (UTF-8, as a keyboard or a file dialog gives
//              it): taken at OK, it is refused or kept as a row that names the file typed,
//              from the project's folder - never a file elsewhere, never a "..".
// The project's folder is named in letters the code page lacks, and it is the current folder,
// as it is while the designer has a project open.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/dialogs/FileRow.h"
#include "core/Publics.h"
#include "fuzz/common/FuzzCommon.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "stored rows: %s [%s]\n", what, files::Shown(detail).c_str());
  std::abort();
}

// The project's folder as the OS names it, ending in "/".
const std::string& FolderOs() {
  static const std::string folder = fuzz::Dir() + "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/";
  return folder;
}

// Where a row or a typed name leads, as the OS names it, "." and ".." taken lexically: a
// "./rest" row from the project's folder, a relative name from the current folder (the
// project's), a full path as it is.
std::string Reached(const std::string& name) {
  std::string os = files::OsPath(name);
  if (os.rfind("./", 0) == 0) os = os.substr(2);
  if (os.empty() || os[0] != '/') os = FolderOs() + os;
  return std::filesystem::path(os).lexically_normal().string();
}

bool Below(const std::string& os) {
  const std::string folder = FolderOs();
  return os.size() > folder.size() && os.compare(0, folder.size(), folder) == 0;
}

// A row the program keeps with an escape: "./rest", every part a name, leading below the folder;
// kept again as it is; the designer finds it there, and the compiled program at the same place
// below its own folder.
void CheckKeptRow(const std::string& row, const std::string& from) {
  if (files::NamesNoFile(row)) Fail("kept a row that names no file", from + " -> " + row);
  if (files::Storable(row, files::FromOsPath(FolderOs())) != row) Fail("a kept row is not kept again", row);
  if (!files::HasEscape(row)) return;
  const auto rest = BelowProjectRow(row);
  if (row.rfind("./", 0) != 0 || !rest) Fail("an escape kept outside a row below the project's folder", from + " -> " + row);
  if (!Below(Reached(row))) Fail("a kept row leads out of the project's folder", from + " -> " + row);
  if (row.size() > 200) return;
  // Its file there: the designer reads it, the compile places its copy where the compiled
  // program, its folder the project's, finds it by the same row.
  const std::string at = files::FromOsPath(FolderOs()) + *rest;
  if (!files::MakeDirs(files::FolderPart(at)) || !files::WriteAllAtomic(at, std::string("row"))) return;
  if (files::OsPath(FindDataFile(row)) != files::OsPath(at)) Fail("the designer finds another file", row + " -> " + FindDataFile(row));
  const TProgramFile f = CompiledPlace(row);
  const bool hasFolder = files::FileNamePart(*rest) != *rest;
  if (hasFolder && f.Place != *rest) Fail("the compile places it elsewhere", row + " -> " + f.Place);
  // Emptied, never removed: it is the current folder.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(FolderOs(), ec)) std::filesystem::remove_all(e.path(), ec);
}

void AsStored(QLineEdit& edit, const std::string& row) {
  // Confirmed unchanged: the stored bytes, whatever they are.
  TStoredFileRow shown(&edit);
  shown.Show(row);
  if (shown.Take("rows") != row || shown.Current() != row) Fail("a row left as it was changed", row);
  if (const auto kept = files::Storable(row, files::FromOsPath(FolderOs()))) CheckKeptRow(*kept, row);
  // Typed again as it is shown, by a user who sees its letters: refused, or a row naming the
  // same file. A byte that is no UTF-8 shows as U+FFFD and a "\" is a separator when typed, so
  // only rows without either can be typed as they are.
  const std::string letters = files::Shown(row);
  if (files::NamesNoFile(row) || letters.find('\\') != std::string::npos || letters.find("\xEF\xBF\xBD") != std::string::npos ||
      row.find('\0') != std::string::npos)
    return;
  TStoredFileRow typed(&edit);
  typed.Show("DATA\\old.txt");
  edit.setText(QString::fromStdString(letters));
  if (edit.text().toStdString() != letters) return;  // Qt took something out of the text
  if (const auto again = typed.Take("rows")) {
    CheckKeptRow(*again, row);
    if (Reached(*again) != Reached(row)) Fail("typed as shown, it names another file", row + " -> " + *again);
  }
}

void AsTyped(QLineEdit& edit, const std::string& utf8) {
  TStoredFileRow row(&edit);
  row.Show("DATA\\old.txt");
  edit.setText(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
  const std::string typed = row.Current();
  const auto kept = row.Take("rows");
  if (!kept) return;
  CheckKeptRow(*kept, typed);
  if (*kept != typed && Reached(*kept) != Reached(typed)) Fail("kept as a row naming another file", typed + " -> " + *kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1 || size > 2048) return 0;
  static QLineEdit* edit = [] {
    files::MakeDirs(files::FromOsPath(FolderOs()));
    ::ProjectFolder = files::FromOsPath(FolderOs());
    if (::chdir(FolderOs().c_str()) != 0) std::abort();
    return new QLineEdit;
  }();
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    AsStored(*edit, rest);
  else
    AsTyped(*edit, rest);
  return 0;
}
