#pragma once
// The PC printer port as digital I/O (data register B, status B + 1, control B + 2), and two
// devices on it: the ELV CSI 7001 card (8 relays on the data lines, 8 opto inputs shifted in
// through one status line) and the ELV analyser (12 outputs in two strobed bytes, 12 inputs
// read one by one through an address byte).
#include "hardware/ports/Io_Port.h"

class TLPTInterfaceDOutPort : public TDOutPort {
  KEL_IO_CLASS(TLPTInterfaceDOutPort, TDOutPort)
 public:
  TLPTInterfaceDOutPort();
  void MachEsJetzt() override;
  void readFromStream(TReader& r) override;
};
class TLPTInterfaceDInPort : public TDInPort {
  KEL_IO_CLASS(TLPTInterfaceDInPort, TDInPort)
 public:
  TLPTInterfaceDInPort();
  void MachEsJetzt() override;
};

class TLPTInterface : public TDirectPortInterface {
  KEL_IO_CLASS(TLPTInterface, TDirectPortInterface)
 public:
  TLPTInterface();
  std::string Praefix() const override { return "LPT"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return BiboName(); }
  std::uint32_t PortSpan() const override { return 4; }
  void getKonfigData() override;
  void setKonfigData() override;
  void UpdateInfo() override;
};

class TCSI7001DOutPort : public TDOutPort {
  KEL_IO_CLASS(TCSI7001DOutPort, TDOutPort)
 public:
  TCSI7001DOutPort();
  void MachEsJetzt() override;
  void readFromStream(TReader& r) override;
};
class TCSI7001DInPort : public TDInPort {
  KEL_IO_CLASS(TCSI7001DInPort, TDInPort)
 public:
  TCSI7001DInPort();
  void MachEsJetzt() override;
};
class TCSI7001 : public TLPTInterface {
  KEL_IO_CLASS(TCSI7001, TLPTInterface)
 public:
  TCSI7001();
  std::string Praefix() const override { return "CSI"; }
  std::string BiboName() const override { return "ELV-CSI-7001"; }
  std::string Beschriftung() const override { return "ELV-CSI-7001"; }
};

class TELVAnalyserDOutPort : public TDOutPort {
  KEL_IO_CLASS(TELVAnalyserDOutPort, TDOutPort)
 public:
  TELVAnalyserDOutPort();
  void MachEsJetzt() override;
};
class TELVAnalyserDInPort : public TDInPort {
  KEL_IO_CLASS(TELVAnalyserDInPort, TDInPort)
 public:
  TELVAnalyserDInPort();
  void MachEsJetzt() override;
};
class TELVAnalyser : public TLPTInterface {
  KEL_IO_CLASS(TELVAnalyser, TLPTInterface)
 public:
  TELVAnalyser();
  std::string Praefix() const override { return "Analyzer"; }
  std::string BiboName() const override { return "ELV-Analyzer"; }
  std::string Beschriftung() const override { return "ELV-Analyzer"; }
  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  void ResetPins() override;

  // Which port the next step serves: set, the outputs; clear, the inputs.
  bool Toggle = false;

 private:
  void ClearOutputs();
};
