#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNTL);

// Its count starts at 0 in every run: it keeps no run-time value.
TBTCNTL::TBTCNTL() : TBTCounterBase(4, 15, true, false, "ZBINL") {}

std::string TBTCNTL::BiboName() const { return digital::ByLanguage("4-bit Zähler\r(ladbar)", "Counter\rwith load (4 bit)", "Compteur avec\rchargement 4 bits"); }

std::string TBTCNTL::SymbolText() const { return digital::ByLanguage("Zähler, ladbar (4)", "Counter (4)", "Compteur (4)"); }
