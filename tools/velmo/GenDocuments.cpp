// The seven kinds of document, headers and rows, and the document counters
// (ProgrDocumenti).
#include "tools/velmo/GenContext.h"
#include "tools/velmo/ItalianData.h"
#include "tools/velmo/VelmoMasters.h"

#include <cmath>
#include <memory>
#include <optional>

namespace velmo {

namespace {

// Generates the documents in sequence, writing the rows of each before its header, because the
// header carries their sum as a Totals. The customer and supplier lists in ctx have to be filled
// beforehand. Along the way ctx collects the invoices, accompanying invoices and last id that
// WriteAccounting reads, and the last numbers from which the closing counter table is written. One
// random generator runs through it all, so adding or moving a draw shifts the values after it.
struct Totals {
    int64_t voci = 0, iva = 0;
};

// Percentages found by idTabIva - 1, wrapping after three: ids 1, 2 and 3 give 22, 10 and 4, and
// id 4 gives 22 again. An id below 1 would index before the array.
const double kIvaRates[] = {22.0, 10.0, 4.0};

class DocumentWriter {
public:
    explicit DocumentWriter(GenContext &ctx) : ctx_(ctx), rng_(ctx.Seed(), 7) {
        // Document kinds alternate during the run, so an inserter pair for each kind is created
        // once here and reused.
        for (int k = 0; k < kDocKinds; ++k) {
            headers_[k] = std::make_unique<RowInserter>(ctx.out, FindTable(HeaderTable(static_cast<DocKind>(k))));
            rows_[k] = std::make_unique<RowInserter>(ctx.out, FindTable(RowsTable(static_cast<DocKind>(k))));
        }
    }

    void Write() {
        const long count = ctx_.sizes.documents;
        for (long d = 1; d <= count; ++d) Document(d, count);
        // One row per kind whose header does not exist: the join drops it.
        for (int k = 0; k < kDocKinds; ++k) Row(*rows_[k], kFirstDocumentId + count + 5000 + k, 1, false);
        WriteCounters();
    }

private:
    void Document(long d, long count) {
        const DocKind kind = KindOfDocument(d);
        const int k = static_cast<int>(kind);
        // Counts from 0 within the kind: the first document has occurrence 0, the second 1. Unlike
        // numero it does not restart with the year, so the special cases chosen by it occur once
        // in a run.
        const long occurrence = occurrences_[k]++;
        const long id = kFirstDocumentId + d;
        ctx_.lastDocumentId = id;
        const std::vector<long> &parties = kind == DocKind::OrdForn ? ctx_.suppliers : ctx_.customers;
        const long party = parties[static_cast<size_t>(rng_.Int(0, 1 << 20)) % parties.size()];
        // The drawn party is kept beside the missing id, because FattAcc and Bolla still need an
        // existing customer as destination.
        const long idCliFor = occurrence == 1 ? ctx_.MissingCliFor() : party; // the second of each kind is an orphan
        const double day = SpreadDay(d, count);
        const int year = YearIndex(day);
        // Numbers start at 1 for each kind and year. The counter holds the last number used, which
        // is what WriteCounters stores.
        const long numero = ++ctx_.lastNumber[k][year];

        Totals totals;
        const int rows = RowsOfDocument(d);
        // Every fifth document opens with a descriptive row, which adds nothing to the totals. If
        // that is its sole row, voci and iva are both zero.
        for (int r = 1; r <= rows; ++r) totals = Add(totals, Row(*rows_[k], id, r, d % 5 == 0 && r == 1));

        RowInserter &h = *headers_[k];
        // The total stays 0 until FattAcc or Fattura returns it with the charges added, so the ref
        // has to be stored after that call for the accounting entries to copy the full amount.
        DocRef ref{id, idCliFor, numero, 0, totals.iva, day};
        switch (kind) {
        case DocKind::FattAcc:
            ref.total = FattAcc(h, ref, party, occurrence, totals);
            ctx_.fattAcc.push_back(ref);
            if (idCliFor == party) lastFattAcc_ = id;
            break;
        case DocKind::Fatture:
            ref.total = Fattura(h, ref, occurrence, totals);
            ctx_.invoices.push_back(ref);
            if (idCliFor == party) lastInvoice_ = id;
            break;
        case DocKind::Bolle:
            Bolla(h, ref, party);
            break;
        default:
            Order(kind, h, ref, totals);
            break;
        }
    }

    static Totals Add(Totals a, Totals b) { return {a.voci + b.voci, a.iva + b.iva}; }

    // One row; a descriptive row carries only its text.
    Totals Row(RowInserter &row, long idDocumento, int numeroRiga, bool descriptive) {
        // rowId_ runs on across all document kinds, so a row id is not repeated between their
        // tables.
        row.Long("idRigaDocumento", ++rowId_).Long("idDocumento", idDocumento).Integer("NumeroRiga", numeroRiga);
        if (descriptive) {
            row.Null("codice").Text("Descrizione", DocumentRemark(rng_)).Null("Quantita").Null("Sconto");
            row.Text("UM", "").Null("idTabIva").Null("Prezzo").Null("ScontoTxt").Insert();
            return {};
        }
        // The remainder runs from 0 to articles - 1, hence the added 1. The article is made again
        // from seed and index, so ctx need not hold a list of articles.
        const long a = 1 + static_cast<long>(rng_.Next() % static_cast<uint64_t>(ctx_.sizes.articles));
        const Article art = MakeArticle(ctx_.Seed(), a);
        std::string description = art.descrizione;
        if (rowId_ % 50 == 0) description += "\r\n(lotto " + std::to_string(rowId_) + ")";
        const double quantity = rowId_ % 9 == 0 ? 2.5 : static_cast<double>(rng_.Int(1, 24));
        // The first two members are what the row shows; the last two are the percentages that the
        // amount is computed from, applied one after the other. For "10+5" they leave 0.9 * 0.95 =
        // 0.855 of the price, which matches a sconto of 14.5.
        struct Discount {
            std::optional<float> sconto;
            const char *text;
            double first, second;
        };
        // A new line must keep sconto in step with the two percentages, since nothing checks one
        // against the other. The null pair stands for no discount, and so do the zero ones.
        static const Discount kDiscounts[] = {{0.0f, "", 0, 0},          {std::nullopt, nullptr, 0, 0},
                                              {10.0f, "10", 10, 0},      {14.5f, "10+5", 10, 5},
                                              {12.5f, "12.5+", 12.5, 0}, {7.5f, "", 7.5, 0},
                                              {0.0f, "", 0, 0},          {20.0f, "20+", 20, 0}};
        const Discount &discount = rng_.Pick(kDiscounts);
        row.Text("codice", art.codice).Text("Descrizione", description).Double("Quantita", quantity);
        if (discount.sconto)
            row.Single("Sconto", *discount.sconto);
        else
            row.Null("Sconto");
        row.Text("UM", art.um).Long("idTabIva", art.idTabIva).Currency("Prezzo", art.prezzoListino);
        if (discount.text)
            row.Text("ScontoTxt", discount.text);
        else
            row.Null("ScontoTxt");
        row.Insert();
        // Two pieces at 100000 (10.00) less 10+5 come to 171000. Tax at 22 percent is 37620,
        // rounded to 37600. Rounding takes place row by row, before the sums, so a header equals
        // the sum of its rounded rows.
        const double amount = quantity * static_cast<double>(art.prezzoListino) * (1 - discount.first / 100) *
                              (1 - discount.second / 100);
        const int64_t voci = RoundToCents(amount);
        return {voci, RoundToCents(static_cast<double>(voci) * kIvaRates[(art.idTabIva - 1) % 3] / 100)};
    }

    // Values 1 to 6 common to most headers, in their column order.
    void Opening(RowInserter &h, const DocRef &ref) { h.Long("idDocumento", ref.id).Long("idCliFor", ref.idCliFor); }
    void NumberAndDate(RowInserter &h, const DocRef &ref) {
        // Anno comes from the same date that chose the number's counter, so Numero and Anno belong
        // together.
        h.Long("Numero", ref.numero).Integer("Anno", kFirstYear + YearIndex(ref.date)).Date("Data", ref.date);
    }
    void CondPag(RowInserter &h, long idCliFor) {
        // Condition 0 stands for none and is written as null.
        if (long cond = CondPagOf(idCliFor))
            h.Long("idCondPag", cond);
        else
            h.Null("idCondPag");
    }
    void Banks(RowInserter &h, long idCliFor) {
        const Bank &bank = BankOf(idCliFor);
        h.Text("BancaAppoggio", bank.name).Text("BancaAppoggio2", bank.branch);
    }
    const char *Flag(int percentYes) { return rng_.Chance(percentYes) ? "S" : "N"; }
    // Without a remark this gives an empty text, not a null; the text is drawn only after the
    // chance succeeds.
    std::string Remark(int percent) { return rng_.Chance(percent) ? DocumentRemark(rng_) : std::string(); }
    void Transport(RowInserter &h, const DocRef &ref) {
        static const char *const kCausali[] = {"Vendita", "Vendita", "Conto visione", "Omaggio"};
        static const char *const kAspetto[] = {"Cartone", "Scatola", "Bancale (pallet)", "A vista"};
        h.Text("Causale", rng_.Pick(kCausali)).Text("AspBeni", rng_.Pick(kAspetto));
        // Weights come in quarters, from 0.25 to 1000.
        h.Double("Peso", static_cast<double>(rng_.Int(1, 4000)) / 4.0);
        if (ref.id % 10 == 0)
            h.Null("NColli");
        else
            h.Integer("NColli", static_cast<int>(rng_.Int(1, 30)));
        h.Date("DataPart", ref.date).Text("OraPart", ref.id % 4 ? "08:30" : "");
        static const char *const kACura[] = {"Mittente", "Destinatario", "Vettore"};
        h.Text("ACura", rng_.Pick(kACura));
    }

    // Writes the header and returns its total including transport and stamp charges, which
    // Document puts into the ref.
    int64_t FattAcc(RowInserter &h, const DocRef &ref, long party, long occurrence, const Totals &t) {
        Opening(h, ref);
        const bool plant = ctx_.options.planting.fattAccWithoutDestination;
        // The planted faults take occurrences 0 (no destination) and 2 (an id that does not
        // exist). Occurrence 1 is passed over because Document already gives it a missing
        // customer.
        if (plant && occurrence == 0)
            h.Null("idDestinazione");
        else if (plant && occurrence == 2)
            h.Long("idDestinazione", ctx_.MissingCliFor() + 1);
        else
            h.Long("idDestinazione", ref.id % 3 ? party : ctx_.customers[0]);
        NumberAndDate(h, ref);
        h.Byte("Sconto", static_cast<int>(ref.id % 4) * 5);
        // In ten-thousandths these are 15.00 for transport and 2.00 for stamps, the latter charged
        // when the rows bear no tax. Goods of 1000000 with tax of 220000 and transport make a
        // total of 1370000.
        const int64_t spese = ref.id % 3 == 0 ? 150000 : 0, bolli = t.iva == 0 ? 20000 : 0;
        const int64_t total = t.voci + t.iva + spese + bolli;
        h.Currency("ImportoVoci", t.voci).Currency("ImportoTotale", total);
        CondPag(h, ref.idCliFor);
        Banks(h, ref.idCliFor);
        h.Currency("SpeseTrasporto", spese).Currency("SpeseBanca", 0).Currency("SpeseBolli", bolli);
        h.Currency("ImportoIVA", t.iva).Null("PercRitAcconto").Currency("ImportoRitAcc", 0);
        h.Text("Stampato", Flag(80)).Date("UltimaModifica", WithTime(ref.date + rng_.Int(0, 3), rng_));
        Transport(h, ref);
        h.Long("idVettore1", 1 + ref.id % kVettoriCount).Text("Porto", ref.id % 2 ? "Franco" : "Assegnato");
        h.Text("Note1", Remark(30));
        if (ref.id % 7 == 0)
            h.Text("Note2", "Scarico a cura del destinatario\r\nOrario 8-12");
        else
            h.Null("Note2");
        h.Text("DescrizioneEstesa", Flag(20)).Single("ScontoAbituale", 0.0f).Text("PrezziUnitariIVACompresa", "N");
        const Bank &bank = BankOf(ref.idCliFor);
        h.Text("ABI", bank.abi).Text("CAB", bank.cab).Insert();
        return total;
    }

    int64_t Fattura(RowInserter &h, const DocRef &ref, long occurrence, const Totals &t) {
        // The fifteenth invoice, the thirtieth and so on become NC.
        h.Long("idDocumento", ref.id).Text("TipoDocumento", occurrence % 15 == 14 ? "NC" : "F_");
        h.Long("idCliFor", ref.idCliFor);
        NumberAndDate(h, ref);
        h.Single("Sconto", ref.id % 5 == 0 ? 3.0f : 0.0f);
        const bool withholding = ref.id % 17 == 0;
        // Taken on the goods amount without tax: 1000000 gives 200000. It is recorded in its own
        // column and the total is left as it is.
        const int64_t withheld = withholding ? RoundToCents(static_cast<double>(t.voci) * 0.2) : 0;
        const int64_t bank = CondPagOf(ref.idCliFor) >= 3 && CondPagOf(ref.idCliFor) <= 6 ? 25000 : 0;
        const int64_t total = t.voci + t.iva + bank;
        h.Currency("ImportoVoci", t.voci).Currency("ImportoTotale", total);
        CondPag(h, ref.idCliFor);
        Banks(h, ref.idCliFor);
        h.Currency("SpeseTrasporto", 0).Currency("SpeseBanca", bank).Currency("SpeseBolli", 0);
        h.Currency("ImportoIVA", t.iva);
        if (withholding)
            h.Double("PercRitAcconto", 20.0);
        else
            h.Null("PercRitAcconto");
        h.Currency("ImportoRitAcc", withheld);
        h.Text("Stampato", Flag(90)).Date("UltimaModifica", WithTime(ref.date + rng_.Int(0, 5), rng_));
        h.Text("DescrizioneEstesa", Flag(10));
        const Bank &b = BankOf(ref.idCliFor);
        h.Text("ABI", b.abi).Text("CAB", b.cab);
        // Gives the exporter all three forms to handle: a letter, a null and an empty text.
        if (ref.id % 10 == 3)
            h.Text("LetteraDopoNumero", "A");
        else if (ref.id % 10 == 4)
            h.Null("LetteraDopoNumero");
        else
            h.Text("LetteraDopoNumero", "");
        h.Single("ScontoAbituale", ref.id % 6 == 0 ? 5.0f : 0.0f).Text("PrezziUnitariIVACompresa", Flag(5));
        // The test for an empty list protects the remainder below from a division by zero.
        if (ref.id % 4 == 1 && !ctx_.agents.empty())
            h.Long("idAgente", ctx_.agents[static_cast<size_t>(ref.id) % ctx_.agents.size()]);
        else
            h.Null("idAgente");
        h.Text("UsaRitenutaAcconto", withholding ? "S" : "N").Boolean("GestirePrezziTotali", ref.id % 2 == 0);
        h.Insert();
        return total;
    }

    // Takes the party separately because ref.idCliFor may be the missing id, while the destination
    // address has to come from a customer that can be made. It returns no total, as delivery notes
    // are not kept for accounting.
    void Bolla(RowInserter &h, const DocRef &ref, long party) {
        Opening(h, ref);
        const long destination =
            ref.id % 4 == 0 ? ctx_.customers[static_cast<size_t>(ref.id) % ctx_.customers.size()] : party;
        h.Long("idDestinazione", destination);
        NumberAndDate(h, ref);
        h.Text("Stampato", Flag(85));
        Transport(h, ref);
        // lastInvoice_ is 0 until a suitable invoice has been written, so early notes get a null.
        // A link therefore points back to an earlier document.
        if (lastInvoice_ && ref.id % 3 == 0)
            h.Long("idFattura", lastInvoice_);
        else
            h.Null("idFattura");
        h.Date("UltimaModifica", WithTime(ref.date, rng_)).Text("Porto", ref.id % 2 ? "Franco" : "Assegnato");
        h.Text("Note1", Remark(25)).Text("Note2", "").Text("DescrizioneEstesa", Flag(15));
        // Compares the ids instead of repeating the id % 4 test, because the customer picked there
        // can be the party itself. The address columns are then left as empty texts.
        const bool elsewhere = destination != party;
        h.Text("DestinazioneInBolla", elsewhere ? "S" : "N");
        const Party p = MakeParty(ctx_.Seed(), destination);
        h.Text("DDT_RagioneSociale1", elsewhere ? p.ragioneSociale1 : "");
        h.Text("DDT_RagioneSociale2", elsewhere ? p.ragioneSociale2 : "");
        h.Text("DDT_Indirizzo", elsewhere ? p.indirizzo : "").Text("DDT_Indirizzo2", "");
        h.Text("DDT_CAP", elsewhere ? p.cap : "").Text("DDT_Citta", elsewhere ? p.citta : "");
        h.Text("DDT_Provincia", elsewhere ? p.provincia : "");
        h.Text("LetteraDopoNumero", ref.id % 10 == 3 ? "A" : "").Text("FatturareDDT", Flag(90));
        h.Text("UMPeso", "kg").Text("PrezziUnitariIVACompresa", "N");
        if (lastFattAcc_ && ref.id % 11 == 0)
            h.Long("idFattAcc", lastFattAcc_);
        else
            h.Null("idFattAcc");
        h.Text("StampaPrezzi", Flag(40)).Long("idVettore1", 1 + ref.id % kVettoriCount).Insert();
    }

    // Writes the four kinds without a case of their own in Document. They share the columns down
    // to UltimaModifica and then part ways, supplier orders first.
    void Order(DocKind kind, RowInserter &h, const DocRef &ref, const Totals &t) {
        Opening(h, ref);
        NumberAndDate(h, ref);
        h.Single("Sconto", ref.id % 4 == 0 ? 2.5f : 0.0f);
        h.Currency("ImportoVoci", t.voci).Currency("ImportoTotale", t.voci + t.iva);
        CondPag(h, ref.idCliFor);
        Banks(h, ref.idCliFor);
        h.Currency("ImportoIVA", t.iva).Text("Stampato", Flag(60));
        h.Date("UltimaModifica", WithTime(ref.date + rng_.Int(0, 10), rng_));
        // A lambda because the notes come straight after UltimaModifica for supplier orders but
        // after ValiditaOfferta for the others.
        auto notes = [&] {
            h.Text("Note1", Remark(40)).Text("Note2", Remark(10));
            if (ref.id % 9 == 0)
                h.Text("Note3", "Imballo\tstandard\r\nconsegna\tcon sponda");
            else
                h.Null("Note3");
            h.Text("StampaNote", Flag(30)).Text("DescrizioneEstesa", Flag(10));
        };
        if (kind == DocKind::OrdForn) {
            notes();
            h.Text("Caricato", Flag(50)).Text("PrezziUnitariIVACompresa", "N").Insert();
            return;
        }
        if (lastInvoice_ && ref.id % 5 == 0)
            h.Long("idFattura", lastInvoice_);
        else
            h.Null("idFattura");
        h.Text("ConsegnaPrevista", ref.id % 3 ? "Entro 15 gg lavorativi" : "");
        h.Text("ValiditaOfferta", kind == DocKind::Preventivi ? "30 giorni dalla data dell'offerta" : "");
        notes();
        h.Null("idBolla").Text("PrezziUnitariIVACompresa", Flag(5));
        switch (kind) {
        case DocKind::OrdCli: {
            const bool done = ref.id % 3 != 0;
            h.Text("Evaso", done ? "S" : "N");
            // Two orders out of three are fulfilled, seven days after their date; the rest have no
            // date to match their "N".
            if (done)
                h.Date("DataEvasione", ref.date + 7);
            else
                h.Null("DataEvasione");
            h.Text("IgnoraBolleFatture", "N").Text("Impegnato", Flag(50));
            break;
        }
        case DocKind::Preventivi:
            h.Null("idOrdCli");
            break;
        default:
            h.Text("Scaricato", Flag(50));
            break;
        }
        h.Insert();
    }

    // Has to run after the last document, when the counters are final. A kind without documents in
    // some year still gets its row, with 0.
    void WriteCounters() {
        RowInserter row(ctx_.out, FindTable("ProgrDocumenti"));
        for (int y = 0; y < kYears; ++y)
            for (int k = 0; k < kDocKinds; ++k)
                row.Integer("Anno", kFirstYear + y)
                    .Text("TipoDocumento", TypeCode(static_cast<DocKind>(k)))
                    .Long("Progressivo", ctx_.lastNumber[k][y])
                    .Insert();
    }

    GenContext &ctx_;
    Rng rng_;
    std::unique_ptr<RowInserter> headers_[kDocKinds], rows_[kDocKinds];
    long occurrences_[kDocKinds] = {};
    long rowId_ = 0;
    // The latest invoice and accompanying invoice that the exporter carries
    // over (their customer exists): other documents refer only to those.
    long lastInvoice_ = 0, lastFattAcc_ = 0;
};

} // namespace

void WriteDocuments(GenContext &ctx) { DocumentWriter(ctx).Write(); }

} // namespace velmo
