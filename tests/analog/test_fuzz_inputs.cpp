// With KEL_FUZZ_CORPUS_DIR=<fuzz/corpus> the starting inputs of the fuzz targets of the formula,
// correction table import, sample file, line file and the records of these components are
// written there, each made by the program's own writers: formulas as the dialog stores them,
// import files from a table's points, a sampler's own recording, a data recorder's own file and
// the components' own records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/CorrectionTable.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Formula.h"
#include "components/analog/Sampler.h"
#include "components/analog/Sources.h"
#include "core/Publics.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// Writes one corpus file and creates its folder if needed. A first of 0 or more is put in front of
// the data as one byte; the default -1 adds nothing. The bytes are taken by value, so a caller can
// pass the same data twice with different first bytes.
void Put(const std::string& dir, const std::string& name, std::vector<std::uint8_t> bytes, int first = -1) {
  files::MakeDirs(dir);
  if (first >= 0) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(first));
  ASSERT_TRUE(files::WriteAllAtomic(dir + "/" + name, bytes)) << dir << "/" << name;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(FuzzInputs, WrittenByOurWriters) {
  const char* out = std::getenv("KEL_FUZZ_CORPUS_DIR");
  // Without the variable the test is skipped before anything is written, so an ordinary run leaves
  // no corpus files.
  if (!out) GTEST_SKIP() << "KEL_FUZZ_CORPUS_DIR not set";
  const std::string base = out;

  // Numbers the files from f1.txt to f8.txt in the order of the list, so a formula inserted in the
  // middle renames those after it.
  int k = 0;
  for (const char* f : {"sin(e0)*e1+2,5", "(2+3)*4", "2^3^2", "-2^2+LOG(100)", "INT(-2.5)/E3", "LN(E2)-ABS(-(3))",
                        "COS(1E-3)*2E3", "((1+2)*(3+4))/7"})
    Put(base + "/formula", "f" + std::to_string(++k) + ".txt", Bytes(TBTFormel::StoredForm(f)));

  TKorrekturwerte t;
  t.Clear();
  for (auto [e, a] : std::vector<std::pair<Value, Value>>{{0, 0}, {10, 100}, {20, 150}, {-3.5L, 1e-3L}}) t.Add(e, a);
  // Two layouts of the same points: input and output separated by a semicolon with CR LF line
  // ends, and the outputs alone with LF line ends.
  std::string table, tableLf;
  for (const TKorrekturwert& p : t.Points()) {
    table += TKorrekturtabelleForm::CellText(p.Eingang) + ";" + TKorrekturtabelleForm::CellText(p.Ausgang) + "\r\n";
    tableLf += TKorrekturtabelleForm::CellText(p.Ausgang) + "\n";
  }
  Put(base + "/correction_import", "table.txt", Bytes(table));
  Put(base + "/correction_import", "outputs.txt", Bytes(tableLf));

  {
    ScopedFakeClock clock;
    TBTSampler s;
    s.SetChannels(3);
    s.IntervalMs = 1;
    Rig rig;
    // RUN starts low and P/R high; the other three values are the channels. The step before RUN
    // rises lets the sampler see it low first.
    rig.SetAll(s, {0, 5, 0.1L, -2, 1e6L});
    s.SimStart();
    s.Calculate();
    rig.Set(s, 0, 5);
    // The clock moves by 1 ms after each step, which equals IntervalMs, so each of the eight steps
    // falls on a sample time.
    for (int i = 0; i < 8; ++i, clock.AdvanceMs(1)) {
      rig.Set(s, 2, i * 0.5L);
      s.Calculate();
    }
    s.SimStop();
    auto rec = files::ReadAll(s.ScratchFile());
    ASSERT_TRUE(rec);
    Put(base + "/sample_file", "three_channels.smp", *rec, 2);
    // The same recording again; the first byte differs from 2 only in its top bit.
    Put(base + "/sample_file", "three_channels_loop.smp", *rec, 0x82);
  }

  {
    const std::string keep = ProgramFolder;
    // ProgramFolder is global. It points below the temporary folder while the recorder runs, so
    // its file does not land among the program's own data.
    ProgramFolder = files::TempDir() + "corpus/";
    files::MakeDirs(ProgramFolder + "Data");
    TBTMesswertRecorder m;
    m.SetChannels(2);
    m.RecordTime = false;
    Rig rig;
    rig.SetAll(m, {1.5L, -2, 5, 5});
    m.SimStart();
    for (int i = 0; i < 4; ++i) {
      rig.Set(m, 0, i);
      // Input 2 goes high and then low with a Calculate at each level, so every pass gives one
      // complete pulse with a new value at input 0.
      rig.Set(m, 2, 5);
      m.Calculate();
      rig.Set(m, 2, 0);
      m.Calculate();
    }
    auto lines = files::ReadAll(m.FileName());
    ASSERT_TRUE(lines);
    Put(base + "/line_file", "recorder.txt", *lines, 5);
    ProgramFolder = keep;
  }

  const char* const classes[] = {"TBTFormel", "TBTVcc", "TBTRandom", "TBTRampenGenerator", "TBTPulse", "TBTFktGenerator",
                                 "TBTKorrekturtabelle", "TBTSampler", "TBTMesswertRecorder", "TBTFileReadLine",
                                 "TBTFileWrite", "TBTFileRead"};
  // The index picks the class and is also the first byte of its file, so the order of the list is
  // part of the corpus format. The limit 12 must follow the length of the list.
  for (int i = 0; i < 12; ++i) {
    auto c = Make(classes[i]);
    if (auto* f = dynamic_cast<TBTFormel*>(c.get())) f->Formel = "SIN(E0)*2";
    // The table gets the points collected for the import files, so its record holds real entries.
    if (auto* kt = dynamic_cast<TBTKorrekturtabelle*>(c.get())) kt->Werte.Assign(t);
    Put(base + "/source_records", std::string(classes[i]) + ".rec", Record(*c), i);
  }
}

}  // namespace
