/*
 * Holds the one installed form for editing byte sequences and finds the first text too long for a
 * transfer buffer.
 */
#include "hardware/DLG_Byte.h"
#include "hardware/BoundSeams.h"

#include "hardware/Hex_Fkt.h"

namespace {
ByteSequenceForm& Form() {
  static ByteSequenceForm form;
  return form;
}
}  // namespace

void SetByteSequenceForm(ByteSequenceForm form) { Form() = std::move(form); }
bool ByteSequenceFormBound() { return static_cast<bool>(Form()); }

int ShowByteSequenceDialog(TByteSequenceSetup& setup) {
  if (!Form()) return 2;
  if (setup.Texts.size() != 257) setup.Texts.resize(257);
  return Form()(setup);
}

int FirstOversizedSequence(const TByteSequenceSetup& setup) {
  // Starts past the header, so an oversized Texts[66] is reported as 65, its byte value.
  for (std::size_t i = 1; i < setup.Texts.size(); ++i)
    if (ByteSequenceLength(setup.Texts[i]) > kByteSequenceBuffer - 1) return static_cast<int>(i - 1);
  return -1;
}
