#pragma once
// The editor of the 256 byte sequences of the sequence-sending COM component, as model code
// sees it: the component fills the texts, the application shows its form and writes them back
// on OK. With no form installed the dialog answers Cancel and changes nothing.
#include <functional>
#include <string>
#include <vector>

struct TByteSequenceSetup {
  // Entry 0 is the column header (" Definition"), entry b + 1 the text sent for byte value b.
  std::vector<std::string> Texts = std::vector<std::string>(257);
};

using ByteSequenceForm = std::function<int(TByteSequenceSetup&)>;
void SetByteSequenceForm(ByteSequenceForm form);
// The form's modal result (1 = OK, the texts written back).
int ShowByteSequenceDialog(TByteSequenceSetup& setup);

// The first sequence (counted from 0 = byte value 0) whose text yields more bytes than a
// transfer buffer holds (255), -1 when every text fits. The editor refuses to close on it.
int FirstOversizedSequence(const TByteSequenceSetup& setup);
