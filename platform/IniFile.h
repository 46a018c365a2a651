#pragma once
// INI files with the semantics the settings of the system were written with on Windows:
// sections and keys are found ignoring case (Windows-1252 letters included), the first section
// and the first key of a name win, and everything the program does not know (other sections and
// keys, comments, blank lines, lines that are not "key=value") stays where it is, byte for byte.
// Names are taken without surrounding blanks. Changing a key rewrites that key's line only; a
// new key goes after the last entry of its section, a new section at the end of the file.
//
// Texts are ANSI (Windows-1252) bytes in memory and in the file, as Windows wrote them.
//
// Values are read with surrounding blanks and one pair of enclosing quotes removed, as Windows
// read them. A value that would not survive that (leading or trailing blanks, or already
// enclosed in quotes) is written enclosed in double quotes, so every text reads back as written.
// Line breaks cannot live in a value: they are written as blanks.
//
// Numbers: integers are decimal, with "$" or "0x" for hexadecimal. Floats are written with "."
// and the shortest digits that read back to the same double ("1.5", "0.1", "1E20"), whatever
// the locale; they are read with "." or "," as decimal separator, so files written by a
// Windows with a comma locale read back too. Booleans are "1" and "0"; any integer but 0 reads
// as true, a text that is no integer gives the default.
//
// Two forms share one interface (TCustomIniFile), so code that reads or writes settings takes
// either:
//   TIniFile     each change is written to the file at once (through a temporary file and a
//                rename); each access first rereads the file when someone else changed it. For
//                files that several objects or program parts share ("Settings\EXPKEL.INI").
//   TMemIniFile  the file is read once; changes stay in memory until UpdateFile(). For files
//                written in one go (run-time value files). Also loads from and saves to a string.
// A missing or unreadable file reads as empty; it is created when first written.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A settings file could not be written, or a key or section cannot be stored in one.
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCustomIniFile {
 public:
  virtual ~TCustomIniFile();
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  // The file as it is used (separators made native, found case-insensitively when it exists).
  const std::string& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  double ReadFloat(const std::string& section, const std::string& ident, double def) const;

  // Writers throw EIniFileException when the key or section name cannot be stored (empty key,
  // "=" in a key, line breaks, a key that reads as a comment or section) or, for TIniFile, when
  // the file cannot be written (the change is then not kept either).
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  // Whether a key name can be written: the reader takes more than that (a stray carriage return
  // of a hand edit stays inside a key), so a key read from a file is written back only if it is.
  static bool CanWriteKey(const std::string& ident);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  void WriteFloat(const std::string& section, const std::string& ident, double value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // Names of all sections, in file order, each once (spelled as first found).
  std::vector<std::string> ReadSections() const;
  // Keys of a section, in file order, each once (spelled as first found).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // "key=value" for each key of ReadSection, with the value as ReadString gives it.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  // Removes every section of that name with all its lines.
  void EraseSection(const std::string& section);
  // Removes every line of that key in the section (sections of that name, if repeated).
  void DeleteKey(const std::string& section, const std::string& ident);
  // Writes pending changes to the file (TMemIniFile); TIniFile has none. Throws
  // EIniFileException when the file cannot be written.
  virtual void UpdateFile() = 0;

  // Formatting shared with other writers of INI-style texts.
  static std::string FloatToIniText(double value);
  static bool IniTextToFloat(const std::string& text, double& value);
  static bool IniTextToInteger(const std::string& text, int& value);

 protected:
  explicit TCustomIniFile(std::string fileName);
  struct Doc;
  // Called before every access and after every change.
  virtual void BeforeAccess() const {}
  virtual void Changed() {}
  void LoadFromFile() const;  // missing file -> empty
  void SaveToFile() const;    // throws on failure
  std::string fileName_;
  std::unique_ptr<Doc> doc_;
};

class TIniFile final : public TCustomIniFile {
 public:
  explicit TIniFile(const std::string& fileName);
  ~TIniFile() override;
  void UpdateFile() override {}

 private:
  void BeforeAccess() const override;
  void Changed() override;
  struct Stamp;
  std::unique_ptr<Stamp> stamp_;
};

class TMemIniFile final : public TCustomIniFile {
 public:
  // Reads the file once (a missing file gives an empty one). An empty name gives a file that
  // lives only in memory; UpdateFile then writes nothing.
  explicit TMemIniFile(const std::string& fileName = std::string());
  ~TMemIniFile() override;
  void UpdateFile() override;
  // The whole file as text, and replacing it by a text.
  std::string GetText() const;
  void SetText(const std::string& text);
};
