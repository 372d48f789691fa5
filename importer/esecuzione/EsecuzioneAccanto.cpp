// The run that builds the new Tessiro beside the user's and swaps it in.
#include "importer/esecuzione/EsecuzioneAccanto.h"

#include "comune/CodiciUscita.h"
#include "importer/esecuzione/PassiMigrazione.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/tessiro/PresaTessiro.h"
#include "nvdb/Database.h"

#include <cassert>
#include <filesystem>

namespace {

// What was checked before the export, again now that no one else may change
// it: the refusal, empty when there is none.
std::string RiesaminaSottoPresa(const ContestoMigrazione &contesto, const PresaTessiro &presa,
                                const FileTessiro &file) {
    std::string rifiuto = ControllaProprietaTessiro(presa.Proprieta(), file.reale);
    if (rifiuto.empty()) rifiuto = ControllaFileTessiro(file, !contesto.impostazioni.server.empty());
    return rifiuto;
}

// The new file beside Tessiro, its migrated tables empty, in the journal
// before it exists: the indices to build after the import.
std::vector<std::string> CostruisciNuovo(const ContestoMigrazione &contesto, PresaTessiro &presa,
                                         const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                                         GiornaleMigrazione &giornale, TracciaTessiro &traccia) {
    contesto.Fase(FaseEsecuzione::Costruzione);
    giornale.Crea(std::filesystem::path(percorsoNuovo).replace_extension(".fbk").string());
    giornale.Crea(percorsoNuovo);
    traccia.Cambia(StatoTessiro::InCostruzione);
    presa.Presta();
    long long righe = 0;
    const InterfacciaEsecuzione &interfaccia = contesto.interfaccia;
    const std::vector<std::string> indiciDopo =
        CostruisciNuovoTessiro(contesto.impostazioni, percorsoDatabase, percorsoNuovo, presa.Proprieta(),
                               TabelleMigrate(), TabelleLetteDallImportazione(),
                               [&interfaccia, &righe](const std::string &) { AvanzaFase(interfaccia, ++righe, 0); },
                               // The kept tables' indices: their build shows the steps so far.
                               {[&interfaccia, &righe](long long, long long) { interfaccia.AvanzamentoFase(righe, 0); },
                                interfaccia.InterruzioneRichiesta});
    giornale.Creato(percorsoNuovo);
    presa.Riprendi();
    ControllaInterruzione(interfaccia);
    return indiciDopo;
}

// The import into the new file, the indices after it: the summary read back.
Resoconto ImportaNelNuovo(const ContestoMigrazione &contesto, const std::string &fileScambio,
                          const std::string &percorsoNuovo, const std::vector<std::string> &indiciDopo,
                          const EsitoControllo &controllo) {
    LettoreInterscambio file(fileScambio);
    Importatore importatore(contesto.interfaccia);
    PreparaImportatore(importatore, file, controllo);
    importatore.IndiciDaCostruire = indiciDopo;
    importatore.AltraConnessione = [&contesto, &percorsoNuovo] {
        auto altra = CreaDatabaseTessiro(contesto.impostazioni, percorsoNuovo);
        altra->Connect();
        return altra;
    };
    importatore.BaseDati = CreaDatabaseTessiro(contesto.impostazioni, percorsoNuovo);
    importatore.BaseDati->Connect();
    // A stop throws the whole new file away: its rollback need not undo.
    importatore.BaseDati->SetRollbackWithoutUndo(true);
    importatore.BaseDati->BeginTransaction();
    Resoconto resoconto = Importa(contesto, importatore, file, controllo);
    importatore.BaseDati->Disconnect();
    return resoconto;
}

EsitoVerificaMigrazione VerificaNuovo(const ContestoMigrazione &contesto, const std::string &cartellaArchivi,
                                      const std::string &percorsoNuovo) {
    contesto.Fase(FaseEsecuzione::Verifica);
    const InterfacciaEsecuzione &interfaccia = contesto.interfaccia;
    return VerificaMigrazione(
        contesto.cartellaProgramma, cartellaArchivi, "",
        [&interfaccia](int fatti, int totale) { interfaccia.AvanzamentoFase(fatti, totale); },
        interfaccia.InterruzioneRichiesta, percorsoNuovo);
}

// The rehearsal's file kept under its own name, out of the journal's reach.
std::string ConservaProva(const std::string &cartella, const std::string &marca, const std::string &percorsoNuovo,
                          GiornaleMigrazione &giornale) {
    const std::string fileProva = UnisciPercorso(cartella, NomeTessiroProva(marca));
    std::filesystem::rename(percorsoNuovo, fileProva);
    giornale.Tolto(percorsoNuovo);
    return fileProva;
}

// The verdict in the rehearsal's notice itself: it is what a rehearsal is for.
std::string AvvisoProva(StatoTessiro stato, const EsitoVerificaMigrazione &verifica, const std::string &fileProva) {
    std::string esito = "Prova della migrazione completata: " + FraseStatoTessiro(stato) +
                        "\nVerifica del nuovo Tessiro: " + verifica.verdetto + "\n";
    if (!fileProva.empty()) esito += "Il Tessiro della prova è stato conservato in " + fileProva + "\n";
    return esito;
}

// A verification that did not find the new Tessiro equal to the archive
// stops the run before the swap.
void FermaSeNonUguali(const EsitoVerificaMigrazione &verifica) {
    if (verifica.stato == EsitoVerificaMigrazione::Stato::Uguali) return;
    const bool differenze = verifica.stato == EsitoVerificaMigrazione::Stato::Differenze;
    throw ArrestoImportazione(std::string(differenze ? "La verifica ha trovato differenze tra il nuovo Tessiro "
                                                       "e l'archivio di Velmo"
                                                     : "La verifica del nuovo Tessiro non si è potuta eseguire") +
                                  ": il nuovo Tessiro non prende il posto di quello attuale.\n" + verifica.Testo(),
                              differenze ? USCITA_DIFFERENZE : USCITA_ARRESTO);
}

// The swap's steps as the user sees them: the new file's bytes as they reach
// the disk, then the swap's steps at the whole. They are reported, never a
// stop asked: AvanzamentoFase, not AvanzaFase.
class AvanzamentoSostituzione {
public:
    explicit AvanzamentoSostituzione(const InterfacciaEsecuzione &interfaccia) : interfaccia_(interfaccia) {}
    void Scritti(long long fatti, long long totale) {
        byteNuovo_ = totale;
        interfaccia_.AvanzamentoFase(fatti, totale);
    }
    void Passo() { Scritti(byteNuovo_, byteNuovo_); }

private:
    const InterfacciaEsecuzione &interfaccia_;
    long long byteNuovo_ = 0;
};

// The renames that put the new file in Tessiro's place and the user's file
// at `percorsoCopia`. When they fail, the copy is named unless they undid
// themselves (the user's file where it was).
void ScambiaConCopia(PresaTessiro &presa, const std::string &percorsoDatabase, const std::string &percorsoNuovo,
                     const std::string &percorsoCopia, GiornaleMigrazione &giornale, TracciaTessiro &traccia) {
    IdentitaFile vecchio;
    IdentitaDi(percorsoDatabase, vecchio);
    traccia.Cambia(StatoTessiro::ScambioIniziato);
    try {
        // Through a server the user's database, held in single-user shutdown,
        // is closed there whatever its LINGER, so that the server opens the
        // new file, not the old one it still holds, under Tessiro's name.
        presa.ChiudiNelServer();
        ScambiaFile(percorsoDatabase, percorsoNuovo, percorsoCopia, giornale);
    } catch (...) {
        IdentitaFile ora;
        if (IdentitaDi(percorsoDatabase, ora) && ora == vecchio)
            traccia.Cambia(StatoTessiro::InCostruzione);
        else
            traccia.Copia(percorsoCopia);
        throw;
    }
    traccia.Copia(percorsoCopia);
    traccia.Cambia(StatoTessiro::Sostituito);
}

// The swap and what follows it; from its start no interruption is taken.
void Sostituisci(const ContestoMigrazione &contesto, PresaTessiro &presa, const std::string &percorsoDatabase,
                 const std::string &percorsoNuovo, const std::string &percorsoCopia, GiornaleMigrazione &giornale,
                 TracciaTessiro &traccia) {
    contesto.Fase(FaseEsecuzione::Sostituzione);
    AvanzamentoSostituzione avanzamento(contesto.interfaccia);
    PreparaPerLaSostituzione(contesto.impostazioni, percorsoNuovo, percorsoDatabase, presa.Proprieta().scrittureForzate,
                             [&avanzamento](long long fatti, long long totale) { avanzamento.Scritti(fatti, totale); });
    avanzamento.Passo();
    ScambiaConCopia(presa, percorsoDatabase, percorsoNuovo, percorsoCopia, giornale, traccia);
    avanzamento.Passo();
    // The migration is done: what is left to do cannot undo it, and a
    // failure of it is a notice, not a stop.
    presa.DopoLoScambio(percorsoCopia);
    try {
        presa.Rilascia();
    } catch (...) {
        contesto.interfaccia.Avviso("La migrazione è completa, ma la copia di sicurezza " + percorsoCopia +
                                    " non è stata rimessa in linea: " + TestoEccezioneCorrente());
    }
    avanzamento.Passo();
}

} // namespace

// The run beside the user's Tessiro, in this order:
//  1. Tessiro is held: from here to the swap no one else may attach. What
//     was checked before the export is checked again; a refusal ends the
//     run, nothing touched.
//  2. The check pass on the interchange file, following it while the
//     exporter writes it; a fault of the file or the exporter's failure
//     stops the run, declined anomalies end it, nothing touched.
//  3. The room for the new file beside Tessiro; without it the run ends.
//  4. The new file, written in the journal before it exists (whatever way
//     the run leaves before the swap, the journal's end removes it), is
//     built and filled: the import, its indices, its statistics.
//  5. The verification of the new file, when asked and in a rehearsal; a
//     rehearsal ends here, its file removed or, when asked, kept.
//  6. A verification that did not find the new file equal to the archive
//     stops the run.
//  7. The door before Tessiro is changed (PrimaDiModificare): the last stop
//     taken, while Tessiro is still as it was.
//  8. The swap: the new file in Tessiro's place, the user's file the safety
//     copy. A swap that fails undoes itself where it can; the journal
//     finishes or undoes it at the next start where it cannot.
//  9. The hold released; a failure now is a notice, the migration is done.
// A stop before 8 leaves Tessiro as it was and the new file removed.
FineVia MigraAccanto(const ContestoMigrazione &contesto, const LuoghiMigrazione &luoghi, const FileTessiro &file,
                     TracciaTessiro &traccia, RisultatiMigrazione &risultati) {
    PresaTessiro presa(contesto.impostazioni, file.reale);
    traccia.Cambia(StatoTessiro::Tenuto);
    const std::string rifiuto = RiesaminaSottoPresa(contesto, presa, file);
    if (!rifiuto.empty()) return FermaConMessaggio(contesto, traccia.ConStato(rifiuto));

    risultati.controllo = Controlla(contesto, presa.Database(), luoghi.scrittura);
    if (risultati.controllo.AnomalieRifiutate()) return {EsitoMigrazione::Interrotta, risultati.controllo.rifiuto};
    ControllaInterruzione(contesto.interfaccia);

    const std::string mancaSpazio =
        ControllaSpazioPerNuovoTessiro(file.reale, luoghi.fileScambio, file.cartella, contesto.spazioLibero);
    if (!mancaSpazio.empty()) return FermaConMessaggio(contesto, traccia.ConStato(mancaSpazio));

    const std::string percorsoNuovo = UnisciPercorso(file.cartella, NomeTessiroInCostruzione(luoghi.marca));
    GiornaleMigrazione giornale(file.cartella, file.reale);
    const std::vector<std::string> indiciDopo =
        CostruisciNuovo(contesto, presa, file.reale, percorsoNuovo, giornale, traccia);
    // The import writes the new file only: Tessiro itself is not swapped yet.
    assert(percorsoNuovo != file.reale && traccia.Copia().empty());
    risultati.resoconto =
        ImportaNelNuovo(contesto, luoghi.fileScambio, percorsoNuovo, indiciDopo, risultati.controllo.esito);

    const OpzioniEsecuzione &opzioni = contesto.opzioni;
    if (opzioni.verifica || opzioni.prova) {
        risultati.verifica = VerificaNuovo(contesto, luoghi.cartellaArchivi, percorsoNuovo);
        ControllaInterruzione(contesto.interfaccia);
    }
    if (opzioni.prova) {
        if (opzioni.conservaProva)
            risultati.fileProva = ConservaProva(file.cartella, luoghi.marca, percorsoNuovo, giornale);
        return {EsitoMigrazione::Completata, AvvisoProva(traccia.Stato(), risultati.verifica, risultati.fileProva)};
    }
    if (opzioni.verifica) FermaSeNonUguali(risultati.verifica);

    contesto.PrimaDiModificare();
    Sostituisci(contesto, presa, file.reale, percorsoNuovo, UnisciPercorso(file.cartella, NomeCopiaFdb(luoghi.marca)),
                giornale, traccia);
    contesto.cronometro->Chiudi();
    risultati.resoconto->fasi = contesto.cronometro->TempiPerIlRapporto();
    return {EsitoMigrazione::Completata, ""};
}
