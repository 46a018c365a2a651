// Text another program offers on the clipboard, as the bytes of its answer, pasted into the
// panel's value inputs and committed: the road from the owner's bytes to the number or the text
// a run takes. The first byte says how the owner sent it (bit 0: UTF-8, else Latin-1) and whether
// the user selected the field's text before pasting (bit 1); the rest is what the owner sent.
#include <QLineEdit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/common/FuzzCommon.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "platform/qt/TextPaste.h"

namespace {
TNumEingabe* g_number = nullptr;
TFP_Str_Edit* g_text = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  g_number = new TNumEingabe();
  g_text = new TFP_Str_Edit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = data[0] & 1, replace = data[0] & 2;
  const auto text = textpaste::TextFromOwner(
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)), utf8);
  if (!text) return 0;
  g_number->ShowValue(12.5);
  g_text->ShowValue("Name");
  for (TValueEdit* e : {static_cast<TValueEdit*>(g_number), static_cast<TValueEdit*>(g_text)}) {
    if (replace) e->EditField()->selectAll();
    else e->EditField()->end(false);
    if (!textpaste::PasteInto(e->EditField(), *text)) std::abort();
    e->SetWert();
  }
  return 0;
}
