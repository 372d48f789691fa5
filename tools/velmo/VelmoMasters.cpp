// Fixed contents of Velmo's reference tables and print layouts.
#include "tools/velmo/VelmoMasters.h"

#include "tools/velmo/VelmoPlan.h"

#include <optional>

namespace velmo {

namespace {

// The position decides the id: WriteMasters stores entry i with idRecord i + 1. Inserting in the
// middle renumbers what follows; appending does not. The other lists here work the same way.
const char *const kAspetto[] = {"Scatola", "Cartone", "A vista", "Bancale (pallet)", "Sfuso", "Busta imbottita"};

// The array size comes from the header, so an extra entry does not compile, while a missing one
// would leave null pointers that Text cannot take.
const Bank kBanks[kBancheCount] = {{"Intesa Sanpaolo S.p.A.", "Filiale di Torino – Via Roma", "03069", "01000"},
                                   {"UniCredit S.p.A.", "Agenzia Milano Cordusio", "02008", "01600"},
                                   {"Banca d'Alba Credito Cooperativo", "Sede di Alba", "08530", "22500"},
                                   {"Crédit Agricole Italia", "Filiale di Cuneo", "06230", "10200"},
                                   {"Banca Popolare di Sondrio", "", "05696", "11000"},
                                   {"BPER Banca", "Succursale di Forlì", "05387", "13200"}};

// `fatturare` goes to FatturareDDT as "S", "N" or an empty text; it is written with Text, so it
// must not be null.
struct Causale {
    const char *text, *fatturare;
};
const Causale kCausali[] = {{"Vendita", "S"}, {"Conto visione", "N"},    {"Reso a fornitore", "N"},
                            {"Omaggio", "N"}, {"Conto lavorazione", ""}, {"Riparazione in garanzia", "N"}};

// One of the four payment parts of a CondPag row. Each field can be null on its own, and a days
// value of 0 is a real value, distinct from null.
struct Installment {
    std::optional<int> days;
    const char *endOfMonth; // nullptr: null
    std::optional<double> percent;
};
struct CondPagRow {
    const char *text;
    Installment parts[4];
    const char *riba;
};
// Two ways of leaving a part unused: kNone stores null in all three columns, kEmpty stores an
// empty text in the FineMese column and null in the other two. Readers of the archive thus meet
// both forms.
const Installment kNone = {std::nullopt, nullptr, std::nullopt};
const Installment kEmpty = {std::nullopt, "", std::nullopt};
const CondPagRow kCondPag[kCondPagCount] = {
    {"Rimessa diretta", {{0, "N", 100.0}, kNone, kNone, kNone}, "N"},
    {"Bonifico bancario 30 gg d.f.", {{30, "N", 100.0}, kEmpty, kEmpty, kEmpty}, "N"},
    {"Ri.Ba. 30 gg f.m.", {{30, "S", 100.0}, kNone, kNone, kNone}, "S"},
    {"Ri.Ba. 30/60 gg f.m.", {{30, "S", 50.0}, {60, "S", 50.0}, kNone, kNone}, "S"},
    {"Ri.Ba. 30/60/90 gg f.m.", {{30, "S", 33.33}, {60, "S", 33.33}, {90, "S", 33.34}, kNone}, "S"},
    {"Ri.Ba. 60/90/120/150 gg f.m.", {{60, "S", 25.0}, {90, "S", 25.0}, {120, "S", 25.0}, {150, "S", 25.0}}, "S"},
    {"Contrassegno", {{0, "N", 100.0}, kNone, kNone, kNone}, ""},
    {"Bonifico anticipato – sconto 2%", {{0, "N", 100.0}, kNone, kNone, kNone}, "N"},
    {"Rimessa diretta 60 gg d.f.", {{60, "N", 100.0}, kNone, kNone, kNone}, nullptr},
    {"R.D. 50% all'ordine, saldo a 30 gg", {{0, "N", 50.0}, {30, "N", 50.0}, kNone, kNone}, "N"}};

// A missing rate is stored as null and is not the same as 0.0, which the exempt and out-of-scope
// codes carry.
struct Iva {
    const char *text;
    std::optional<double> rate;
};
// The order is fixed by the ids other code relies on: the first three entries must stay 22%, 10%
// and 4%.
const Iva kIva[kIvaCount] = {{"IVA 22%", 22.0},
                             {"IVA 10%", 10.0},
                             {"IVA 4%", 4.0},
                             {"IVA 5%", 5.0},
                             {"Esente art. 10 D.P.R. 633/72", 0.0},
                             {"Non imponibile art. 8 c.1 lett. c", 0.0},
                             {"Fuori campo IVA art. 2", 0.0},
                             {"Split payment 22% (art. 17-ter)", 22.0},
                             {"Reverse charge art. 17 c.6", std::nullopt}};

const char *const kProduttori[] = {
    "Bosch",   "Würth",    "Fischer Italia", "Fratelli Rossi S.n.c.", "L'Artigiana Legno",
    "Lavazza", "Caffarel", "Ferrero & C."};

// Every field but `name` may be null, since WriteMasters passes them through TextOrNull. The
// underscore in `register_` avoids the C++ keyword.
struct Vettore {
    const char *name, *line2, *line3, *line4, *vat, *register_;
};
// The first two entries differ on purpose in storage: one has empty texts after the name, the
// other nulls.
const Vettore kVettori[kVettoriCount] = {
    {"Mittente", "", "", "", "", ""},
    {"Destinatario", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"BRT S.p.A.", "Via E. Mattei, 42", "40138 Bologna (BO)", "", "04507990150", "BO/1234567/A"},
    {"Autotrasporti Gallo & Figli S.n.c.", "Strada Statale 231, km 12", "12042 Bra (CN)", "Tel. 0172 412345",
     "02345678901", "CN/0045678/B"},
    {"TNT Global Express S.r.l.", "Via Fratelli Bandiera, 3", "20090 Pieve Emanuele (MI)", "", "12345678903", ""},
    {"Corriere Espresso d'Italia", "Zona Industriale Lotto 7", "70123 Bari (BA)", "Referente: sig. D'Amico",
     "09876543210", "BA/7654321/C"}};

// `side` is stored in PagamentoIncasso: "I", "P" or, for the last cause, an empty text.
struct CausaleContabile {
    const char *text, *side;
};
// The first five entries must keep their places, because kCausaleVendita to kCausalePagamento are
// their ids 1 to 5.
const CausaleContabile kCausPrim[] = {{"Fattura di vendita", "I"},        {"Incasso fattura", "I"},
                                      {"Nota di credito", "P"},           {"Fattura di acquisto", "P"},
                                      {"Pagamento fornitore", "P"},       {"Nota di credito da fornitore", "I"},
                                      {"Corrispettivi giornalieri", "I"}, {"Giroconto", ""}};

const char *const kConti[kContiCount] = {"Cassa contanti", "C/C Intesa Sanpaolo n. 1000/00012345",
                                         "C/C Banca d'Alba – filiale di Bra", "Carta di credito aziendale"};

// The length of this list and the next enters the planned row count through the constants below,
// so an item can be added without touching MasterRows.
const char *const kLayoutHeaderItems[] = {"Ragione sociale",    "Indirizzo",
                                          "Partita IVA / C.F.", "Numero documento",
                                          "Data documento",     "Condizioni di pagamento",
                                          "Totale documento €", "Note"};
const char *const kLayoutRowItems[] = {"Codice articolo", "Descrizione", "Quantità",
                                       "Prezzo unitario", "Sconto %",    "Importo"};
constexpr long kLayoutHeaderCount = sizeof kLayoutHeaderItems / sizeof kLayoutHeaderItems[0];
constexpr long kLayoutRowCount = sizeof kLayoutRowItems / sizeof kLayoutRowItems[0];

// Takes the length from the array's type, so passing a plain pointer does not compile.
template <typename T, size_t N> constexpr long Count(const T (&)[N]) { return static_cast<long>(N); }

// Keeps null and empty text apart: only a null pointer becomes null, while "" is stored as a text.
void TextOrNull(RowInserter &row, const char *column, const char *text) {
    if (text)
        row.Text(column, text);
    else
        row.Null(column);
}

// Gives each document kind 8 header items and 6 row items, plus one extra item for two of the
// kinds. MasterRows has to count the same rows.
void WriteLayouts(SqliteOutput &out) {
    RowInserter row(out, FindTable("StampaPersonalizzata"));
    for (int k = 0; k < kDocKinds; ++k) {
        const std::string code = TypeCode(static_cast<DocKind>(k));
        // Writes one layout row; the values vary with `n` alone, apart from the part and the
        // texts. Header item 3 gets X 47.5, Y 41.75, null X2 and Y2, InUso "N", InUso2 "S",
        // InizioFine "F", Lung 25 and a null Lung2. The setters follow the column order, which
        // RowInserter enforces.
        auto item = [&](const char *part, int order, const char *text, int n) {
            row.Text("TipoDocumento", code).Text("TestataRighe", part).Integer("NumeroOrdine", order);
            row.Text("Descrizione", text)
                .Double("X", 10.0 + 12.5 * n)
                .Double("Y", part[0] == 'T' ? 20.0 + 7.25 * n : 95.5);
            if (n % 3 == 0)
                row.Null("X2").Null("Y2");
            else
                row.Double("X2", 10.0 + 12.5 * n + 40.0).Double("Y2", 210.25);
            row.Text("InUso", n % 4 == 3 ? "N" : "S").Text("InUso2", n % 2 ? "S" : "N");
            row.Text("InizioFine", n % 2 ? "F" : "I").Text("InizioFine2", "");
            row.Integer("Lung", 10 + 5 * n);
            if (n % 2)
                row.Null("Lung2");
            else
                row.Integer("Lung2", 20);
            // Marks the row items from the third on, which are quantity, price, discount and
            // amount.
            row.Text("Numerico", part[0] == 'R' && n >= 2 ? "S" : "N");
            row.Insert();
        };
        // Order numbers run from 100 to 800 for the header items and, below, from 50 to 300 for
        // the row items.
        for (int n = 0; n < kLayoutHeaderCount; ++n) item("T", 100 * (n + 1), kLayoutHeaderItems[n], n);
        // These two extra items are the + 2 in MasterRows. Their codes must match TypeCode,
        // otherwise the row count differs from the plan and the generation stops.
        if (code == "B_") item("T", 2100, "Trasporto a cura del", 8);
        if (code == "FA") item("T", 5400, "Firma del conducente", 9);
        for (int n = 0; n < kLayoutRowCount; ++n) item("R", 50 * (n + 1), kLayoutRowItems[n], n);
    }
    RowInserter row2(out, FindTable("StampaPersonalizzata2"));
    for (int k = 0; k < kDocKinds; ++k) {
        row2.Text("TipoDocumento", TypeCode(static_cast<DocKind>(k)));
        row2.Double("InizioRighe", 95.5).Double("InizioRighe2", 90.0 + k);
        row2.Double("FineRighe", 240.75);
        // One kind gets a null FineRighe2, so the column occurs both with and without a value.
        if (k == 3)
            row2.Null("FineRighe2");
        else
            row2.Double("FineRighe2", 250.0);
        row2.Insert();
    }
}

} // namespace

// The remainder makes larger indexes start again from the first bank: index 7 gives entry 1. A
// negative index would fall outside the array.
const Bank &BankOf(long index) { return kBanks[index % kBancheCount]; }

// MakePlan starts every table from this number, and GenerateSqlite compares it with the rows
// actually written. A change in WriteMasters therefore needs the same change here.
long MasterRows(const std::string &table) {
    if (table == "TabellaAspettoBeni") return Count(kAspetto);
    if (table == "BancheAppoggio") return kBancheCount;
    if (table == "TabellaCausaliTrasporto") return Count(kCausali);
    if (table == "CondPag") return kCondPagCount;
    if (table == "TabellaIVA") return kIvaCount;
    if (table == "TabellaProduttori") return Count(kProduttori);
    if (table == "TabellaVettori") return kVettoriCount;
    if (table == "CausPrim") return Count(kCausPrim);
    if (table == "TabellaContiCorrenti") return kContiCount;
    if (table == "StampaPersonalizzata") return kDocKinds * (kLayoutHeaderCount + kLayoutRowCount) + 2;
    if (table == "StampaPersonalizzata2") return kDocKinds;
    return 0;
}

// Creates each table as well as filling it, so it can run only once per database. Each inserter
// has its own block, which finalizes its statement before the next table is created.
void WriteMasters(SqliteOutput &out) {
    {
        RowInserter row(out, FindTable("TabellaAspettoBeni"));
        for (long i = 0; i < Count(kAspetto); ++i)
            row.Long("idRecord", i + 1).Text("Descrizione", kAspetto[i]).Insert();
    }
    {
        RowInserter row(out, FindTable("BancheAppoggio"));
        for (long i = 0; i < kBancheCount; ++i)
            row.Long("idBanca", i + 1)
                .Text("BancaAppoggio", kBanks[i].name)
                .Text("BancaAppoggio2", kBanks[i].branch)
                .Text("ABI", kBanks[i].abi)
                .Text("CAB", kBanks[i].cab)
                .Insert();
    }
    {
        RowInserter row(out, FindTable("TabellaCausaliTrasporto"));
        for (long i = 0; i < Count(kCausali); ++i)
            row.Long("idRecord", i + 1)
                .Text("Descrizione", kCausali[i].text)
                .Text("FatturareDDT", kCausali[i].fatturare)
                .Insert();
    }
    {
        RowInserter row(out, FindTable("CondPag"));
        // Indexed by part, then by field: days, end of month, percentage. This is also the order
        // in which the row must be given.
        static const char *const kNames[4][3] = {{"Giorni1", "FineMese1", "Percentuale1"},
                                                 {"Giorni2", "FineMese2", "Percentuale2"},
                                                 {"Giorni3", "FineMese3", "Percentuale3"},
                                                 {"Giorni4", "FineMese4", "Percentuale4"}};
        for (long i = 0; i < kCondPagCount; ++i) {
            row.Long("idCondPag", i + 1).Text("Descrizione", kCondPag[i].text);
            // All four parts are written even when unused, since Insert refuses a row with a
            // column missing. The fourth condition gives 30, "S", 50, then 60, "S", 50, then six
            // nulls.
            for (int p = 0; p < 4; ++p) {
                const Installment &part = kCondPag[i].parts[p];
                if (part.days)
                    row.Integer(kNames[p][0], *part.days);
                else
                    row.Null(kNames[p][0]);
                TextOrNull(row, kNames[p][1], part.endOfMonth);
                if (part.percent)
                    row.Double(kNames[p][2], *part.percent);
                else
                    row.Null(kNames[p][2]);
            }
            TextOrNull(row, "RicevutaBancaria", kCondPag[i].riba);
            row.Insert();
        }
    }
    {
        RowInserter row(out, FindTable("TabellaIVA"));
        for (long i = 0; i < kIvaCount; ++i) {
            row.Long("idTabIva", i + 1).Text("Descrizione", kIva[i].text);
            if (kIva[i].rate)
                row.Double("Aliquota", *kIva[i].rate);
            else
                row.Null("Aliquota");
            row.Insert();
        }
    }
    {
        RowInserter row(out, FindTable("TabellaProduttori"));
        for (long i = 0; i < Count(kProduttori); ++i)
            row.Long("idRecord", i + 1).Text("Descrizione", kProduttori[i]).Insert();
    }
    {
        RowInserter row(out, FindTable("TabellaVettori"));
        for (long i = 0; i < kVettoriCount; ++i) {
            const Vettore &v = kVettori[i];
            row.Long("idRecord", i + 1).Text("Descrizione", v.name);
            // Only the lines after the name can be null, so the name goes through Text directly.
            TextOrNull(row, "Descrizione2", v.line2);
            TextOrNull(row, "Descrizione3", v.line3);
            TextOrNull(row, "Descrizione4", v.line4);
            TextOrNull(row, "PartitaIVA", v.vat);
            TextOrNull(row, "IscrizioneAlbo", v.register_);
            row.Insert();
        }
    }
    {
        RowInserter row(out, FindTable("CausPrim"));
        for (long i = 0; i < Count(kCausPrim); ++i)
            row.Long("idCausPrim", i + 1)
                .Text("Descrizione", kCausPrim[i].text)
                .Text("PagamentoIncasso", kCausPrim[i].side)
                .Insert();
    }
    {
        RowInserter row(out, FindTable("TabellaContiCorrenti"));
        for (long i = 0; i < kContiCount; ++i) row.Long("idRecord", i + 1).Text("Descrizione", kConti[i]).Insert();
    }
    WriteLayouts(out);
}

} // namespace velmo
