// The import run, from the checks of the archive folder to the success notice.
#include "importer/EsecuzioneImportazione.h"

#include "comune/CodiciUscita.h"
#include "comune/Durata.h"
#include "importer/CatalogoTessiro.h"
#include "importer/CopiaSicurezza.h"
#include "importer/Importatore.h"
#include "importer/ImportazioneInOrdine.h"
#include "importer/LettoreInterscambio.h"
#include "importer/NuovoTessiro.h"
#include "importer/PresaTessiro.h"
#include "importer/Piattaforma.h"
#include "importer/TestoEccezione.h"
#include "nvdb/Database.h"
#include "nvdb/fb/Attachment.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

const char *const MESSAGGIO_SUCCESSO = "L'importazione dati e' terminata con successo";

namespace {

// A unique name in the run's private folder: "NV", a hexadecimal number, ".tmp".
std::string NomeFileScambio() {
    char nome[32];
    std::snprintf(nome, sizeof nome, "NV%X.tmp", static_cast<unsigned>(getpid()));
    return nome;
}

bool ProgrammaEseguibile(const std::string &percorso) {
    return EsisteFile(percorso) && access(percorso.c_str(), X_OK) == 0;
}

// The run's private folder goes when the exporter left nothing in it.
void RimuoviCartellaSeVuota(const std::string &cartella) {
    std::error_code errore;
    if (std::filesystem::is_empty(cartella, errore)) std::filesystem::remove(cartella, errore);
}

// The moment that names the copy, the new file and the report: now, or the
// first later second whose names are all free in the folder.
std::string MarcaLibera(const std::string &cartellaArchivi) {
    for (std::time_t quando = std::time(nullptr);; ++quando) {
        const std::string marca = MarcaTemporale(quando);
        bool libera = true;
        for (const std::string &nome : {NomeCopiaSicurezza(marca), NomeCopiaFdb(marca), NomeRapportoMigrazione(marca),
                                        NomeTessiroInCostruzione(marca), NomeTessiroProva(marca)})
            libera = libera && !std::filesystem::exists(UnisciPercorso(cartellaArchivi, nome));
        if (libera) return marca;
    }
}

} // namespace

EsecuzioneImportazione::EsecuzioneImportazione(ImpostazioniImportatore impostazioni, InterfacciaEsecuzione interfaccia,
                                               std::string cartellaProgramma)
    : impostazioni_(std::move(impostazioni)), interfaccia_(std::move(interfaccia)),
      cartellaProgramma_(std::move(cartellaProgramma)), spazioLibero_(SpazioLiberoDisco) {}

void EsecuzioneImportazione::Fase(FaseEsecuzione fase) const {
    if (interfaccia_.IniziaFase) interfaccia_.IniziaFase(fase);
}

void EsecuzioneImportazione::Errore(const std::string &testo) const {
    if (interfaccia_.MessaggioErrore) interfaccia_.MessaggioErrore(testo);
}

EsecuzioneImportazione::Esito EsecuzioneImportazione::Esegui(const std::string &cartellaArchivi) {
    const std::time_t inizio = std::time(nullptr);
    copia_.clear();
    rapporto_.clear();
    fileProva_.clear();
    verifica_ = EsitoVerificaMigrazione();

    // Folder and database checks: nothing is touched when one fails.
    if (cartellaArchivi.empty()) {
        Errore("E' necessario specificare la cartella contenente gli archivi di Tessiro");
        return Esito::Interrotta;
    }
    const std::string percorsoDatabase = PercorsoTessiro(cartellaArchivi);
    // Through a server the path is the server's: only the server can tell
    // whether the file is there, and it does when the run attaches.
    const bool locale = EsisteFile(percorsoDatabase);
    if (impostazioni_.server.empty() && !locale) {
        Errore("Archivi non trovati nella cartella specificata");
        return Esito::Interrotta;
    }
    // A run killed before its swap left its new file: Tessiro is the old one.
    // They are a killed run's only while no one holds Tessiro: a run that
    // still goes keeps its own.
    if (locale && TessiroLibero(impostazioni_, percorsoDatabase)) {
        const std::string avanzi = RimuoviAvanziMigrazioneInterrotta(cartellaArchivi);
        if (!avanzi.empty()) {
            // Through a server, the run that left them also left Tessiro
            // reserved to itself.
            if (!impostazioni_.server.empty()) RimettiInLinea(impostazioni_, percorsoDatabase);
            if (interfaccia_.Avviso) interfaccia_.Avviso(avanzi);
        }
    }

    // The exporter writes the interchange file into a folder of the run that
    // only this user can reach; until it runs, no file exists there. Without
    // a file the folder is removed again.
    const std::string cartellaScambio = CreaCartellaTemporaneaPrivata("importa_quarvo-");
    fileScambio_ = UnisciPercorso(cartellaScambio, NomeFileScambio());
    const std::string esportatore = UnisciPercorso(cartellaProgramma_, NomeEseguibile("Travaso"));
    const auto inizioEsportazione = std::chrono::steady_clock::now();
    Fase(FaseEsecuzione::Estrazione);
    bool avviato = false;
    try {
        avviato = ProgrammaEseguibile(esportatore) && interfaccia_.EseguiEsportatore &&
                  interfaccia_.EseguiEsportatore(esportatore, {fileScambio_});
    } catch (...) {
        RimuoviCartellaSeVuota(cartellaScambio);
        throw;
    }
    if (!avviato) {
        RimuoviCartellaSeVuota(cartellaScambio);
        Errore("Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo");
        return Esito::Interrotta;
    }
    if (!EsisteFile(fileScambio_)) {
        RimuoviCartellaSeVuota(cartellaScambio);
        Errore("Impossibile trovare il risultato della prima parte: non sono stati trovati "
               "i dati estratti da Velmo");
        return Esito::Interrotta;
    }

    // From here on every outcome is written down beside the copy.
    RapportoMigrazione rapporto;
    rapporto.inizio = inizio;
    rapporto.fasi.emplace_back("estrazione da Velmo", SecondiDa(inizioEsportazione));
    const std::string marca = MarcaLibera(cartellaArchivi);
    const std::string percorsoRapporto = UnisciPercorso(cartellaArchivi, NomeRapportoMigrazione(marca));
    auto scriviRapporto = [&] {
        rapporto.fine = std::time(nullptr);
        rapporto.copia = copia_;
        if (!copia_.empty()) rapporto.comeTornare = ComeTornareAllaCopia(copia_, cartellaArchivi);
        if (Verificata()) rapporto.verifica = verifica_.Testo();
        if (ScriviRapportoMigrazione(percorsoRapporto, rapporto)) rapporto_ = percorsoRapporto;
    };
    try {
        const Esito esito =
            locale ? MigraAccanto(percorsoDatabase, cartellaArchivi, marca, rapporto)
                   : MigraSulPosto(percorsoDatabase, cartellaArchivi,
                                   UnisciPercorso(cartellaArchivi, NomeCopiaSicurezza(marca)), rapporto);
        scriviRapporto();
        if (esito == Esito::Completata && interfaccia_.MessaggioSuccesso)
            interfaccia_.MessaggioSuccesso(rapporto.esito, resoconto_.Testo() +
                                                               (Verificata() ? "\n" + verifica_.Testo() : ""));
        return esito;
    } catch (const RunInterrotta &) {
        // A user's stop always comes before Tessiro is touched (in place, it
        // is wrapped with the copy's name).
        rapporto.esito = MESSAGGIO_INTERROTTA;
        scriviRapporto();
        throw;
    } catch (...) {
        rapporto.esito = TestoEccezioneCorrente();
        scriviRapporto();
        throw;
    }
}

bool EsecuzioneImportazione::Controlla(NVDB::DatabaseBase &catalogo, RapportoMigrazione &rapporto) {
    // The check pass: nothing in Tessiro is touched until the whole file has
    // been read and every value found storable.
    Fase(FaseEsecuzione::Controllo);
    const auto inizioControllo = std::chrono::steady_clock::now();
    {
        const CatalogoTessiro colonne = CatalogoTessiro::Leggi(catalogo);
        LettoreInterscambio controllato(fileScambio_);
        controllo_ = ControllaInterscambio(controllato, &colonne, interfaccia_);
    }
    rapporto.fasi.emplace_back("controllo del file", SecondiDa(inizioControllo));
    if (!controllo_.ErroreStruttura.empty()) throw ArrestoImportazione(controllo_.ErroreStruttura, USCITA_ARRESTO);
    if (controllo_.NonMemorizzabili.Totale > 0)
        throw ArrestoImportazione("Il file da importare contiene " +
                                      std::to_string(controllo_.NonMemorizzabili.Totale) +
                                      " valori che Tessiro non puo' memorizzare; nulla e' stato modificato.\n" +
                                      controllo_.NonMemorizzabili.Testo(),
                                  USCITA_ARRESTO);
    if (controllo_.Anomalie.Totale > 0) {
        const std::string elenco = "Il file da importare contiene " + std::to_string(controllo_.Anomalie.Totale) +
                                   " valori anomali, che verrebbero importati come indicato:\n" +
                                   controllo_.Anomalie.Testo();
        if (!interfaccia_.AccettaAnomalie || !interfaccia_.AccettaAnomalie(elenco)) {
            rapporto.esito = elenco + "Anomalie non accettate: nulla e' stato modificato.";
            return false;
        }
        rapporto.anomalie = controllo_.Anomalie.Testo();
    }
    return true;
}

void EsecuzioneImportazione::Importa(Importatore &importatore, LettoreInterscambio &file,
                                     RapportoMigrazione &rapporto) {
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    assert(database.InTransaction());
    if (interfaccia_.IniziaAttesa) interfaccia_.IniziaAttesa();
    Fase(FaseEsecuzione::Importazione);
    const ImportazioneEseguita eseguita = ImportaInOrdine(importatore, file);
    rapporto.fasi.emplace_back("importazione", eseguita.secondiImportazione);
    rapporto.fasi.emplace_back("statistiche degli indici", eseguita.secondiStatistiche);
    resoconto_ = CalcolaResoconto(database, eseguita.sezioni, [&](int fatte, int totale) {
        AvanzaFase(interfaccia_, eseguita.indici + fatte, eseguita.indici + totale);
    });
    resoconto_.secondiImportazione = eseguita.secondiImportazione;
    resoconto_.fasi = rapporto.fasi;
    for (const Rilievo &anomalia : controllo_.Anomalie.Elenco)
        resoconto_.anomalieAccettate.push_back(anomalia.Descrizione());
    resoconto_.totaleAnomalieAccettate = controllo_.Anomalie.Totale;
}

EsecuzioneImportazione::Esito EsecuzioneImportazione::MigraSulPosto(const std::string &percorsoDatabase,
                                                                    const std::string &cartellaArchivi,
                                                                    const std::string &percorsoCopia,
                                                                    RapportoMigrazione &rapporto) {
    {
        boost::shared_ptr<NVDB::DatabaseBase> catalogo = CreaDatabaseTessiro(impostazioni_, percorsoDatabase);
        catalogo->Connect();
        const bool avanti = Controlla(*catalogo, rapporto);
        catalogo->Disconnect();
        if (!avanti) return Esito::Interrotta;
    }

    LettoreInterscambio file(fileScambio_);
    Importatore importatore(interfaccia_);
    importatore.LeggiTotaleRecord(file);
    importatore.ImpostaTotaleAvanzamento(controllo_.Record);

    // The safety copy, when the folder has room for it, before anything is touched.
    const std::string mancaSpazio = ControllaSpazioPerCopia(percorsoDatabase, cartellaArchivi, spazioLibero_);
    if (!mancaSpazio.empty()) {
        rapporto.esito = mancaSpazio;
        Errore(mancaSpazio);
        return Esito::Interrotta;
    }
    importatore.BaseDati = CreaDatabaseTessiro(impostazioni_, percorsoDatabase);
    NVDB::DatabaseBase &database = *importatore.BaseDati;
    Fase(FaseEsecuzione::Copia);
    const auto inizioCopia = std::chrono::steady_clock::now();
    try {
        CreaCopiaSicurezza(database, percorsoCopia);
    } catch (const std::exception &errore) {
        rapporto.esito = errore.what();
        Errore(errore.what());
        return Esito::Interrotta;
    }
    copia_ = percorsoCopia;
    rapporto.fasi.emplace_back("copia di sicurezza", SecondiDa(inizioCopia));
    rapporto.sulPosto = true;

    // Tessiro is written only once its copy is made.
    assert(!copia_.empty());
    database.Connect();
    database.BeginTransaction();
    // Any stop from the clean-up on rolls the open group back and names the copy.
    try {
        Importa(importatore, file, rapporto);
    } catch (...) {
        const std::string testo = TestoEccezioneCorrente();
        importatore.BaseDati.reset();
        throw ArrestoConCopia(testo, ComeTornareAllaCopia(copia_, cartellaArchivi), copia_, cartellaArchivi);
    }
    database.Disconnect();
    rapporto.esito = std::string(MESSAGGIO_SUCCESSO) + "\n\nCopia di sicurezza dei dati di prima: " + copia_;
    rapporto.riepilogo = resoconto_.TestoConTitolo();
    return Esito::Completata;
}
