// The comparison table of the Tessiro database after a migration.
#include "verifier/ConfrontiTessiro.h"

#include "importer/sezioni/Importatore.h"
#include "importer/sezioni/RegistroSezioni.h"
#include "verifier/RegoleArchivio.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace verifica {

namespace {

using R = Regola;

// Archive-side test spliced in after a WHERE or an AND. A row whose idCliFor is null fails it too,
// since IN on a null is not true. LINK_FORNITORI and PRIMANOTA are built from this string at
// start-up, in order of definition, so it has to stay above them. MOVIMENTI writes the same test
// out with its d. prefix, because it reads two joined tables.
const std::string CLIENTI = "idCliFor IN (SELECT idCliFor FROM CliFor)";

// A payment condition arrives only when CondPag holds it.
std::string CondPagValida(const std::string &colonna) {
    // The CASE has no ELSE, so an id that CondPag lacks turns into null. A header with condition
    // 7, when CondPag stops at 6, is expected in Tessiro without a condition, while the rest of
    // the row is still compared.
    return "CASE WHEN " + colonna + " IN (SELECT idCondPag FROM CondPag) THEN " + colonna + " END";
}

// Headers of one kind that the export carries (their customer exists).
std::string Testate(const std::string &tabella) { return tabella + " WHERE " + CLIENTI; }

// The first list is taken by value and grows as a copy, so shared lists such as COMUNI_TESTATE
// stay as they are for the next caller. The columns of b follow those of a, and nothing removes
// duplicates: a column present in both lists would be listed twice.
std::vector<Colonna> Unisci(std::vector<Colonna> a, const std::vector<Colonna> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Header columns shared by customer orders, quotes, generic documents and supplier orders:
// Tessiro's column, the archive's expression, the rule that compares them. Invoices, accompanying
// invoices and delivery notes spell out their own lists because their sources differ. Their
// SCONTO, for instance, is read from ScontoAbituale or expected to be 0, not taken from Sconto.
const std::vector<Colonna> COMUNI_TESTATE = {
    {"ID_CLI_FOR", "idCliFor", R::Intero},
    {"NUMERO", "Numero", R::Intero},
    {"ANNO", "Anno", R::Intero},
    {"DATA", "Data", R::Data},
    {"SCONTO", "Sconto", R::Reale},
    {"IMPORTO_VOCI", "ImportoVoci", R::Reale},
    {"IMPORTO_TOTALE", "ImportoTotale", R::Reale},
    {"ID_COND_PAG", CondPagValida("idCondPag"), R::Intero},
    {"BANCA1", "BancaAppoggio", R::Testo},
    {"BANCA2", "BancaAppoggio2", R::Testo},
    {"IMPORTO_IVA", "ImportoIVA", R::Reale},
    {"STAMPATO", "Stampato", R::Flag},
    {"ULTIMA_MODIFICA", "UltimaModifica", R::Data},
};

// Added to COMUNI_TESTATE for customer orders, quotes and generic documents. Supplier orders
// repeat the notes and a few flags in their own list, since they are not compared on ID_FATTURA,
// ID_DDT, CONSEGNA_PREVISTA or VALIDITA_OFFERTA. The last two go by the text rule, not by the date
// rule.
const std::vector<Colonna> COMUNI_TESTATE_CLIENTI = {
    {"ID_FATTURA", "idFattura", R::Intero},
    {"CONSEGNA_PREVISTA", "ConsegnaPrevista", R::Testo},
    {"VALIDITA_OFFERTA", "ValiditaOfferta", R::Testo},
    {"NOTE1", "Note1", R::Testo},
    {"NOTE2", "Note2", R::Testo},
    {"NOTE3", "Note3", R::Testo},
    {"STAMPA_NOTE", "StampaNote", R::Flag},
    {"DESCRIZIONE_ESTESA", "DescrizioneEstesa", R::Flag},
    {"ID_DDT", "idBolla", R::Intero},
    {"PREZZI_UNITARI_IVA_COMPRESA", "PrezziUnitariIVACompresa", R::Flag},
};

// Compares the rows of one kind of document. A row is expected in Tessiro when its header passes
// Testate, so rows without a header, or under a header whose customer is missing, are left out of
// the archive's side. The two archive names must belong to the same kind: RigheOrdCli goes with
// TestataOrdCli. IdRigheEsportate filters in the same way, and the two must stay in step or the
// rows and their sequence would be checked against different sets.
Confronto Righe(const std::string &tessiro, const std::string &righe, const std::string &testate) {
    return Tabella(tessiro, "ID_RIGA_DOCUMENTO",
                   righe + " WHERE idDocumento IN (SELECT idDocumento FROM " + Testate(testate) + ")",
                   "idRigaDocumento",
                   {{"ID_DOCUMENTO", "idDocumento", R::Intero},
                    {"NUMERO_RIGA", "NumeroRiga", R::Intero},
                    {"CODICE", "codice", R::Testo},
                    {"DESCRIZIONE", "Descrizione", R::Testo},
                    {"QUANTITA", "Quantita", R::Reale},
                    {"UM", "UM", R::Testo},
                    {"ID_TAB_IVA", "idTabIva", R::Intero},
                    {"PREZZO", "Prezzo", R::Reale},
                    {"SCONTO1", SqlPrimoSconto(), R::Reale},
                    {"SCONTO2", SqlSecondoSconto(), R::Reale}});
}

// For lookup tables keyed by ID_RECORD on one side and idRecord on the other, with a description
// as their one compared column. Tables with another key name or more columns, such as TAB_VETTORI
// and TAB_CAUS_TRASPORTO, call Tabella directly.
Confronto TabellaDescrizione(const std::string &tessiro, const std::string &archivio) {
    return Tabella(tessiro, "ID_RECORD", archivio, "idRecord", {{"DESCRIZIONE", "Descrizione", R::Testo}});
}

// The document sections, header and rows, in the order of the file (the
// registry's): the rows that the export carries of each kind, for maxima.
struct SezioniDocumento {
    // The name of the registry section, which is put into the SQL as the archive's table name; the
    // two have to be the same word.
    std::string testate;
    // Empty until the section that follows the header has been read. IdRigheEsportate uses it
    // straight after FROM, so a header needs its rows section in the registry.
    std::string righe;
};

// Pairs headers and rows by position alone: a section keyed by ID_DOCUMENTO opens a new pair, and
// a section with another key becomes the rows of the pair opened last. Header A, rows A, header B,
// rows B gives two pairs. Were two such sections to follow one header, the second would replace
// the first, and one that came before any header would be skipped.
std::vector<SezioniDocumento> Documenti() {
    std::vector<SezioniDocumento> documenti;
    for (const SezioneRegistro &sezione : RegistroSezioni()) {
        // Sections of other groups are passed over before the key is looked at, so they can
        // neither open a pair nor overwrite the rows of one.
        if (sezione.Gruppo != GruppoSezioni::Documenti) continue;
        // The key becomes a std::string so that its characters are compared with the literal.
        if (std::string(sezione.Descrizione.Chiave) == "ID_DOCUMENTO")
            documenti.push_back({sezione.Descrizione.Nome, ""});
        else if (!documenti.empty())
            documenti.back().righe = sezione.Descrizione.Nome;
    }
    return documenti;
}

// Joins one SELECT per kind of document, because a single sequence, GEN_TESTATA_DOCUMENTI_ID, is
// checked against the headers of all kinds: with 40 as the highest order and 55 as the highest
// invoice, the value looked for is 55. UNION ALL keeps repeated ids, which makes no difference to
// a MAX. The alias id is the name the outer query reads. The registry must hold at least one
// document section, or the outer FROM would have nothing between its parentheses.
std::string IdDocumentiEsportati() {
    std::string sql;
    for (const SezioniDocumento &d : Documenti())
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT idDocumento AS id FROM " + Testate(d.testate);
    return sql;
}

// The same construction for the rows of the documents, with the header filter that Righe applies.
// The highest id is thus taken from rows that are expected in Tessiro; a higher id on a row left
// out must not raise the expected sequence.
std::string IdRigheEsportate() {
    std::string sql;
    for (const SezioniDocumento &d : Documenti())
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT idRigaDocumento AS id FROM " + d.righe +
               " WHERE idDocumento IN (SELECT idDocumento FROM " + Testate(d.testate) + ")";
    return sql;
}

// Table and filter in one piece, to be placed after FROM. The row comparison and the sequence
// value both use it, so a journal entry whose article is missing from Magazzino counts for
// neither.
const std::string MAGAZZINO_GIORNALE = "GiornaleMagazzino WHERE Codice IN (SELECT Codice FROM Magazzino)";
// Both ends of the link have to exist: the article in Magazzino and the supplier in CliFor.
// Despite its name, CLIENTI asks just for a CliFor row, of whatever type, so it suits suppliers as
// well.
const std::string LINK_FORNITORI =
    "LinkMagazzinoFornitori WHERE CodiceArticolo IN (SELECT Codice FROM Magazzino) AND " + CLIENTI;
// Entries whose customer or supplier is in CliFor. MOVIMENTI applies the same condition to the
// entry it joins, so a change to one has to be made in the other, or movements would be expected
// without their entry.
const std::string PRIMANOTA = "PrimanotaDocumenti WHERE " + CLIENTI;
// The inner join drops movements that have no entry. The aliases m and d are part of the contract:
// the column expressions for PRIMANOTA_MOVIMENTI and the query for its sequence refer to them.
const std::string MOVIMENTI = "PrimanotaMovimenti m INNER JOIN PrimanotaDocumenti d ON m.idPrimanota = d.idPrimanota "
                              "WHERE d.idCliFor IN (SELECT idCliFor FROM CliFor)";
// Four print lines, picked out by type, header or rows, and position, are not expected in Tessiro.
// The string serves the row comparison, the check of the ID numbering and the sequence value, so
// the three agree on the count. A null can drop a line as well: type 'B_' with 'R' and a null
// NumeroOrdine makes the condition null, and NOT of a null is not true.
const std::string STAMPE = "StampaPersonalizzata WHERE NOT ("
                           "(TipoDocumento = 'B_' AND TestataRighe = 'R' AND NumeroOrdine = 300) OR "
                           "(TipoDocumento = 'B_' AND TestataRighe = 'T' AND NumeroOrdine = 2100) OR "
                           "(TipoDocumento = 'FA' AND TestataRighe = 'R' AND NumeroOrdine = 150) OR "
                           "(TipoDocumento = 'FA' AND TestataRighe = 'T' AND NumeroOrdine = 5400))";

// Declared ahead because the table of sequence values just below needs the counter rows, while the
// definition stands further down beside Progressivi, which compares them.
std::string RigheProgressivi();

// The value the run leaves a sequence at, as an archive query. The
// counters' sequence starts again from 0 and numbers every counter row.
std::string ValoreSequenza(const std::string &nome) {
    // Built once, at the first call, which also reads the registry through the two queries on
    // document ids. MAX serves where the archive's own ids are kept and the sequence has to stand
    // at the highest. COUNT serves where the import numbers the rows from 1, so the sequence ends
    // at the number of rows: 12 articles with a barcode leave it at 12. Filtered tables take their
    // filter along, so that ids left out do not count.
    static const std::map<std::string, std::string> valori = {
        {"GEN_TAB_ASPETTO_BENI_ID", "SELECT MAX(idRecord) FROM TabellaAspettoBeni"},
        {"GEN_TAB_BANCHE_ID", "SELECT MAX(idBanca) FROM BancheAppoggio"},
        {"GEN_TAB_CAUS_TRASPORTO_ID", "SELECT MAX(idRecord) FROM TabellaCausaliTrasporto"},
        {"GEN_TAB_COND_PAG_ID", "SELECT MAX(idCondPag) FROM CondPag"},
        {"GEN_TAB_PRODUTTORI_ID", "SELECT MAX(idRecord) FROM TabellaProduttori"},
        {"GEN_TAB_VETTORI_ID", "SELECT MAX(idRecord) FROM TabellaVettori"},
        {"GEN_TAB_CAUS_PRIM_ID", "SELECT MAX(idCausPrim) FROM CausPrim"},
        {"GEN_TAB_CONTI_CORRENTI_ID", "SELECT MAX(idRecord) FROM TabellaContiCorrenti"},
        {"GEN_CLI_FOR_ID", "SELECT MAX(idCliFor) FROM CliFor"},
        {SEQUENZA_PULITA, "SELECT 0"},
        {"GEN_MAG_BARCODE_ID", "SELECT COUNT(*) FROM Magazzino WHERE LENGTH(Barcode) > 0"},
        {"GEN_GIORNALE_MAGAZZINO_ID", "SELECT MAX(idGiornaleMagazzino) FROM " + MAGAZZINO_GIORNALE},
        {"GEN_LINK_MAGAZZINO_FORNITORI_ID", "SELECT MAX(idMagazzinoFornitori) FROM " + LINK_FORNITORI},
        {"GEN_DISTINTE_MAGAZZINO_ID", "SELECT MAX(idDistinte) FROM DistinteMagazzino"},
        {"GEN_STAMPA_PERSONALIZZATA_ID", "SELECT COUNT(*) FROM " + STAMPE},
        {"GEN_TESTATA_DOCUMENTI_ID", "SELECT MAX(id) FROM (" + IdDocumentiEsportati() + ")"},
        {"GEN_RIGHE_DOCUMENTI_ID", "SELECT MAX(id) FROM (" + IdRigheEsportate() + ")"},
        {"GEN_PRIMANOTA_DOCUMENTI_ID", "SELECT MAX(idPrimanota) FROM " + PRIMANOTA},
        {"GEN_PRIMANOTA_MOVIMENTI_ID", "SELECT MAX(m.idMovimento) FROM " + MOVIMENTI},
        {"GEN_PROGRESSIVI_ID", "SELECT COUNT(*) FROM (" + RigheProgressivi() + ")"},
    };
    const auto valore = valori.find(nome);
    // A section added to the registry with a new sequence needs an entry in the map above. Without
    // one the construction of the whole comparison table stops here, rather than leaving that
    // sequence unchecked.
    if (valore == valori.end()) throw std::logic_error("The verifier has no value for the sequence " + nome);
    return valore->second;
}

// The sequences the run sets: those the registry names (restarted at a
// section's highest key or from 0, or shown by the summary) and the one the
// clean-up restarts.
std::vector<std::string> SequenzeDellaMigrazione() {
    // Put in by hand so that it is present whatever the registry names; the lambda below keeps it
    // from being added twice.
    std::vector<std::string> sequenze = {SEQUENZA_PULITA};
    // A null pointer means that the section has no such sequence, and it has to be tested before
    // the search, which compares the name with strings. The search keeps the first occurrence of a
    // name that several sections share: a second one would give Sequenze two rows with the same
    // key.
    auto aggiungi = [&](const char *nome) {
        if (nome != nullptr && std::find(sequenze.begin(), sequenze.end(), nome) == sequenze.end())
            sequenze.push_back(nome);
    };
    // A section can name up to three sequences, one for each role, and each goes through the same
    // filter.
    for (const SezioneRegistro &sezione : RegistroSezioni()) {
        aggiungi(sezione.Descrizione.Sequenza);
        aggiungi(sezione.Descrizione.SequenzaDaZero);
        aggiungi(sezione.SequenzaResoconto);
    }
    return sequenze;
}

// Builds a single comparison with one row per sequence: the key is the sequence's name, the value
// the number it stands at. Both queries grow in the same loop, so they cover the same names.
Confronto Sequenze() {
    std::string archivio, tessiro;
    for (const std::string &nome : SequenzeDellaMigrazione()) {
        const std::string query = ValoreSequenza(nome);
        // The inner parentheses turn the query into a single value, and IFNULL stands outside them
        // because MAX over no rows is null. An empty table therefore expects its sequence at 0.
        archivio += std::string(archivio.empty() ? "" : " UNION ALL ") + "SELECT '" + nome + "' AS chiave_, IFNULL((" +
                    query + "), 0) AS c0";
        // GEN_ID with a step of 0 reads the sequence without moving it, so the check can be
        // repeated. RDB$DATABASE holds one row, which gives one result per SELECT. The CAST makes
        // the key a VARCHAR: bare literals are fixed-length, and in a union of names of different
        // lengths the shorter ones could come back padded with blanks and miss the archive's keys.
        // A name must fit in 40 characters.
        tessiro += std::string(tessiro.empty() ? "" : " UNION ALL ") + "SELECT CAST('" + nome +
                   "' AS VARCHAR(40)), GEN_ID(" + nome + ", 0) FROM RDB$DATABASE";
    }
    // The column's archive expression is empty because both queries are already written out in
    // full; "valore" is just its label. The Tessiro query gives its columns no names, so the two
    // SELECTs must keep the same order: key first, then the value.
    return {"SEQUENZE", archivio, tessiro, {{"valore", "", R::Intero}}};
}

// Document counters: Velmo's, but those of delivery notes and invoices,
// which are the highest number per year and series of the imported headers.
std::string RigheProgressivi() {
    // Finds the last number used for each year and series. IFNULL puts headers with a null series
    // and those with an empty one into the same group: invoices of 2023 numbered up to 57 without
    // a series and up to 12 in series A give two rows, ('', 57) and ('A', 12). A year with no
    // exported header gives no row at all.
    auto ricalcolati = [](const std::string &testate, int tipo) {
        return "SELECT Anno, " + std::to_string(tipo) +
               " AS tipo, IFNULL(LetteraDopoNumero, '') AS serie, MAX(Numero) AS Progressivo FROM " + Testate(testate) +
               " GROUP BY Anno, IFNULL(LetteraDopoNumero, '')";
    };
    // Types 'B_' and 'F_' are kept out of the carried counters because the two recalculated parts
    // supply them, and with both there would be two rows for the same counter. The three parts
    // must list year, type, series and number in this order, since a union matches columns by
    // position and takes their names from the first part. A null series marks a carried counter;
    // recalculated ones have at least an empty string.
    return "SELECT Anno, " + SqlTipoDocumento("TipoDocumento") +
           " AS tipo, NULL AS serie, Progressivo FROM ProgrDocumenti WHERE TipoDocumento NOT IN ('B_', 'F_') "
           "UNION ALL " +
           ricalcolati("TestataBolle", 3) + " UNION ALL " + ricalcolati("TestataFatture", 4);
}

// Written by hand rather than through Tabella because the archive's side is a union, not a table.
// The key joins three values: an invoice counter of 2023 in series A becomes "2023|4|A", a
// delivery note counter without a series "2023|3|". A null series is replaced by "-" on both
// sides, since joining a null would make the whole key null.
Confronto Progressivi() {
    // The row's key is year, type and series, the series as Tessiro holds
    // it: a counter carried over without one has it null, or Tessiro's
    // default where the column declares one.
    Confronto progressivi{"PROGRESSIVI",
                          "SELECT Anno || '|' || tipo || '|' || IFNULL(serie, '-') AS chiave_, Progressivo AS c0, "
                          "Anno AS c1, tipo AS c2, serie AS c3 FROM (" +
                              RigheProgressivi() + ")",
                          "SELECT ANNO || '|' || TIPO_DOCUMENTO || '|' || COALESCE(SERIE_NUMERAZIONE, '-'), "
                          "PROGRESSIVO, ANNO, TIPO_DOCUMENTO, SERIE_NUMERAZIONE FROM PROGRESSIVI",
                          {{"PROGRESSIVO", "", R::Intero},
                           {"ANNO", "", R::Intero},
                           {"TIPO_DOCUMENTO", "", R::Intero},
                           {"SERIE_NUMERAZIONE", "", R::TestoSePresente}}};
    progressivi.tabella = "PROGRESSIVI";
    // Positions in the column list, counted from 0: year, type and series. Position 0 is the
    // counter's value, which is not part of the key. Reordering the list means changing these
    // numbers as well.
    progressivi.chiaveDaColonne = {1, 2, 3};
    return progressivi;
}

// Identifiers the import gives in order (1, 2, 3, ...), numbering them
// itself or from a sequence it restarts: as many distinct ones as rows, from
// 1 to the row count. Which row got which number is the run's choice, so it
// is not compared row by row.
Confronto Numerazione(const std::string &nome, const std::string &colonna, const std::string &tabella,
                      const std::string &fromArchivio) {
    // One row on each side, under the fixed key 1. Five archive rows expect 5, 1 and 5:
    // identifiers 1, 2, 2, 4, 5 fail on the distinct count, and 1, 2, 3, 4, 6 fail on the maximum.
    // With no rows the CASEs give null, as MIN and MAX do on an empty Tessiro table, while the
    // count is 0 on both sides. The archive's argument goes straight after FROM, so it may carry a
    // WHERE or be a query in parentheses.
    return {nome,
            "SELECT 1 AS chiave_, COUNT(*) AS c0, CASE WHEN COUNT(*) > 0 THEN 1 END AS c1, CASE WHEN COUNT(*) > 0 "
            "THEN COUNT(*) END AS c2 FROM " +
                fromArchivio,
            "SELECT 1, COUNT(DISTINCT " + colonna + "), MIN(" + colonna + "), MAX(" + colonna + ") FROM " + tabella,
            {{"valori distinti", "", R::Intero}, {"minimo", "", R::Intero}, {"massimo", "", R::Intero}},
            colonna + " di " + tabella +
                " è numerato dall'importazione: confrontati il numero di valori distinti, il minimo e il massimo, "
                "non il valore di ogni riga"};
}

// Identifiers Tessiro's trigger gives from a sequence the import does not
// restart: they go on from wherever the sequence stands (a second migration
// into the same Tessiro starts past the first one's), so the first value
// promises nothing. As many rows and distinct values as the archive's rows,
// and consecutive (the highest less the lowest is one less than the rows).
Confronto NumerazioneDiTessiro(const std::string &nome, const std::string &colonna, const std::string &tabella,
                               const std::string &fromArchivio) {
    // The archive's row count is expected three times. Identifiers 41, 42, 43 for three rows give
    // 3, 3 and 43 - 41 + 1 = 3. With 41, 42, 44 the span becomes 4, and with 41, 42, 42 there are
    // 2 distinct values, so neither a gap nor a repetition passes. On an empty table MAX and MIN
    // are null, and COALESCE turns the span into the 0 that the archive's count gives.
    return {nome,
            "SELECT 1 AS chiave_, COUNT(*) AS c0, COUNT(*) AS c1, COUNT(*) AS c2 FROM " + fromArchivio,
            "SELECT 1, COUNT(*), COUNT(DISTINCT " + colonna + "), COALESCE(MAX(" + colonna + ") - MIN(" + colonna +
                ") + 1, 0) FROM " + tabella,
            {{"righe", "", R::Intero},
             {"valori distinti", "", R::Intero},
             {"valori consecutivi (massimo - minimo + 1)", "", R::Intero}},
            colonna + " di " + tabella +
                " è numerato da Tessiro (trigger e sequenza): confrontati il numero di righe e di valori distinti "
                "e che siano consecutivi, non il primo valore né il valore di ogni riga"};
}

} // namespace

// The lookup tables, customers and suppliers, and agents. They can be compared on their own, and
// ConfrontiTessiro starts from this same list, so a table added here appears in both. None of them
// depends on the reparto setting.
std::vector<Confronto> ConfrontiPrimoGruppo() {
    std::vector<Confronto> c;
    c.push_back(TabellaDescrizione("TAB_ASPETTO_BENI", "TabellaAspettoBeni"));
    // The bank's two lines of description come from BancaAppoggio and BancaAppoggio2, the column
    // names under which the headers and CliFor hold their banks as text.
    c.push_back(Tabella("TAB_BANCHE", "ID_BANCA", "BancheAppoggio", "idBanca",
                        {{"DESCRIZIONE1", "BancaAppoggio", R::Testo},
                         {"DESCRIZIONE2", "BancaAppoggio2", R::Testo},
                         {"ABI", "ABI", R::Testo},
                         {"CAB", "CAB", R::Testo}}));
    c.push_back(Tabella("TAB_CAUS_TRASPORTO", "ID_RECORD", "TabellaCausaliTrasporto", "idRecord",
                        {{"DESCRIZIONE", "Descrizione", R::Testo}, {"FATTURARE_DDT", "FatturareDDT", R::Flag}}));
    // The columns of a payment condition are collected in a list first, because the four
    // instalments are produced by a loop.
    std::vector<Colonna> condPag = {{"DESCRIZIONE", "Descrizione", R::Testo}};
    for (const char *n : {"1", "2", "3", "4"}) {
        // A std::string is needed for the concatenations below, as two plain literals cannot be
        // added. For "2" the loop gives GIORNI_2 from Giorni2, FINE_MESE_2 from FineMese2 and
        // PERCENTUALE_2 from Percentuale2.
        const std::string k = n;
        // The days go by InteroOZero, not by the Intero rule used for most whole numbers in these
        // tables; N_COLLI of the accompanying invoices does the same.
        condPag.push_back({"GIORNI_" + k, "Giorni" + k, R::InteroOZero});
        condPag.push_back({"FINE_MESE_" + k, "FineMese" + k, R::Testo});
        condPag.push_back({"PERCENTUALE_" + k, "Percentuale" + k, R::Reale});
    }
    condPag.push_back({"RICEVUTA_BANCARIA", "RicevutaBancaria", R::Testo});
    c.push_back(Tabella("TAB_COND_PAG", "ID_COND_PAG", "CondPag", "idCondPag", condPag));
    // ValoreSequenza has no entry for this table, so its ids are checked here, as row keys, and
    // not through a sequence.
    c.push_back(Tabella("TAB_IVA", "ID_TAB_IVA", "TabellaIVA", "idTabIva",
                        {{"DESCRIZIONE", "Descrizione", R::Testo}, {"ALIQUOTA", "Aliquota", R::Reale}}));
    c.push_back(TabellaDescrizione("TAB_PRODUTTORI", "TabellaProduttori"));
    // The carrier's key is called ID_VETTORE in Tessiro but idRecord in the archive. ID_VETTORE in
    // CLI_FOR and ID_VETTORE1 in the delivery notes and accompanying invoices are compared with
    // the archive's idVettore1.
    c.push_back(Tabella("TAB_VETTORI", "ID_VETTORE", "TabellaVettori", "idRecord",
                        {{"DESCRIZIONE1", "Descrizione", R::Testo},
                         {"DESCRIZIONE2", "Descrizione2", R::Testo},
                         {"DESCRIZIONE3", "Descrizione3", R::Testo},
                         {"DESCRIZIONE4", "Descrizione4", R::Testo},
                         {"PARTITA_IVA", "PartitaIVA", R::Testo},
                         {"ISCRIZIONE_ALBO", "IscrizioneAlbo", R::Testo}}));
    // ACQ_VEND is 'A' when PagamentoIncasso is 'P' and 'V' for anything else, a null included,
    // because a comparison with null falls through to ELSE. PRIMANOTA_DOCUMENTI uses the same
    // expression on its own column, so the two should change together.
    c.push_back(Tabella("TAB_CAUS_PRIM", "ID_CAUS_PRIM", "CausPrim", "idCausPrim",
                        {{"DESCRIZIONE", "Descrizione", R::Testo},
                         {"ACQ_VEND", "CASE WHEN PagamentoIncasso = 'P' THEN 'A' ELSE 'V' END", R::Testo},
                         {"NOTA_ACCREDITO", SqlNotaDiCredito(), R::Flag}}));
    c.push_back(TabellaDescrizione("TAB_CONTI_CORRENTI", "TabellaContiCorrenti"));
    // No filter here: every CliFor row is expected, and this is the set that CLIENTI tests the
    // other tables against. [E-Mail] needs its brackets, since without them the hyphen would be
    // read as a subtraction. An unknown payment condition is expected as null, as in the document
    // headers.
    c.push_back(Tabella(
        "CLI_FOR", "ID_CLI_FOR", "CliFor", "idCliFor",
        {{"CLI_O_FOR", "ClienteOFornitore", R::Testo},
         {"NOME_ABITUALE", "NomeAbituale", R::Testo},
         {"RAGIONE_SOCIALE1", "RagioneSociale1", R::Testo},
         {"RAGIONE_SOCIALE2", "RagioneSociale2", R::Testo},
         {"INDIRIZZO1", "Indirizzo", R::Testo},
         {"INDIRIZZO2", "Indirizzo2", R::Testo},
         {"CAP", "CAP", R::Testo},
         {"CITTA", "Citta", R::Testo},
         {"PROVINCIA", "Provincia", R::Testo},
         {"PARTITA_IVA", "PartitaIVA", R::Testo},
         {"CODICE_FISCALE", "CodiceFiscale", R::Testo},
         {"TELEFONO1", "Telefono1", R::Testo},
         {"TELEFONO2", "Telefono2", R::Testo},
         {"FAX", "Fax", R::Testo},
         {"FASCIA_PREZZO", "FasciaDiPrezzo", R::Testo},
         {"NOTE", "Note", R::Memo},
         {"TIPO", "Tipo", R::Testo},
         {"ID_COND_PAG", CondPagValida("idCondPag"), R::Intero},
         {"BANCA1", "BancaAppoggio", R::Testo},
         {"ANNULLATO", "Annullato", R::Testo},
         {"EMAIL", "[E-Mail]", R::Testo},
         {"BANCA2", "BancaAppoggio2", R::Testo},
         {"ABI", "ABI", R::Testo},
         {"CAB", "CAB", R::Testo},
         {"ID_TAB_IVA", "idTabIva", R::Intero},
         {"SL_RAGIONE_SOCIALE1", "SLRagioneSociale1", R::Testo},
         {"SL_RAGIONE_SOCIALE2", "SLRagioneSociale2", R::Testo},
         {"SL_INDIRIZZO1", "SLIndirizzo", R::Testo},
         {"SL_INDIRIZZO2", "SLIndirizzo2", R::Testo},
         {"SL_CAP", "SLCAP", R::Testo},
         {"SL_CITTA", "SLCitta", R::Testo},
         {"SL_PROVINCIA", "SLProvincia", R::Testo},
         {"NOTE_IN_FATTURA", "NoteInFattura", R::Testo},
         {"SCONTO_ABITUALE", "ScontoAbituale", R::Reale},
         {"NOTE_IN_PREVENTIVO", "NoteInPreventivo", R::Testo},
         {"SPESE_BANCA", "SpeseBanca", R::Reale},
         {"SPESE_TRASPORTO", "SpeseTrasporto", R::Reale},
         {"ID_VETTORE", "idVettore1", R::Intero},
         // The agent arrives when it is an agent with its own CliFor row.
         {"ID_AGENTE",
          "CASE WHEN idAgente IN (SELECT a.idCliFor FROM Agenti a INNER JOIN CliFor k ON a.idCliFor = k.idCliFor) "
          "THEN idAgente END",
          R::Intero}}));
    // Two fixed columns, then an upper end and a commission for each of eight bands, 18 columns in
    // all.
    std::vector<Colonna> agenti = {{"TIPO_PROVVIGIONE", "TipoProvvigione", R::Testo},
                                   {"PROVV_FISSA", "ProvvFissa", R::Reale}};
    for (const char *n : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        const std::string k = n;
        // The number comes straight before FIN and PROVV, with no underscore: band 3 gives
        // FASCIA_3FIN from Fascia3Fin and FASCIA_3PROVV from Fascia3Provv.
        agenti.push_back({"FASCIA_" + k + "FIN", "Fascia" + k + "Fin", R::Reale});
        agenti.push_back({"FASCIA_" + k + "PROVV", "Fascia" + k + "Provv", R::Reale});
    }
    // The agent's key is its CliFor id, so an agent without that row is not expected. The
    // ID_AGENTE expression in CLI_FOR makes the same demand, which keeps customers from being
    // expected to point at an agent that was left out.
    c.push_back(Tabella("AGENTI", "ID_CLI_FOR", "Agenti WHERE " + CLIENTI, "idCliFor", agenti));
    return c;
}

// Builds the full table: the first group, then the warehouse, print layouts, documents, first-note
// entries, counters, sequences and sent e-mails. The reparto flag affects just COLLOCAZIONE and
// REPARTO in MAGAZZINO. Nothing is run against either database here; the result is a list of
// queries and rules.
std::vector<Confronto> ConfrontiTessiro(bool reparto) {
    std::vector<Confronto> c = ConfrontiPrimoGruppo();

    // Keyed by the article's code, a text, and without a filter. The archive's prices change name
    // on the way: PrezzoListino is compared with COSTO_LISTINO and PrezzoNetto with COSTO_NETTO.
    // Both expressions that depend on reparto must receive the same flag, or place and department
    // would be expected under different settings.
    c.push_back(Tabella("MAGAZZINO", "CODICE", "Magazzino", "Codice",
                        {{"FAMIGLIA", "Famiglia", R::Testo},
                         {"DESCRIZIONE", "Descrizione", R::Testo},
                         {"ID_TAB_IVA", "idTabIva", R::Intero},
                         {"UM", "UM", R::Testo},
                         {"GIACENZA", "Giacenza", R::Reale},
                         {"Q_IMPEGNATA", "QImpegnata", R::Reale},
                         {"RICAR1", "Ricar1", R::Reale},
                         {"RICAR2", "Ricar2", R::Reale},
                         {"RICAR3", "Ricar3", R::Reale},
                         {"RICAR4", "Ricar4", R::Reale},
                         {"SCORTA_MINIMA", "ScortaMinima", R::Reale},
                         {"Q_RIORDINO", "QRiordino", R::Reale},
                         {"Q_CONFEZIONE", "QConfezione", R::Reale},
                         {"COLLOCAZIONE", SqlCollocazione(reparto), R::Testo},
                         {"REPARTO", SqlReparto(reparto), R::Intero},
                         {"NOTE", "Note", R::Memo},
                         {"NOTE_2_DESCR", "Note2Descr", R::Testo},
                         {"ID_PRODUTTORE", "idProduttore", R::Intero},
                         {"COSTO_LISTINO", "PrezzoListino", R::Reale},
                         {"COSTO_NETTO", "PrezzoNetto", R::Reale},
                         {"PROVVIGIONE", "Provvigione", R::Reale}}));
    // One archive column becomes a table of its own, with a row for each article that has a
    // barcode. LENGTH of a null is null, so the filter leaves out null barcodes as well as empty
    // ones.
    c.push_back(Tabella("MAG_BARCODE", "CODICE", "Magazzino WHERE LENGTH(Barcode) > 0", "Codice",
                        {{"BARCODE", "Barcode", R::Testo}}));
    // The condition has to match the one of the comparison above and the one behind
    // GEN_MAG_BARCODE_ID. It is written out in the three places, so a change must reach them all.
    c.push_back(
        Numerazione("MAG_BARCODE.ID_BARCODE", "ID_BARCODE", "MAG_BARCODE", "Magazzino WHERE LENGTH(Barcode) > 0"));
    // The archive's ids are kept here, so the rows are matched one by one and no numbering check
    // is needed. The same holds for the supplier links and the bills of materials that follow.
    c.push_back(Tabella("GIORNALE_MAGAZZINO", "ID_GIORNALE_MAGAZZINO", MAGAZZINO_GIORNALE, "idGiornaleMagazzino",
                        {{"CODICE", "Codice", R::Testo},
                         {"QUANTITA", "Quantita", R::Reale},
                         {"DATA_MOVIMENTO", "DataMovimento", R::Data},
                         {"DATA_REGISTRAZIONE", "DataRegistrazione", R::Data},
                         {"ID_CAUSALE", "idCausale", R::Intero},
                         {"N_DOCUMENTO", "NDocumento", R::Testo},
                         {"DATA_DOCUMENTO", "DataDocumento", R::Data},
                         {"ID_CLI_FOR", "idCliFor", R::Intero},
                         {"COSTO_NETTO", "PrezzoNetto", R::Reale}}));
    // The article is called CodiceArticolo in this archive table, not Codice as in the journal,
    // and LINK_FORNITORI filters on that name.
    c.push_back(Tabella("LINK_MAGAZZINO_FORNITORI", "ID_MAGAZZINO_FORNITORI", LINK_FORNITORI, "idMagazzinoFornitori",
                        {{"ID_CLI_FOR", "idCliFor", R::Intero},
                         {"CODICE", "CodiceArticolo", R::Testo},
                         {"SC1", "Sc1", R::Reale},
                         {"SC2", "Sc2", R::Reale},
                         {"SC3", "Sc3", R::Reale},
                         {"COD_P_FORN", "CodPForn", R::Testo},
                         {"PREFERENZIALE", "Preferenziale", R::Flag},
                         {"ULTIMO_CARICO", "UltimoCarico", R::Data},
                         {"COSTO_NETTO", "PrezzoNetto", R::Reale}}));
    // No filter on Magazzino, unlike the journal and the supplier links: a component whose parent
    // or child code has no article is still expected.
    c.push_back(Tabella("DISTINTE_MAGAZZINO", "ID_DISTINTE", "DistinteMagazzino", "idDistinte",
                        {{"SEQUENZA", "Sequenza", R::Testo},
                         {"COD_PADRE", "CodPadre", R::Testo},
                         {"COD_FIGLIO", "CodFiglio", R::Testo},
                         {"QUANTITA", "Quantita", R::Reale}}));
    // The key is type, header-or-rows and position, each as Tessiro declares it.
    Confronto stampa =
        Tabella("STAMPA_PERSONALIZZATA", "TIPO_DOCUMENTO || '|' || TESTATA_RIGHE || '|' || NUMERO_ORDINE", STAMPE,
                SqlTipoDocumento("TipoDocumento") + " || '|' || TestataRighe || '|' || NumeroOrdine",
                {{"TIPO_DOCUMENTO", SqlTipoDocumento("TipoDocumento"), R::Intero},
                 {"TESTATA_RIGHE", "TestataRighe", R::Testo},
                 {"NUMERO_ORDINE", "NumeroOrdine", R::Intero},
                 {"DESCRIZIONE", "Descrizione", R::Testo},
                 {"X", "X", R::RealeSePresente},
                 {"Y", "Y", R::RealeSePresente},
                 {"X2", "X2", R::RealeSePresente},
                 {"Y2", "Y2", R::RealeSePresente},
                 {"IN_USO", "InUso", R::Flag},
                 {"IN_USO2", "InUso2", R::Flag},
                 {"INIZIO_FINE", "InizioFine", R::Testo},
                 {"INIZIO_FINE2", "InizioFine2", R::Testo},
                 {"LUNG", "Lung", R::Intero},
                 {"LUNG2", "Lung2", R::Intero},
                 {"NUMERICO", "Numerico", R::Flag}});
    // The key passed to Tabella is an expression joining three columns, not the name of one, so
    // the single key column is emptied and the positions below take its place.
    stampa.colonnaChiave.clear();
    // Type, header-or-rows and position have to remain the first three entries of the list above,
    // since these numbers refer to them by place.
    stampa.chiaveDaColonne = {0, 1, 2};
    // The vector receives a copy, so both adjustments to the key have to come before this line.
    c.push_back(stampa);
    // One line per document type, so the converted type is the whole key here and needs no column
    // of its own in the list.
    c.push_back(Tabella("STAMPA_PERSONALIZZATA2", "TIPO_DOCUMENTO", "StampaPersonalizzata2",
                        SqlTipoDocumento("TipoDocumento"),
                        {{"INIZIO_RIGHE", "InizioRighe", R::RealeSePresente},
                         {"INIZIO_RIGHE2", "InizioRighe2", R::RealeSePresente},
                         {"FINE_RIGHE", "FineRighe", R::RealeSePresente},
                         {"FINE_RIGHE2", "FineRighe2", R::RealeSePresente}}));

    // The import numbers these lines itself, so they are expected to run from 1 to the count of
    // STAMPE, the four excluded lines not included.
    c.push_back(Numerazione("STAMPA_PERSONALIZZATA.ID", "ID", "STAMPA_PERSONALIZZATA", STAMPE));
    // Here Tessiro's trigger assigns the ids, so the first value is left open. Using Numerazione
    // instead would report a difference whenever the sequence did not start from 1.
    c.push_back(
        NumerazioneDiTessiro("STAMPA_PERSONALIZZATA2.ID", "ID", "STAMPA_PERSONALIZZATA2", "StampaPersonalizzata2"));

    // A constant in place of an archive column: the inner quotes make it an SQL literal, so N is
    // expected on every row whatever the archive holds. Accompanying invoices, invoices and
    // delivery notes share it.
    const Colonna nonScaricare = {"SCARICARE_MAGAZZINO", "'N'", R::Flag};
    // SCONTO is read from ScontoAbituale, as in the invoices. USA_RIT_ACCONTO is expected as a
    // constant N here, although the percentage and the amount of the withholding are compared with
    // the archive; in the invoices the flag has an archive column of its own.
    c.push_back(Tabella("TESTATA_FATT_ACC", "ID_DOCUMENTO", Testate("TestataFattAcc"), "idDocumento",
                        {{"ID_CLI_FOR", "idCliFor", R::Intero},
                         {"ID_DESTINAZIONE", "idDestinazione", R::Intero},
                         {"NUMERO", "Numero", R::Intero},
                         {"ANNO", "Anno", R::Intero},
                         {"DATA", "Data", R::Data},
                         {"IMPORTO_VOCI", "ImportoVoci", R::Reale},
                         {"IMPORTO_TOTALE", "ImportoTotale", R::Reale},
                         {"ID_COND_PAG", CondPagValida("idCondPag"), R::Intero},
                         {"BANCA1", "BancaAppoggio", R::Testo},
                         {"BANCA2", "BancaAppoggio2", R::Testo},
                         {"SPESE_TRASPORTO", "SpeseTrasporto", R::Reale},
                         {"SPESE_BANCA", "SpeseBanca", R::Reale},
                         {"SPESE_BOLLI", "SpeseBolli", R::Reale},
                         {"IMPORTO_IVA", "ImportoIVA", R::Reale},
                         {"PERC_RIT_ACCONTO", "PercRitAcconto", R::Reale},
                         {"IMPORTO_RIT_ACCONTO", "ImportoRitAcc", R::Reale},
                         {"STAMPATO", "Stampato", R::Flag},
                         {"ULTIMA_MODIFICA", "UltimaModifica", R::Data},
                         {"CAUSALE", "Causale", R::Testo},
                         {"ASPETTO_BENI", "AspBeni", R::Testo},
                         {"PESO", "Peso", R::Reale},
                         {"N_COLLI", "NColli", R::InteroOZero},
                         {"DATA_PARTENZA", "DataPart", R::Data},
                         {"ORA_PARTENZA", "OraPart", R::Testo},
                         {"A_CURA", "ACura", R::Testo},
                         {"ID_VETTORE1", "idVettore1", R::Intero},
                         {"PORTO", "Porto", R::Testo},
                         {"NOTE1", "Note1", R::Testo},
                         {"NOTE2", "Note2", R::Testo},
                         {"DESCRIZIONE_ESTESA", "DescrizioneEstesa", R::Flag},
                         {"SCONTO", "ScontoAbituale", R::Reale},
                         {"PREZZI_UNITARI_IVA_COMPRESA", "PrezziUnitariIVACompresa", R::Flag},
                         {"ABI", "ABI", R::Testo},
                         {"CAB", "CAB", R::Testo},
                         nonScaricare,
                         {"USA_RIT_ACCONTO", "'N'", R::Flag},
                         // The section carries no unit of weight: Tessiro's default.
                         {"UM_PESO", "'Kg'", R::Testo}}));
    c.push_back(Righe("RIGHE_FATT_ACC", "RigheFattAcc", "TestataFattAcc"));
    // Invoices and credit notes share this table, told apart by the archive's TipoDocumento.
    // SERIE_NUMERAZIONE comes from LetteraDopoNumero, the column by which RigheProgressivi groups
    // when it works out the invoice counters.
    c.push_back(Tabella("TESTATA_FATTURE", "ID_DOCUMENTO", Testate("TestataFatture"), "idDocumento",
                        {{"FATTURA_NOTA_CREDITO", "TipoDocumento", R::Testo},
                         {"ID_CLI_FOR", "idCliFor", R::Intero},
                         {"NUMERO", "Numero", R::Intero},
                         {"ANNO", "Anno", R::Intero},
                         {"DATA", "Data", R::Data},
                         {"IMPORTO_VOCI", "ImportoVoci", R::Reale},
                         {"IMPORTO_TOTALE", "ImportoTotale", R::Reale},
                         {"ID_COND_PAG", CondPagValida("idCondPag"), R::Intero},
                         {"BANCA1", "BancaAppoggio", R::Testo},
                         {"BANCA2", "BancaAppoggio2", R::Testo},
                         {"SPESE_TRASPORTO", "SpeseTrasporto", R::Reale},
                         {"SPESE_BANCA", "SpeseBanca", R::Reale},
                         {"SPESE_BOLLI", "SpeseBolli", R::Reale},
                         {"IMPORTO_IVA", "ImportoIVA", R::Reale},
                         {"PERC_RIT_ACCONTO", "PercRitAcconto", R::Reale},
                         {"IMPORTO_RIT_ACCONTO", "ImportoRitAcc", R::Reale},
                         {"STAMPATO", "Stampato", R::Flag},
                         {"ULTIMA_MODIFICA", "UltimaModifica", R::Data},
                         {"DESCRIZIONE_ESTESA", "DescrizioneEstesa", R::Flag},
                         {"ABI", "ABI", R::Testo},
                         {"CAB", "CAB", R::Testo},
                         {"SERIE_NUMERAZIONE", "LetteraDopoNumero", R::Testo},
                         {"SCONTO", "ScontoAbituale", R::Reale},
                         {"PREZZI_UNITARI_IVA_COMPRESA", "PrezziUnitariIVACompresa", R::Flag},
                         {"ID_AGENTE", "idAgente", R::Intero},
                         {"USA_RIT_ACCONTO", "UsaRitenutaAcconto", R::Flag},
                         nonScaricare}));
    c.push_back(Righe("RIGHE_FATTURE", "RigheFatture", "TestataFatture"));
    // The discount and the amounts are expected to be 0 on every delivery note, as literals and
    // not as archive columns. The number of packages goes by the Intero rule here, while the
    // accompanying invoices use InteroOZero.
    c.push_back(Tabella("TESTATA_DDT", "ID_DOCUMENTO", Testate("TestataBolle"), "idDocumento",
                        {{"ID_CLI_FOR", "idCliFor", R::Intero},
                         {"ID_DESTINAZIONE", "idDestinazione", R::Intero},
                         {"NUMERO", "Numero", R::Intero},
                         {"ANNO", "Anno", R::Intero},
                         {"DATA", "Data", R::Data},
                         {"SCONTO", "0", R::Reale},
                         {"IMPORTO_VOCI", "0", R::Reale},
                         {"IMPORTO_TOTALE", "0", R::Reale},
                         {"IMPORTO_IVA", "0", R::Reale},
                         {"STAMPATO", "Stampato", R::Flag},
                         {"CAUSALE", "Causale", R::Testo},
                         {"ASPETTO_BENI", "AspBeni", R::Testo},
                         {"PESO", "Peso", R::Reale},
                         {"N_COLLI", "NColli", R::Intero},
                         {"DATA_PARTENZA", "DataPart", R::Data},
                         {"ORA_PARTENZA", "OraPart", R::Testo},
                         {"A_CURA", "ACura", R::Testo},
                         {"ID_FATTURA", "idFattura", R::Intero},
                         {"ULTIMA_MODIFICA", "UltimaModifica", R::Data},
                         {"PORTO", "Porto", R::Testo},
                         {"NOTE1", "Note1", R::Testo},
                         {"NOTE2", "Note2", R::Testo},
                         {"DESCRIZIONE_ESTESA", "DescrizioneEstesa", R::Flag},
                         {"DESTINAZIONE_IN_DDT", "DestinazioneInBolla", R::Flag},
                         {"DDT_RAGIONE_SOCIALE1", "DDT_RagioneSociale1", R::Testo},
                         {"DDT_RAGIONE_SOCIALE2", "DDT_RagioneSociale2", R::Testo},
                         {"DDT_INDIRIZZO1", "DDT_Indirizzo", R::Testo},
                         {"DDT_INDIRIZZO2", "DDT_Indirizzo2", R::Testo},
                         {"DDT_CAP", "DDT_CAP", R::Testo},
                         {"DDT_CITTA", "DDT_Citta", R::Testo},
                         {"DDT_PROVINCIA", "DDT_Provincia", R::Testo},
                         {"SERIE_NUMERAZIONE", "LetteraDopoNumero", R::Testo},
                         {"FATTURARE_DDT", "FatturareDDT", R::Flag},
                         {"UM_PESO", "UMPeso", R::Testo},
                         {"PREZZI_UNITARI_IVA_COMPRESA", "PrezziUnitariIVACompresa", R::Flag},
                         {"ID_FATT_ACC", "idFattAcc", R::Intero},
                         {"STAMPA_PREZZI", "StampaPrezzi", R::Flag},
                         {"ID_VETTORE1", "idVettore1", R::Intero},
                         nonScaricare}));
    // The archive says Bolle where Tessiro says DDT; the two archive names still have to form a
    // pair.
    c.push_back(Righe("RIGHE_DDT", "RigheBolle", "TestataBolle"));
    // The 13 common columns followed by the 10 for customer documents. Unisci copies its first
    // argument, so the three tables below each start from these same 23.
    const auto clienti = Unisci(COMUNI_TESTATE, COMUNI_TESTATE_CLIENTI);
    c.push_back(Tabella("TESTATA_ORD_CLI", "ID_DOCUMENTO", Testate("TestataOrdCli"), "idDocumento",
                        Unisci(clienti, {{"EVASO", "Evaso", R::Flag},
                                         {"DATA_EVASIONE", "DataEvasione", R::Data},
                                         {"IGNORA_DDT_FATTURE", "IgnoraBolleFatture", R::Flag},
                                         {"IMPEGNATO", "Impegnato", R::Flag}})));
    c.push_back(Righe("RIGHE_ORD_CLI", "RigheOrdCli", "TestataOrdCli"));
    // A quote has one column beyond the 23, the order it refers to, compared as a plain id:
    // whether that order was itself exported is not asked.
    c.push_back(Tabella("TESTATA_PREVENTIVI", "ID_DOCUMENTO", Testate("TestataPreventivi"), "idDocumento",
                        Unisci(clienti, {{"ID_ORD_CLI", "idOrdCli", R::Intero}})));
    c.push_back(Righe("RIGHE_PREVENTIVI", "RighePreventivi", "TestataPreventivi"));
    c.push_back(Tabella("TESTATA_DOC_GEN1", "ID_DOCUMENTO", Testate("TestataDocGen1"), "idDocumento",
                        Unisci(clienti, {{"SCARICATO", "Scaricato", R::Flag}})));
    c.push_back(Righe("RIGHE_DOC_GEN1", "RigheDocGen1", "TestataDocGen1"));
    // Starts from COMUNI_TESTATE and not from clienti, so the notes and flags it shares with
    // customer documents are listed again. A column added to COMUNI_TESTATE_CLIENTI does not reach
    // supplier orders.
    c.push_back(
        Tabella("TESTATA_ORD_FORN", "ID_DOCUMENTO", Testate("TestataOrdForn"), "idDocumento",
                Unisci(COMUNI_TESTATE, {{"NOTE1", "Note1", R::Testo},
                                        {"NOTE2", "Note2", R::Testo},
                                        {"NOTE3", "Note3", R::Testo},
                                        {"STAMPA_NOTE", "StampaNote", R::Flag},
                                        {"DESCRIZIONE_ESTESA", "DescrizioneEstesa", R::Flag},
                                        {"CARICATO", "Caricato", R::Flag},
                                        {"PREZZI_UNITARI_IVA_COMPRESA", "PrezziUnitariIVACompresa", R::Flag}})));
    c.push_back(Righe("RIGHE_ORD_FORN", "RigheOrdForn", "TestataOrdForn"));

    // An entry's invoice or accompanying invoice arrives only when that
    // document is in the archive (otherwise the entry becomes "P_").
    c.push_back(Tabella(
        "PRIMANOTA_DOCUMENTI", "ID_PRIMANOTA", PRIMANOTA, "idPrimanota",
        {{"ID_FATTURA", SqlDocumentoDiOrigine("F_", "TestataFatture"), R::Intero},
         {"ID_FATT_ACC", SqlDocumentoDiOrigine("FA", "TestataFattAcc"), R::Intero},
         {"ID_CAUS_PRIM", "idCausPrim", R::Intero},
         {"ACQ_VEND", "CASE WHEN PagamentoIncasso = 'P' THEN 'A' ELSE 'V' END", R::Testo},
         {"DATA_REGISTRAZIONE", "DataRegistrazione", R::Data},
         {"DATA_DOCUMENTO", "DataDocumento", R::Data},
         {"N_DOCUMENTO", "CASE WHEN NDocumento IS NULL OR NDocumento = '' THEN '.' ELSE NDocumento END", R::Testo},
         {"IMPORTO_TOTALE", "ImportoTotale", R::Reale},
         {"IMPORTO_IVA", "ImportoIVA", R::Reale},
         {"ID_CLI_FOR", "idCliFor", R::Intero},
         {"NOTE", "Note", R::Memo},
         {"TIPO", "Tipo", R::Testo},
         {"ID_COND_PAG", CondPagValida("idCondPag"), R::Intero},
         {"SALDATO", "Saldato", R::Flag},
         {"DOCUMENTO_GIROCONTO", "'D'", R::Testo},
         {"NOTA_ACCREDITO", "'N'", R::Flag}}));
    // A movement's amount goes out on the purchase side of its entry, in otherwise.
    const std::string importo = "IFNULL(m.Importo, 0) / 10000.0";
    // The archive amount is divided by 10000.0: 1234500 becomes 123.45, whereas an integer divisor
    // could cut it to 123. With PagamentoIncasso 'P' that gives 123.45 in IMPORTO_USCITE and 0 in
    // IMPORTO_ENTRATE, and any other value, null included, swaps the two. A null amount counts as
    // 0 on either side. The column names need their m. and d. prefixes because MOVIMENTI joins two
    // tables.
    c.push_back(
        Tabella("PRIMANOTA_MOVIMENTI", "ID_MOVIMENTO", MOVIMENTI, "m.idMovimento",
                {{"ID_PRIMANOTA", "m.idPrimanota", R::Intero},
                 {"DATA_SCADENZA", "m.DataScadenza", R::Data},
                 {"IMPORTO_USCITE", "CASE WHEN d.PagamentoIncasso = 'P' THEN " + importo + " ELSE 0 END", R::Reale},
                 {"IMPORTO_ENTRATE", "CASE WHEN d.PagamentoIncasso = 'P' THEN 0 ELSE " + importo + " END", R::Reale},
                 {"DATA_MOVIMENTO", "m.DataMovimento", R::Data},
                 {"ID_CONTO", "m.idContoCorrente", R::Intero},
                 {"NOTE", "m.NumAssegno", R::Testo},
                 {"STAMPATO_RIBA", "m.StampatoRIBA", R::Flag}}));
    // The row number runs through the whole table and does not start again at each entry: as many
    // distinct values as movements are expected, with the highest equal to their count.
    c.push_back(Numerazione("PRIMANOTA_MOVIMENTI.NUMERO_RIGA", "NUMERO_RIGA", "PRIMANOTA_MOVIMENTI", MOVIMENTI));
    c.push_back(Progressivi());
    // RigheProgressivi is a complete query, so it needs parentheses to stand after FROM. Its row
    // count is also what ValoreSequenza expects of GEN_PROGRESSIVI_ID.
    c.push_back(
        Numerazione("PROGRESSIVI.ID_PROGRESSIVO", "ID_PROGRESSIVO", "PROGRESSIVI", "(" + RigheProgressivi() + ")"));
    // The exception for a sequence without a value passes through here uncaught, so in that case
    // the caller receives no table at all, not a shorter one.
    c.push_back(Sequenze());
    // The sent e-mails are emptied, not imported.
    c.push_back({"EMAIL_INVIATE",
                 "SELECT 1 AS chiave_, 0 AS c0",
                 "SELECT 1, COUNT(*) FROM EMAIL_INVIATE",
                 {{"righe", "", R::Intero}}});
    return c;
}

} // namespace verifica
