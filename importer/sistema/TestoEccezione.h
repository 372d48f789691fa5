// The text shown for an error that ends the importer, by kind of exception.
#pragma once

#include <string>

// Call only inside a catch block: the text of the exception in flight. A
// database error of the connection kind gets "Impossibile connettersi al
// server" and an empty line in front; an error of the Firebird client layer
// its error message; any other standard exception its text; anything else a
// fixed sentence.
std::string TestoEccezioneCorrente();
// The same without the explanation in front, for a text that wraps it (the
// explanation goes in front of the whole once).
std::string TestoTecnicoCorrente();
