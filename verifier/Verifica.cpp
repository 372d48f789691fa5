// Running every comparison and writing the report.
#include "verifier/Verifica.h"

#include "comune/RigheVerifica.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

namespace verifica {

std::string EsitoVerifica::Totale() const {
    return PREFISSO_TOTALE_VERIFICA + std::to_string(confrontate) + " righe confrontate, " + std::to_string(mancanti) +
           " mancanti in Tessiro, " + std::to_string(inPiu) + " in più, " + std::to_string(valoriDiversi) +
           " valori diversi";
}

std::string EsitoVerifica::Verdetto() const {
    if (Differenze() == 0)
        return PREFISSO_ESITO_VERIFICA + "nessuna differenza, Tessiro corrisponde all'archivio di Velmo";
    return PREFISSO_ESITO_VERIFICA + std::to_string(Differenze()) +
           (Differenze() == 1 ? " differenza" : " differenze") + " in " + std::to_string(tabelleConDifferenze) +
           (tabelleConDifferenze == 1 ? " tabella" : " tabelle");
}

EsitoVerifica Verifica(archive::Database &archivio, NVDB::fb::Attachment &tessiro,
                       const std::vector<Confronto> &confronti, std::ostream &resoconto,
                       const AvanzamentoVerifica &avanzamento) {
    EsitoVerifica esito;
    const CatalogoTessiro catalogo = CatalogoTessiro::Leggi(tessiro);
    const int totale = static_cast<int>(confronti.size());
    for (int i = 0; i < totale; ++i) {
        if (avanzamento) avanzamento(i, totale, confronti[i].nome);
        const EsitoConfronto tabella = Confronta(archivio, tessiro, confronti[i], &catalogo);
        for (const auto &riga : tabella.righe) resoconto << riga << '\n';
        for (const auto &[colonna, quanti] : tabella.predefiniti)
            resoconto << tabella.nome << " " << colonna
                      << ": valore predefinito di Tessiro al posto del vuoto: " << quanti << '\n';
        const long taciute = tabella.Differenze() - static_cast<long>(tabella.righe.size());
        if (taciute > 0) resoconto << tabella.nome << ": altre " << taciute << " differenze non elencate\n";
        resoconto << tabella.Riepilogo() << '\n';
        esito.confrontate += tabella.confrontate;
        esito.mancanti += tabella.mancanti;
        esito.inPiu += tabella.inPiu;
        esito.valoriDiversi += tabella.valoriDiversi;
        if (tabella.Differenze() > 0) ++esito.tabelleConDifferenze;
    }
    if (avanzamento) avanzamento(totale, totale, "");
    bool intestazione = false;
    for (const auto &confronto : confronti) {
        if (confronto.nota.empty()) continue;
        if (!intestazione) resoconto << "\nNon confrontato valore per valore:\n";
        intestazione = true;
        resoconto << "- " << confronto.nota << '\n';
    }
    resoconto << '\n' << esito.Totale() << '\n' << esito.Verdetto() << '\n';
    return esito;
}

bool RepartiDaCollocazioni(NVDB::fb::Attachment &tessiro) {
    NVDB::fb::Transaction transazione(tessiro, NVDB::fb::AccessMode::Read);
    transazione.Start();
    bool reparto = false;
    {
        NVDB::fb::Statement istruzione(transazione);
        istruzione.Execute("SELECT FIRST 1 1 FROM MAGAZZINO WHERE REPARTO <> 0");
        reparto = istruzione.Fetch();
    }
    transazione.Commit();
    return reparto;
}

} // namespace verifica
