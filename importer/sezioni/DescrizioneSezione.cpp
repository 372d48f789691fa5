// Reading a record through its section's description.
#include "importer/sezioni/DescrizioneSezione.h"

#include "importer/interscambio/LettoreRecord.h"

#include <cstring>
#include <stdexcept>

// Returns a reference into Righe itself, so what a rule writes through it is what later readers of
// that line get. An entry without a line is passed over even when its name matches, so a column
// filled by Calcolato can share its name with an entry that does take a line.
std::string &RecordInCorso::Riga(const char *nome) {
    for (std::size_t i = 0; i < Sezione.NumeroValori; ++i)
        if (std::strcmp(NomeValore(Sezione.Valori[i]), nome) == 0 && Sezione.Posizioni[i] != NESSUNA_RIGA)
            return Righe[Sezione.Posizioni[i]];
    // Thrown for a name the section's table lacks, whatever the file holds.
    throw std::logic_error(std::string("The section ") + Sezione.Nome + " has no value " + nome);
}

// Works by exclusion: a conversion added to the enum counts as taking a line unless it is listed
// here, and CollegaAlTracciato would then claim a layout value for it.
bool LeggeRiga(Conversione tipo) {
    return tipo != Conversione::Calcolato && tipo != Conversione::ZeroReale && tipo != Conversione::Falso;
}

ContenutoRiga Contenuto(const ValoreSezione &valore) {
    switch (valore.Tipo) {
    case Conversione::Id:
    case Conversione::IdMassimo:
        return ContenutoRiga::Identificativo;
    case Conversione::Intero:
    case Conversione::InteroOZero:
        return ContenutoRiga::Intero;
    case Conversione::Reale:
        return ContenutoRiga::Reale;
    case Conversione::Data:
        return ContenutoRiga::Data;
    case Conversione::Testo:
    case Conversione::Memo:
        return ContenutoRiga::Testo;
    case Conversione::Regola:
    case Conversione::Saltato:
        return valore.Contenuto;
    case Conversione::Flag:
    case Conversione::Calcolato:
    case Conversione::ZeroReale:
    case Conversione::Falso:
        break;
    }
    // Flag ends here because any text can be stored: whatever is not "S" becomes "F".
    return ContenutoRiga::Libero;
}

const char *NomeValore(const ValoreSezione &valore) {
    if (valore.Colonna) return valore.Colonna;
    return valore.Nome ? valore.Nome : "";
}

namespace {

// Whether a value of the layout's kind is what the entry's conversion reads.
bool GenereAccettato(const ValoreSezione &valore, GenereValore genere) {
    // Refuses a mismatch both ways, since a memo spans lines up to its terminator and other values
    // take one. Past this point a Memo kind implies a Memo entry.
    if ((valore.Tipo == Conversione::Memo) != (genere == GenereValore::Memo)) return false;
    switch (Contenuto(valore)) {
    case ContenutoRiga::Identificativo:
    case ContenutoRiga::Intero:
        return genere == GenereValore::Intero;
    case ContenutoRiga::Reale:
        return genere == GenereValore::Reale;
    case ContenutoRiga::Data:
        return genere == GenereValore::Data;
    case ContenutoRiga::Testo:
    case ContenutoRiga::TipoDocumento:
        return genere == GenereValore::Testo || genere == GenereValore::Memo;
    case ContenutoRiga::Libero:
        break;
    }
    // A flag is read as a flag; a line no column takes as it is may be any.
    if (valore.Tipo == Conversione::Flag) return genere == GenereValore::Flag;
    return true;
}

// In the order of GenereValore.
const char *const NOMI_GENERE[] = {"Intero", "Reale", "Data", "Testo", "Flag", "Memo", "Qualsiasi"};

const char *NomeGenere(GenereValore genere) { return NOMI_GENERE[static_cast<int>(genere)]; }

} // namespace

// Keeps a pointer to `tracciato`, which must outlive the description. Entries without a line do
// not advance the position: in DDT the first six entries get 0 to 5, the four ZeroReale ones
// NESSUNA_RIGA, and STAMPATO, the eleventh entry, gets 6.
std::string CollegaAlTracciato(DescrizioneSezione &sezione, const SezioneTracciato &tracciato) {
    sezione.Tracciato = &tracciato;
    sezione.Posizioni.assign(sezione.NumeroValori, NESSUNA_RIGA);
    std::size_t posizione = 0;
    for (std::size_t i = 0; i < sezione.NumeroValori; ++i) {
        const ValoreSezione &valore = sezione.Valori[i];
        if (!LeggeRiga(valore.Tipo)) continue;
        const std::string voce =
            std::string(sezione.Nome) + ", voce " + std::to_string(i + 1) + " (" + NomeValore(valore) + ")";
        // Must come before Valori is indexed below, as `posizione` may already be one past the
        // last value.
        if (posizione == tracciato.Numero) return voce + ": the layout has no more values";
        const ValoreTracciato &nelFile = tracciato.Valori[posizione];
        if (!GenereAccettato(valore, nelFile.Genere))
            return voce + ": the layout's value " + std::to_string(posizione + 1) + " is " + nelFile.Nome + ", " +
                   NomeGenere(nelFile.Genere);
        sezione.Posizioni[i] = posizione++;
    }
    // The loop never passes Numero, so a difference means values left over, and `posizione` is the
    // first unclaimed one.
    if (posizione != tracciato.Numero)
        return std::string(sezione.Nome) + ": no entry for the layout's value " + std::to_string(posizione + 1) + " (" +
               tracciato.Valori[posizione].Nome + ")";
    return std::string();
}

// Needs CollegaAlTracciato to have run, as Tracciato is dereferenced unchecked.
std::string LeggiRecord(LettoreInterscambio &file, const DescrizioneSezione &sezione, std::vector<std::string> &righe,
                        std::vector<long long> *numeri) {
    RecordInterrotto dove;
    if (LeggiRecord(file, *sezione.Tracciato, righe, numeri, dove)) return std::string();
    // Messages name the value by the entry that reads it.
    const char *nome = "";
    // Goes back from layout position to entry; at most one entry holds each position.
    for (std::size_t i = 0; i < sezione.NumeroValori; ++i)
        if (sezione.Posizioni[i] == dove.Valore) nome = NomeValore(sezione.Valori[i]);
    const bool memo = sezione.Tracciato->Valori[dove.Valore].Genere == GenereValore::Memo;
    const std::string atteso = std::string(memo ? "il terminatore del memo " : "il valore ") + nome;
    return PosizioneNelFile(dove.Riga, atteso, dove.Finito ? nullptr : &righe[dove.Valore]);
}

// A null `trovata` differs from an empty one: an empty line is shown as found "".
std::string PosizioneNelFile(long long riga, const std::string &atteso, const std::string *trovata) {
    std::string testo = "Riga " + std::to_string(riga) + " del file: atteso " + atteso;
    if (!trovata) return testo + ", ma il file è finito";
    return testo + ", trovato \"" + TestoAccorciato(*trovata) + "\"";
}

std::string TestoAccorciato(const std::string &testo) {
    constexpr std::size_t mostrati = 60;
    std::string corto;
    std::size_t caratteri = 0;
    for (const char c : testo) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
        const bool inizio = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // Cutting only where the 61st character starts keeps characters whole: 61 two-byte letters
        // give 120 bytes plus "...", while exactly 60 come back uncut.
        if (inizio && ++caratteri > mostrati) return corto + "...";
        corto.push_back(c == '\n' ? ' ' : c);
    }
    return corto;
}
