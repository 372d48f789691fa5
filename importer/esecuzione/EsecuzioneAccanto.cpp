// The run that builds the new Tessiro beside the user's and swaps it in.
#include "importer/esecuzione/EsecuzioneAccanto.h"

#include "comune/CodiciUscita.h"
#include "comune/Durata.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/tessiro/GiornaleMigrazione.h"
#include "importer/sezioni/Importatore.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/PresaTessiro.h"
#include "importer/sistema/TestoEccezione.h"
#include "nvdb/Database.h"

#include <cassert>
#include <chrono>
#include <filesystem>

namespace {

// The part of the run after the hold and the check.
EsitoMigrazione CostruisciImportaSostituisci(PassiMigrazione &passi, PresaTessiro &presa, const FileTessiro &file,
                                             const std::string &cartellaArchivi, const std::string &marca,
                                             const std::string &percorsoNuovo, GiornaleMigrazione &giornale,
                                             RapportoMigrazione &rapporto) {
    const std::string &percorsoDatabase = file.reale;
    passi.Fase(FaseEsecuzione::Costruzione);
    giornale.Crea(std::filesystem::path(percorsoNuovo).replace_extension(".fbk").string());
    giornale.Crea(percorsoNuovo);
    passi.CambiaStatoTessiro(StatoTessiro::InCostruzione);
    presa.Presta();
    long long righe = 0;
    const std::vector<std::string> indiciDopo =
        CostruisciNuovoTessiro(passi.impostazioni, percorsoDatabase, percorsoNuovo, presa.Proprieta(), TabelleMigrate(), TabelleLetteDallImportazione(),
                               [&passi, &righe](const std::string &) { AvanzaFase(passi.interfaccia, ++righe, 0); },
                               // The kept tables' indices: their build shows the steps so far.
                               {[&passi, &righe](long long, long long) {
                                    if (passi.interfaccia.AvanzamentoFase) passi.interfaccia.AvanzamentoFase(righe, 0);
                                },
                                passi.interfaccia.InterruzioneRichiesta});
    giornale.Creato(percorsoNuovo);
    presa.Riprendi();
    ControllaInterruzione(passi.interfaccia);

    {
        LettoreInterscambio file(passi.fileScambio);
        Importatore importatore(passi.interfaccia);
        passi.PreparaImportatore(importatore, file);
        importatore.IndiciDaCostruire = indiciDopo;
        importatore.AltraConnessione = [&passi, &percorsoNuovo] {
            auto altra = CreaDatabaseTessiro(passi.impostazioni, percorsoNuovo);
            altra->Connect();
            return altra;
        };
        // The import writes the new file only: Tessiro itself is not swapped yet.
        assert(percorsoNuovo != percorsoDatabase && passi.copia.empty());
        importatore.BaseDati = CreaDatabaseTessiro(passi.impostazioni, percorsoNuovo);
        importatore.BaseDati->Connect();
        // A stop throws the whole new file away: its rollback need not undo.
        importatore.BaseDati->SetRollbackWithoutUndo(true);
        importatore.BaseDati->BeginTransaction();
        passi.Importa(importatore, file);
        importatore.BaseDati->Disconnect();
    }
    rapporto.riepilogo = passi.resoconto.TestoConTitolo();

    if (passi.opzioni.verifica || passi.opzioni.prova) {
        passi.Fase(FaseEsecuzione::Verifica);
        passi.verifica = VerificaMigrazione(
            passi.cartellaProgramma, cartellaArchivi, "",
            [&passi](int fatti, int totale) {
                if (passi.interfaccia.AvanzamentoFase) passi.interfaccia.AvanzamentoFase(fatti, totale);
            },
            passi.interfaccia.InterruzioneRichiesta, percorsoNuovo);
        ControllaInterruzione(passi.interfaccia);
    }

    if (passi.opzioni.prova) {
        // The verdict in the notice itself: it is what a rehearsal is for.
        std::string esito = "Prova della migrazione completata: " + FraseStatoTessiro(passi.statoTessiro) +
                            "\nVerifica del nuovo Tessiro: " + passi.verifica.verdetto + "\n";
        if (passi.opzioni.conservaProva) {
            passi.fileProva = UnisciPercorso(file.cartella, NomeTessiroProva(marca));
            std::filesystem::rename(percorsoNuovo, passi.fileProva);
            giornale.Tolto(percorsoNuovo);
            esito += "Il Tessiro della prova è stato conservato in " + passi.fileProva + "\n";
        }
        rapporto.esito = esito;
        return EsitoMigrazione::Completata;
    }
    if (passi.opzioni.verifica && passi.verifica.stato != EsitoVerificaMigrazione::Stato::Uguali) {
        const bool differenze = passi.verifica.stato == EsitoVerificaMigrazione::Stato::Differenze;
        throw ArrestoImportazione(std::string(differenze ? "La verifica ha trovato differenze tra il nuovo Tessiro "
                                                           "e l'archivio di Velmo"
                                                         : "La verifica del nuovo Tessiro non si è potuta eseguire") +
                                      ": il nuovo Tessiro non prende il posto di quello attuale.\n" +
                                      passi.verifica.Testo(),
                                  differenze ? USCITA_DIFFERENZE : USCITA_ARRESTO);
    }

    // The last step: from here on no interruption is taken.
    passi.PrimaDiModificare();
    passi.Fase(FaseEsecuzione::Sostituzione);
    // Its steps (the new file's bytes as they reach the disk, then the swap's
    // steps at the whole) are reported, never a stop asked: AvanzamentoFase,
    // not AvanzaFase.
    long long byteNuovo = 0;
    auto scritti = [&passi, &byteNuovo](long long fatti, long long totale) {
        byteNuovo = totale;
        if (passi.interfaccia.AvanzamentoFase) passi.interfaccia.AvanzamentoFase(fatti, totale);
    };
    auto passo = [&scritti, &byteNuovo] { scritti(byteNuovo, byteNuovo); };
    PreparaPerLaSostituzione(passi.impostazioni, percorsoNuovo, percorsoDatabase, presa.Proprieta().scrittureForzate,
                             scritti);
    passo();
    const std::string percorsoCopia = UnisciPercorso(file.cartella, NomeCopiaFdb(marca));
    IdentitaFile vecchio;
    IdentitaDi(percorsoDatabase, vecchio);
    passi.CambiaStatoTessiro(StatoTessiro::ScambioIniziato);
    try {
        // Through a server the user's database, held in single-user shutdown,
        // is closed there whatever its LINGER, so that the server opens the
        // new file, not the old one it still holds, under Tessiro's name.
        presa.ChiudiNelServer();
        ScambiaFile(percorsoDatabase, percorsoNuovo, percorsoCopia, giornale);
    } catch (...) {
        // The swap undid itself: the user's file is where it was.
        IdentitaFile ora;
        if (IdentitaDi(percorsoDatabase, ora) && ora == vecchio)
            passi.CambiaStatoTessiro(StatoTessiro::InCostruzione);
        else
            passi.copia = percorsoCopia;
        throw;
    }
    passo();
    passi.copia = percorsoCopia;
    passi.CambiaStatoTessiro(StatoTessiro::Sostituito);
    // The migration is done: what is left to do cannot undo it, and a
    // failure of it is a notice, not a stop.
    presa.DopoLoScambio(percorsoCopia);
    try {
        presa.Rilascia();
    } catch (...) {
        if (passi.interfaccia.Avviso)
            passi.interfaccia.Avviso("La migrazione è completa, ma la copia di sicurezza " + percorsoCopia +
                                     " non è stata rimessa in linea: " + TestoEccezioneCorrente());
    }
    passo();
    passi.cronometro->Chiudi();
    passi.resoconto.fasi = passi.cronometro->TempiPerIlRapporto();
    rapporto.riepilogo = passi.resoconto.TestoConTitolo();
    return EsitoMigrazione::Completata;
}

} // namespace

EsitoMigrazione MigraAccanto(PassiMigrazione &passi, const FileTessiro &file, const std::string &cartellaArchivi,
                             const std::string &marca, RapportoMigrazione &rapporto) {
    const std::string &percorsoDatabase = file.reale;
    // From the check to the swap Tessiro is this run's alone.
    PresaTessiro presa(passi.impostazioni, percorsoDatabase);
    passi.CambiaStatoTessiro(StatoTessiro::Tenuto);
    // What was checked before the export, again now that no one else may change it.
    std::string rifiuto = ControllaProprietaTessiro(presa.Proprieta(), percorsoDatabase);
    if (rifiuto.empty()) rifiuto = ControllaFileTessiro(file, !passi.impostazioni.server.empty());
    if (!rifiuto.empty()) {
        rapporto.esito = passi.ConStato(rifiuto);
        passi.Errore(rapporto.esito);
        return EsitoMigrazione::Interrotta;
    }
    if (!passi.Controlla(presa.Database(), rapporto)) return EsitoMigrazione::Interrotta;
    ControllaInterruzione(passi.interfaccia);

    const std::string mancaSpazio =
        ControllaSpazioPerNuovoTessiro(percorsoDatabase, passi.fileScambio, file.cartella, passi.spazioLibero);
    if (!mancaSpazio.empty()) {
        rapporto.esito = passi.ConStato(mancaSpazio);
        passi.Errore(rapporto.esito);
        return EsitoMigrazione::Interrotta;
    }

    const std::string percorsoNuovo = UnisciPercorso(file.cartella, NomeTessiroInCostruzione(marca));
    // Whatever way the run leaves before the swap, the journal's end removes
    // what it made: the new file and its backup.
    GiornaleMigrazione giornale(file.cartella, percorsoDatabase);
    return CostruisciImportaSostituisci(passi, presa, file, cartellaArchivi, marca, percorsoNuovo, giornale, rapporto);
}
