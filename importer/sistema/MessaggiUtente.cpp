// The table of user-facing error explanations.
#include "importer/sistema/MessaggiUtente.h"

#include "importer/sistema/Piattaforma.h"

#include <initializer_list>

namespace {

// A case: every fragment must appear in the technical text (the engine's
// messages and the system's error texts are fixed English texts); the first
// case that matches gives the explanation. "%IMPOSTAZIONI%" stands for the
// path of the importer's settings file, "%RIGA%" for the rest of the line
// of the text that the first fragment begins (our own words naming the data).
struct CasoErrore {
    std::initializer_list<const char *> frammenti;
    const char *spiegazione;
};

const CasoErrore kCasi[] = {
    {{"Errore nella scrittura in Tessiro: sezione "},
     "Tessiro ha rifiutato un dato del file da importare, per una regola del suo database (un vincolo, un "
     "controllo o un trigger): sezione %RIGA% Correggere quel dato in Velmo, oppure la regola in Tessiro, e ripetere "
     "la "
     "migrazione."},
    {{"Database already opened with engine instance"},
     "Il database di Tessiro è già aperto da un altro programma (Tessiro stesso oppure un server Firebird). "
     "Chiudere Tessiro e ripetere l'importazione; se gli archivi sono gestiti da un server Firebird, "
     "indicarlo nell'impostazione Server della sezione [Database] del file %IMPOSTAZIONI% "
     "(per esempio Server=localhost oppure Server=nomeserver/3050)."},
    {{"Your user name and password are not defined"},
     "Il server Firebird ha rifiutato l'accesso: utente o password non validi. Controllare le impostazioni "
     "Utente e Password della sezione [Database] del file %IMPOSTAZIONI%."},
    {{"Unable to complete network request to host"},
     "Impossibile raggiungere il server Firebird. Controllare che il server sia avviato e che l'impostazione "
     "Server della sezione [Database] del file %IMPOSTAZIONI% sia corretta (vuota per aprire il database "
     "direttamente)."},
    {{"is not a valid database"},
     "Il file Tessiro.fdb della cartella indicata non è un database di Tessiro valido (danneggiato o di un "
     "altro tipo). Controllare la cartella degli archivi di Tessiro."},
    {{"File size is less than expected"},
     "Il file Tessiro.fdb della cartella indicata non è un database di Tessiro valido (danneggiato o di un "
     "altro tipo). Controllare la cartella degli archivi di Tessiro."},
    {{"No space left on device"},
     "Lo spazio sul disco è esaurito. Liberare spazio sul disco e ripetere l'importazione."},
    {{"Permission denied"},
     "Permesso negato: l'utente non può leggere o scrivere un file o una cartella necessari. Controllare i "
     "permessi (per esempio della cartella degli archivi di Tessiro) e ripetere l'importazione."},
    {{"operation for file", "No such file or directory"},
     "Il database di Tessiro non è stato trovato. Controllare la cartella degli archivi di Tessiro."},
    {{"No such file or directory"},
     "Una cartella o un file necessari non esistono. Controllare che le cartelle indicate esistano e "
     "ripetere l'importazione."},
};

bool Corrisponde(const CasoErrore &caso, const std::string &testo) {
    for (const char *frammento : caso.frammenti)
        if (testo.find(frammento) == std::string::npos) return false;
    return true;
}

} // namespace

std::string SpiegazioneErrore(const std::string &testoTecnico) {
    for (const CasoErrore &caso : kCasi) {
        if (!Corrisponde(caso, testoTecnico)) continue;
        std::string spiegazione = caso.spiegazione;
        const auto riga = spiegazione.find("%RIGA%");
        if (riga != std::string::npos) {
            const std::string frammento = *caso.frammenti.begin();
            const auto inizio = testoTecnico.find(frammento) + frammento.size();
            std::string trovata = testoTecnico.substr(inizio, testoTecnico.find('\n', inizio) - inizio);
            if (!trovata.empty() && trovata.back() == ':') trovata.back() = '.';
            spiegazione.replace(riga, 6, trovata);
        }
        const std::string segnaposto = "%IMPOSTAZIONI%";
        const auto posizione = spiegazione.find(segnaposto);
        if (posizione != std::string::npos)
            spiegazione.replace(posizione, segnaposto.size(),
                                UnisciPercorso(CartellaImpostazioni(), "importa_quarvo.conf"));
        return spiegazione;
    }
    return {};
}

std::string TestoPerUtente(const std::string &testoTecnico) {
    const std::string spiegazione = SpiegazioneErrore(testoTecnico);
    // A text that went through here already (a stop that wraps the text of
    // the error that caused it) keeps its one explanation in front.
    if (spiegazione.empty() || testoTecnico.find(spiegazione) != std::string::npos) return testoTecnico;
    return spiegazione + "\n\n" + testoTecnico;
}

namespace {

std::string SenzaRigheVuoteIntorno(const std::string &testo) {
    const auto inizio = testo.find_first_not_of('\n');
    if (inizio == std::string::npos) return {};
    return testo.substr(inizio, testo.find_last_not_of('\n') - inizio + 1);
}

} // namespace

MessaggioDiviso DividiMessaggio(const std::string &testo) {
    MessaggioDiviso diviso;
    std::string resto = testo;
    const std::string spiegazione = SpiegazioneErrore(testo);
    const auto posizione = spiegazione.empty() ? std::string::npos : resto.find(spiegazione);
    if (posizione != std::string::npos) {
        diviso.spiegazione = spiegazione;
        resto.erase(posizione, spiegazione.size());
    }
    // The closing word is a paragraph of its own after the technical text,
    // and it names Tessiro first; the engine's and the system's texts are
    // in English.
    resto = SenzaRigheVuoteIntorno(resto);
    const auto ultimo = resto.rfind("\n\n");
    if (ultimo != std::string::npos && resto.compare(ultimo + 2, 8, "Tessiro ") == 0) {
        diviso.conclusione = resto.substr(ultimo + 2);
        resto.erase(ultimo);
    }
    diviso.tecnico = SenzaRigheVuoteIntorno(resto);
    return diviso;
}
