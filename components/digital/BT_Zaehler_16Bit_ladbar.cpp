/*
 * The loadable 16-bit counter: the same width and limit of 65535 as the plain one, with the third
 * argument of TBTCounterBase now true and its own prefix and texts.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNTL16);

// The French library name keeps its established spelling, "Coumpteur".
TBTCNTL16::TBTCNTL16() : TBTCounterBase(16, 65535, true, true, "Z16BINL") {}

std::string TBTCNTL16::BiboName() const { return digital::ByLanguage("16-bit Zähler\r(ladbar)", "Counter (16 bit)\rwith load", "Coumpteur 16 bits\ravec chargement"); }

std::string TBTCNTL16::SymbolText() const { return digital::ByLanguage("Zähler, ladbar (16)", "Counter (16)", "Compteur (16)"); }
