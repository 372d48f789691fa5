// The sentences of Tessiro's state.
#include "importer/interfaccia/StatoTessiro.h"

// Gives the closing sentence for a state, with one text for the four in which Tessiro is still
// unchanged; `copia` enters the text only once the swap has begun or is done.
std::string FraseStatoTessiro(StatoTessiro stato, const std::string &copia) {
    switch (stato) {
    case StatoTessiro::Intatto:
    case StatoTessiro::Tenuto:
    case StatoTessiro::InCostruzione:
    case StatoTessiro::CopiaFatta:
        return "Tessiro non è stato modificato.";
    case StatoTessiro::ScambioIniziato:
        return "La sostituzione di Tessiro si è fermata a metà: al prossimo avvio il programma la completa o la "
               "annulla secondo il suo giornale, e dice che cosa ha fatto." +
               (copia.empty() ? std::string() : " I dati di prima sono in " + copia + ".");
    case StatoTessiro::Sostituito:
        return "Tessiro contiene i dati nuovi; la copia di prima è " + copia + ".";
    case StatoTessiro::ScrittoSulPosto:
        return "Tessiro è stato modificato solo in parte.";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "";
}
