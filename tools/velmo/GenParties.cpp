// Customers, suppliers and agents: tables CliFor and Agenti.
#include "tools/velmo/GenContext.h"
#include "tools/velmo/ItalianData.h"
#include "tools/velmo/VelmoMasters.h"

namespace velmo {

namespace {

// Empty texts come both as empty strings and as nulls, as in real archives.
void TextOrNull(RowInserter &row, const char *column, const std::string &text, Rng &rng) {
    // The chance is drawn only for an empty text, because && stops at the first false test. A
    // filled text uses no random number, so whether a field is empty shifts the later draws of the
    // same row.
    if (text.empty() && rng.Chance(50))
        row.Null(column);
    else
        row.Text(column, text);
}

// The fixed ids come before the modulo test, so ids 1 and 2 keep their special notes whatever rule
// follows. Id 2 gets line breaks at both ends of its first part; an id that matches nothing
// returns an empty text, which WriteCliFor turns into an empty memo or a null.
std::string CustomerNote(long id, Rng &rng) {
    if (id == 1) return LongNote(rng, 70000); // above 64 KB
    if (id == 2) return "\r\n" + ShortNote(rng) + "\r\n\r\nUltima verifica: 10/01/2024 – tutto ok €";
    if (id % 5 == 0) return ShortNote(rng);
    return std::string();
}

// Returns 0 when the customer has no agent, which the caller writes as a null. Ids 5 and 9 must be
// tested first: both give 1 modulo 4 and would otherwise take an ordinary agent.
long AgentOf(const GenContext &ctx, long id) {
    if (id == 5) return 2;                 // a customer that is no agent: the join drops it
    if (id == 9) return ctx.OrphanAgent(); // an agent row without its CliFor row
    // The emptiness test also protects the modulo below from a division by zero.
    if (ctx.agents.empty() || id % 4 != 1 || IsSupplier(id) || IsAgent(id)) return 0;
    // Dividing by 4 turns the ids 13, 17, 21 into 3, 4, 5, so successive customers move through
    // the agent list in turn.
    return ctx.agents[static_cast<size_t>(id / 4) % ctx.agents.size()];
}

// Needs ctx.agents filled beforehand, since AgentOf reads it. Each row builds its own generator
// from the seed and the id, so an extra draw in one row leaves the other rows as they were.
void WriteCliFor(GenContext &ctx) {
    std::vector<std::string> omit;
    // The loop below still supplies NoteInBolla in this case; leaving the column out depends on
    // this list alone.
    if (ctx.options.planting.outdatedArchive) omit.push_back("NoteInBolla");
    RowInserter row(ctx.out, FindTable("CliFor"), omit);
    for (long id = 1; id <= ctx.sizes.customers; ++id) {
        Rng rng(ctx.Seed(), 3, static_cast<uint64_t>(id));
        const Party p = MakeParty(ctx.Seed(), id);
        // Agents are stored with the supplier letter F; the table has no letter of its own for
        // them here.
        const bool supplier = IsSupplier(id) || IsAgent(id);
        row.Long("idCliFor", id).Text("ClienteOFornitore", supplier ? "F" : "C");
        row.Text("NomeAbituale", p.nomeAbituale).Text("RagioneSociale1", p.ragioneSociale1);
        TextOrNull(row, "RagioneSociale2", p.ragioneSociale2, rng);
        row.Text("Indirizzo", p.indirizzo);
        TextOrNull(row, "Indirizzo2", p.indirizzo2, rng);
        row.Text("CAP", p.cap).Text("Citta", p.citta).Text("Provincia", p.provincia);
        TextOrNull(row, "PartitaIVA", p.partitaIva, rng);
        TextOrNull(row, "CodiceFiscale", p.codiceFiscale, rng);
        row.Text("Telefono1", p.telefono1);
        TextOrNull(row, "Telefono2", p.telefono2, rng);
        TextOrNull(row, "Fax", p.fax, rng);
        row.Text("FasciaDiPrezzo", std::to_string(1 + id % 4));
        const std::string note = CustomerNote(id, rng);
        // An empty note is written in two ways: id 7 gets an empty memo, id 8 a null.
        if (note.empty() && id % 7 != 0)
            row.Null("Note");
        else
            row.Memo("Note", note);
        row.Text("Tipo", p.privatePerson ? "P" : "A");
        if (long cond = CondPagOf(id))
            row.Long("idCondPag", cond);
        else
            row.Null("idCondPag");
        row.Text("Vettore1", id % 3 == 0 ? "BRT S.p.A." : "");
        row.Null("Vettore2");
        const Bank &bank = BankOf(id);
        // One flag drives the bank name, branch, ABI, CAB and the bank charge, so a row has either
        // the whole set or blanks and a zero charge.
        const bool riba = CondPagOf(id) >= 3 && CondPagOf(id) <= 6;
        row.Text("BancaAppoggio", riba ? bank.name : "");
        row.Text("Annullato", id % 41 == 0 ? "S" : "N");
        TextOrNull(row, "E-Mail", p.email, rng);
        row.Text("BancaAppoggio2", riba ? bank.branch : "");
        row.Text("ABI", riba ? bank.abi : "").Text("CAB", riba ? bank.cab : "");
        if (id % 19 == 0)
            row.Null("idTabIva");
        else
            row.Long("idTabIva", p.foreign ? 6 : 1);
        if (id % 10 == 4) {
            // The offset draws a second, unrelated address for the registered office; only the
            // address parts are used and the name stays that of the customer.
            const Party office = MakeParty(ctx.Seed(), id + 100000);
            row.Text("SLRagioneSociale1", p.ragioneSociale1).Text("SLRagioneSociale2", "Sede legale");
            row.Text("SLIndirizzo", office.indirizzo).Text("SLIndirizzo2", "");
            row.Text("SLCAP", office.cap).Text("SLCitta", office.citta).Text("SLProvincia", office.provincia);
        } else {
            // Each of these columns draws its own chance, so one row can mix nulls and empty
            // texts.
            for (const char *column : {"SLRagioneSociale1", "SLRagioneSociale2", "SLIndirizzo", "SLIndirizzo2", "SLCAP",
                                       "SLCitta", "SLProvincia"})
                TextOrNull(row, column, "", rng);
        }
        row.Text("NoteInFattura", id % 20 == 7 ? "Dichiarazione d'intento n. 12/2024\r\ndel 10/01/2024" : "");
        // Zero is listed twice to give it double weight in the pick.
        static const float kDiscounts[] = {0.0f, 0.0f, 2.5f, 5.0f, 10.0f, 33.3f};
        if (id % 11 == 0)
            row.Null("ScontoAbituale");
        else
            row.Single("ScontoAbituale", rng.Pick(kDiscounts));
        row.Text("NoteInPreventivo", id % 9 == 0 ? "Offerta valida salvo venduto" : "");
        // Currency amounts are whole numbers in ten-thousandths of a euro: 25000 is 2.50 and
        // 150000 is 15.00.
        row.Currency("SpeseBanca", riba ? 25000 : 0).Currency("SpeseTrasporto", id % 3 == 0 ? 150000 : 0);
        if (id % 8 == 0)
            row.Null("idVettore1");
        else
            row.Long("idVettore1", 1 + id % kVettoriCount);
        if (long agent = AgentOf(ctx, id))
            row.Long("idAgente", agent);
        else
            row.Null("idAgente");
        row.Text("NoteInBolla", id % 12 == 1 ? "Consegnare al magazzino n. 2, rampa \"B\"" : "");
        row.Insert();
    }
}

// The orphan id is added to a local copy, so ctx.agents keeps only agents that have a CliFor row.
void WriteAgenti(GenContext &ctx) {
    RowInserter row(ctx.out, FindTable("Agenti"));
    std::vector<long> ids = ctx.agents;
    ids.push_back(ctx.OrphanAgent());
    for (long id : ids) {
        // Even ids are paid by bands and have a zero fixed rate; odd ids have the fixed rate and
        // eight null bands.
        const bool bands = id % 2 == 0;
        row.Long("idCliFor", id).Text("TipoProvvigione", bands ? "S" : "F");
        row.Single("ProvvFissa", bands ? 0.0f : 7.5f);
        static const char *const kBands[8][2] = {{"Fascia1Fin", "Fascia1Provv"}, {"Fascia2Fin", "Fascia2Provv"},
                                                 {"Fascia3Fin", "Fascia3Provv"}, {"Fascia4Fin", "Fascia4Provv"},
                                                 {"Fascia5Fin", "Fascia5Provv"}, {"Fascia6Fin", "Fascia6Provv"},
                                                 {"Fascia7Fin", "Fascia7Provv"}, {"Fascia8Fin", "Fascia8Provv"}};
        for (int b = 0; b < 8; ++b) {
            // Bands 1 to 3 end at 10,000, 20,000 and 30,000 euro with rates 3.0, 4.5 and 6.0; the
            // rest stay null.
            if (bands && b < 3) {
                row.Currency(kBands[b][0], (b + 1) * 100000000LL); // 10,000 euro steps
                row.Single(kBands[b][1], 3.0f + 1.5f * static_cast<float>(b));
            } else {
                row.Null(kBands[b][0]).Null(kBands[b][1]);
            }
        }
        row.Insert();
    }
}

} // namespace

// Sorts the ids into the three lists before writing, because the CliFor rows refer to agents with
// higher ids too. The agent test comes first, so an id that passes both tests counts as an agent.
// The lists are appended to, not cleared, so a second call on the same context would double them.
// The warehouse tables later draw their parties from them.
void WriteParties(GenContext &ctx) {
    for (long id = 1; id <= ctx.sizes.customers; ++id) {
        if (IsAgent(id))
            ctx.agents.push_back(id);
        else if (IsSupplier(id))
            ctx.suppliers.push_back(id);
        else
            ctx.customers.push_back(id);
    }
    WriteCliFor(ctx);
    WriteAgenti(ctx);
}

} // namespace velmo
