// The circuit section of a board and the copy buffer's stream: the first byte picks a file
// section (the board of an open project reads it, with its print settings) or a paste from
// the copy buffer; the rest is the stream.
#include <cstddef>
#include <cstdint>

#include "core/Project.h"
#include "core/Schaltung.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/PanelDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ByteBuffer stream(data + 1, data + size);
  TPanelDocument panel;
  TProject project(&panel);
  project.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  TPlatine& board = project.MainPlatine();
  try {
    if (data[0] & 1) {
      board.PasteFromStream(stream, 44);
    } else {
      TReader r(stream, 44);
      board.readFromStream(r, 44, true);
    }
    ByteBuffer out;
    TWriter w(out);
    board.writeToStream(w, false, true);
  } catch (const std::exception&) {
  }
  return 0;
}
