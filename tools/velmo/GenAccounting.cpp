// Accounting entries and their movements: PrimanotaDocumenti and
// PrimanotaMovimenti.
#include "tools/velmo/GenContext.h"
#include "tools/velmo/ItalianData.h"
#include "tools/velmo/VelmoMasters.h"

namespace velmo {

namespace {

// Generates the accounting entries by number and splits the total of each into instalments.
// MakeEntry builds an Entry in memory, copying amounts and date from an invoice already written or
// drawing the amounts itself; WriteAccounting then writes it as one row plus its movements.
// WriteDocuments has to run first, because it fills the invoices, fattAcc and lastDocumentId read
// here, and the customer and supplier lists must not be empty.
struct Entry {
    long idDocumento = 0; // 0: none
    const char *origin = "P_";
    long idCliFor = 0;
    long causale = kCausaleVendita;
    bool sale = true;
    int64_t total = 0, iva = 0;
    double documentDay = 0;
    std::string number;
};

// The multiplier scatters neighbouring entries over the list while the same j still finds the same
// document: with 100 refs, entry 1 takes index 19 and entry 5 index 95. An empty list would divide
// by zero.
const DocRef &PickRef(const std::vector<DocRef> &refs, long j) {
    return refs[static_cast<size_t>(j * 7919) % refs.size()];
}

std::string NumberOf(const DocRef &ref) {
    return std::to_string(ref.numero) + "/" + std::to_string(kFirstYear + YearIndex(ref.date));
}

Entry MakeEntry(const GenContext &ctx, long j, Rng &rng) {
    Entry e;
    // Lies past the last document and also past the ids, from 5000 above it, that WriteDocuments
    // gives its orphan rows.
    const long missingDocument = ctx.lastDocumentId + 9000;
    const long party = ctx.customers[static_cast<size_t>(j * 31) % ctx.customers.size()];
    const long supplier = ctx.suppliers[static_cast<size_t>(j * 17) % ctx.suppliers.size()];
    // Entries 2 and 3 are tested before the j % 4 cases, which would otherwise turn them into
    // ordinary ones.
    if (j == 2) { // an invoice the archive no longer holds
        e.origin = "F_";
        e.idDocumento = missingDocument;
        e.idCliFor = party;
    } else if (j == 3) { // an accompanying invoice the archive no longer holds
        e.origin = "FA";
        e.idDocumento = missingDocument + 1;
        e.idCliFor = party;
    } else if (j % 4 == 1 || (j % 4 == 2 && ctx.fattAcc.empty())) {
        // Entries with j % 4 == 2 also come here when there are no accompanying invoices, so
        // PickRef is not called on an empty list.
        const DocRef &ref = PickRef(ctx.invoices, j);
        e.origin = "F_";
        e.idDocumento = ref.id;
        e.idCliFor = ref.idCliFor;
        e.total = ref.total;
        e.iva = ref.iva;
        e.documentDay = ref.date;
        e.number = NumberOf(ref);
    } else if (j % 4 == 2) {
        const DocRef &ref = PickRef(ctx.fattAcc, j);
        e.origin = "FA";
        e.idDocumento = ref.id;
        e.idCliFor = ref.idCliFor;
        e.total = ref.total;
        e.iva = ref.iva;
        e.documentDay = ref.date;
        e.number = NumberOf(ref);
    } else if (j % 4 == 3) { // a purchase entered by hand
        e.idCliFor = supplier;
        e.causale = kCausaleAcquisto;
        e.sale = false;
        // Amounts are in ten-thousandths. A draw of 10 gives a tax of 22000 (2.20) and a total of
        // 100000 + 22000 = 122000 (12.20); 2200 is a multiple of 22, so the division is exact.
        e.iva = rng.Int(10, 50000) * 2200;
        e.total = e.iva * 100 / 22 + e.iva;
        e.number = "FT" + std::to_string(rng.Int(1, 9999));
    } else { // a collection entered by hand
        e.idCliFor = party;
        e.causale = kCausaleIncasso;
        e.total = rng.Int(100, 200000) * 100;
        if (j % 8 == 0) e.idDocumento = PickRef(ctx.invoices, j).id; // a document id that "P_" does not use
    }
    if (j == 5) e.idCliFor = ctx.MissingCliFor(); // an entry of a deleted customer: the join drops it
    // Day 0 means that no document supplied a date, as with entries made by hand or naming a
    // missing document.
    if (e.documentDay == 0) e.documentDay = SpreadDay(j, ctx.sizes.entries);
    return e;
}

} // namespace

void WriteAccounting(GenContext &ctx) {
    RowInserter entry(ctx.out, FindTable("PrimanotaDocumenti"));
    RowInserter movement(ctx.out, FindTable("PrimanotaMovimenti"));
    Rng rng(ctx.Seed(), 8);
    long idMovimento = 0;
    for (long j = 1; j <= ctx.sizes.entries; ++j) {
        const Entry e = MakeEntry(ctx, j, rng);
        const double day = e.documentDay + static_cast<double>(rng.Int(0, 4));
        const bool paid = j % 3 != 0;
        entry.Long("idPrimanota", j);
        if (e.idDocumento)
            entry.Long("idDocumento", e.idDocumento);
        else
            entry.Null("idDocumento");
        entry.Text("CreatoDa", e.origin).Long("idCausPrim", e.causale).Text("PagamentoIncasso", e.sale ? "I" : "P");
        entry.Date("DataRegistrazione", day).Date("DataDocumento", e.documentDay).Text("NDocumento", e.number);
        entry.Currency("ImportoTotale", e.total).Currency("ImportoIVA", e.iva).Long("idCliFor", e.idCliFor);
        if (j == 1)
            entry.Memo("Note", LongNote(rng, 2500));
        else if (j % 10 == 0)
            entry.Memo("Note", ShortNote(rng));
        else if (j % 10 == 5)
            entry.Memo("Note", "");
        else
            entry.Null("Note");
        entry.Text("Tipo", e.sale ? "C" : "F");
        if (long cond = CondPagOf(e.idCliFor))
            entry.Long("idCondPag", cond);
        else
            entry.Null("idCondPag");
        entry.Long("idTabIva", 1).Text("Saldato", paid ? "S" : "N").Insert();

        const int parts = MovementsOfEntry(j);
        int64_t left = e.total;
        for (int m = 1; m <= parts; ++m) {
            // The last instalment takes what is left, so rounding loses nothing: 1000000 in three
            // parts gives 333300, 333300 and 333400.
            const int64_t amount = m == parts ? left : RoundToCents(static_cast<double>(e.total) / parts);
            left -= amount;
            movement.Long("idMovimento", ++idMovimento).Long("idPrimanota", j);
            movement.Date("DataScadenza", e.documentDay + 30.0 * m);
            // `left` has already been reduced by the positive amount, so the changed sign does not
            // alter the later instalments.
            movement.Currency("Importo", j == 4 && m == 1 ? -amount : amount); // a reversal
            if (paid)
                movement.Date("DataMovimento", WithTime(day + 30.0 * m, rng));
            else
                movement.Null("DataMovimento");
            if (paid && m % 2)
                movement.Long("idContoCorrente", 1 + (j + m) % kContiCount);
            else
                movement.Null("idContoCorrente");
            movement.Text("NumAssegno",
                          j % 13 == 0 ? "Ass. n. " + std::to_string(rng.Int(1000000000L, 1999999999L)) : "");
            // Conditions 3 to 6 are the same range for which Fattura adds a bank charge.
            movement.Text("StampatoRIBA", CondPagOf(e.idCliFor) >= 3 && CondPagOf(e.idCliFor) <= 6 ? "S" : "N");
            movement.Insert();
        }
    }
    // A movement whose entry does not exist: the join drops it.
    movement.Long("idMovimento", ++idMovimento).Long("idPrimanota", ctx.sizes.entries + 5000);
    movement.Date("DataScadenza", LastDay()).Currency("Importo", 1000000).Null("DataMovimento");
    movement.Null("idContoCorrente").Null("NumAssegno").Text("StampatoRIBA", "N").Insert();
}

} // namespace velmo
