// Articles and their data: tables Magazzino, GiornaleMagazzino,
// LinkMagazzinoFornitori and DistinteMagazzino.
#include "tools/velmo/GenContext.h"
#include "tools/velmo/ItalianData.h"
#include "tools/velmo/VelmoMasters.h"

#include <algorithm>
#include <cstdio>

namespace velmo {

namespace {

// A location text. Plain locations never make a one- or two-character value
// that starts with a positive number; department numbers are exactly that.
std::string Location(long index, bool departments, Rng &rng) {
    // With departments on, seven indexes in ten get a number from 1 to 12: 14 gives 1 + 14 % 12 =
    // 3, while 13 and 26 give the zero-padded "05". The other three fall through to the plain
    // texts.
    if (departments && index % 10 < 7) return index % 13 == 0 ? "05" : std::to_string(1 + index % 12);
    char text[24];
    switch (index % 9) {
    case 0:
        std::snprintf(text, sizeof text, "A-%02ld-%ld", index % 40, index % 5);
        return text;
    case 1:
        std::snprintf(text, sizeof text, "Scaff. %ld", 1 + index % 30);
        return text;
    case 2:
        return "MAG2/B";
    case 3:
        return "A";
    case 4:
        return "B7";
    // One character, but not a positive number, so it still counts as a plain location.
    case 5:
        return "0";
    case 6:
        // Three digits at least, which keeps this number out of the one- and two-character
        // department range.
        return std::to_string(100 + rng.Int(0, 899));
    case 7:
        return "Banco frigo";
    default:
        return std::string();
    }
}

// An EAN-13 code, unique per article.
std::string Ean13(long index) {
    // The multiplier 7919 shares no factor with the modulus, so the ten-digit part does not repeat
    // for nearby indexes. Index 1 gives 3000007919 and the twelve digits 803000007919.
    char digits[16];
    std::snprintf(digits, sizeof digits, "80%010ld", (3000000000L + index * 7919L) % 10000000000L);
    std::string code = digits;
    int sum = 0;
    // Digits at odd positions, counted from 0, weigh three. For 803000007919 the sum is 73, so the
    // check digit is 10 - 3 = 7. The outer modulo turns a result of 10 into 0 when the sum is a
    // multiple of ten.
    for (int i = 0; i < 12; ++i) sum += (code[i] - '0') * (i % 2 ? 3 : 1);
    return code + static_cast<char>('0' + (10 - sum % 10) % 10);
}

void WriteMagazzino(GenContext &ctx) {
    RowInserter row(ctx.out, FindTable("Magazzino"));
    for (long a = 1; a <= ctx.sizes.articles; ++a) {
        // Separate from the generator inside MakeArticle, so changing the draws for stock or notes
        // leaves the article's code, description and price alone.
        Rng rng(ctx.Seed(), 4, static_cast<uint64_t>(a));
        const Article art = MakeArticle(ctx.Seed(), a);
        row.Text("Famiglia", art.famiglia).Text("Codice", art.codice).Text("Descrizione", art.descrizione);
        if (a % 23 == 0)
            row.Null("idTabIva");
        else
            row.Long("idTabIva", art.idTabIva);
        row.Text("UM", art.um);
        // Every seventeenth article has negative stock. The others get quarter units from 0 to
        // 500, for example a draw of 1001 gives 250.25.
        row.Double("Giacenza", a % 17 == 0 ? -3.0 : static_cast<double>(rng.Int(0, 2000)) / 4.0);
        row.Double("QImpegnata", a % 5 == 0 ? static_cast<double>(rng.Int(1, 20)) : 0.0);
        row.Single("Ricar1", 30.0f).Single("Ricar2", 25.0f);
        if (a % 3 == 0)
            row.Null("Ricar3").Null("Ricar4");
        else
            row.Single("Ricar3", 17.5f).Single("Ricar4", 12.3f);
        row.Double("ScortaMinima", static_cast<double>(rng.Int(0, 50)));
        row.Double("QRiordino", static_cast<double>(rng.Int(0, 10) * 10));
        static const double kPacks[] = {1.0, 6.0, 12.0, 100.0, 0.5};
        row.Double("QConfezione", rng.Pick(kPacks));
        const std::string location = Location(a, ctx.options.planting.repartoInCollocazione, rng);
        // An empty location is split by parity: article 8 stores an empty text, article 17 a null.
        if (location.empty() && a % 2)
            row.Null("Collocazione");
        else
            row.Text("Collocazione", location);
        // The order settles overlaps: article 99 is a multiple of both 9 and 11 and gets a short
        // note, while article 11 gets an empty memo rather than a null.
        if (a == 1)
            row.Memo("Note", LongNote(rng, 100000)); // above 64 KB
        else if (a % 9 == 0)
            row.Memo("Note", ShortNote(rng));
        else if (a % 11 == 0)
            row.Memo("Note", "");
        else
            row.Null("Note");
        row.Text("Note2Descr", a % 13 == 1 ? "Colore:\tbianco\r\nFinitura: opaca" : "");
        if (a % 7 == 0)
            row.Null("idProduttore");
        else
            row.Long("idProduttore", 1 + a % 8);
        row.Currency("PrezzoListino", art.prezzoListino);
        row.Currency("PrezzoNetto", RoundToCents(static_cast<double>(art.prezzoListino) * 0.62));
        if (a % 4 == 0)
            row.Single("Provvigione", 5.0f);
        else
            row.Null("Provvigione");
        if (a % 7 == 3)
            row.Text("Barcode", "");
        else if (a % 7 == 5)
            row.Null("Barcode");
        else
            row.Text("Barcode", Ean13(a));
        row.Insert();
    }
}

// Writes two movements per article and one more for the orphan article code. A single generator
// serves the whole table, so an added draw changes the rows after it. Both party lists must hold
// at least one id, because their sizes are used as divisors.
void WriteGiornale(GenContext &ctx) {
    RowInserter row(ctx.out, FindTable("GiornaleMagazzino"));
    const long count = 2 * ctx.sizes.articles;
    Rng rng(ctx.Seed(), 5);
    for (long j = 1; j <= count + 1; ++j) {
        // Two loads are followed by one unload. Loads take a supplier and a positive quantity,
        // unloads a customer and a negative one in half units, from -0.5 to -20.
        const bool load = j % 3 != 0;
        const long partyIndex = rng.Int(0, 1 << 20);
        const long party =
            load ? ctx.suppliers[partyIndex % ctx.suppliers.size()] : ctx.customers[partyIndex % ctx.customers.size()];
        const double day = SpreadDay(j, count + 1);
        row.Long("idGiornaleMagazzino", j);
        // Steps of seven spread the movements over the articles and wrap within 1 to the article
        // count: with 100 articles, movement 1 uses article 8 and movement 15 uses article 6.
        row.Text("Codice", j <= count ? ArticleCode(ctx.Seed(), 1 + (j * 7) % ctx.sizes.articles) : kOrphanArticle);
        row.Double("Quantita",
                   load ? static_cast<double>(rng.Int(1, 100)) : -static_cast<double>(rng.Int(1, 40)) / 2.0);
        row.Date("DataMovimento", day).Date("DataRegistrazione", WithTime(day, rng));
        row.Long("idCausale", load ? 1 : 2);
        if (j % 6 == 0) {
            row.Text("NDocumento", "").Null("DataDocumento");
        } else {
            row.Text("NDocumento", std::to_string(rng.Int(1, 999)) + "/" + std::to_string(kFirstYear + YearIndex(day)));
            // Dates count in days, so this puts the document at most three days before the
            // movement.
            row.Date("DataDocumento", day - static_cast<double>(rng.Int(0, 3)));
        }
        row.Long("idCliFor", party).Currency("PrezzoNetto", rng.Int(100, 50000) * 100);
        row.Insert();
    }
}

void WriteLinks(GenContext &ctx) {
    RowInserter row(ctx.out, FindTable("LinkMagazzinoFornitori"));
    Rng rng(ctx.Seed(), 6);
    long id = 0;
    // Writes one link row and shares the counter and the generator with its callers. The counter
    // rises before the tests on it, so they see the number of the row being written.
    auto link = [&](const std::string &code, long supplier, bool preferred) {
        row.Long("idMagazzinoFornitori", ++id).Long("idCliFor", supplier).Text("CodiceArticolo", code);
        static const float kDiscounts[] = {0.0f, 2.5f, 5.0f, 10.0f, 12.5f, 33.33f};
        row.Single("Sc1", rng.Pick(kDiscounts));
        if (id % 3 == 0)
            row.Single("Sc2", 5.0f).Null("Sc3");
        else
            row.Null("Sc2").Null("Sc3");
        row.Text("CodPForn", id % 5 == 0 ? "" : "F-" + std::to_string(rng.Int(1000, 99999)));
        row.Text("Preferenziale", preferred ? "S" : "N");
        if (id % 4 == 0)
            row.Null("UltimoCarico");
        else
            row.Date("UltimoCarico", WithTime(SpreadDay(rng.Int(1, 100), 100), rng));
        row.Currency("PrezzoNetto", rng.Int(50, 100000) * 100);
        row.Insert();
    };
    const size_t suppliers = ctx.suppliers.size();
    for (long a = 1; a <= ctx.sizes.articles; ++a) {
        const std::string code = ArticleCode(ctx.Seed(), a);
        link(code, ctx.suppliers[static_cast<size_t>(a - 1) % suppliers], true);
        // The second link takes the next supplier in the list. With four suppliers, article 4 uses
        // positions 3 and 0; with two or more the pair differs.
        if (LinksOfArticle(a) == 2) link(code, ctx.suppliers[static_cast<size_t>(a) % suppliers], false);
    }
    link(kOrphanArticle, ctx.suppliers[0], true);
    link(ArticleCode(ctx.Seed(), 1), ctx.MissingCliFor(), false);
    // Article 1 already has suppliers[0] from its first link, so this repeats the pair under a new
    // id. Coming last, it leaves the earlier rows the same with the option on or off.
    if (ctx.options.planting.duplicateSupplier) link(ArticleCode(ctx.Seed(), 1), ctx.suppliers[0], false);
}

void WriteDistinte(GenContext &ctx) {
    RowInserter row(ctx.out, FindTable("DistinteMagazzino"));
    const long articles = ctx.sizes.articles;
    // Gives at least one row even with fewer than ten articles; the cap on the parent index below
    // covers that case.
    const long count = std::max(1L, articles / 10);
    for (long k = 1; k <= count; ++k) {
        char sequence[12];
        std::snprintf(sequence, sizeof sequence, "%03ld", k % 1000);
        row.Long("idDistinte", k).Text("Sequenza", sequence);
        row.Text("CodPadre", ArticleCode(ctx.Seed(), std::min(10 * k, articles)));
        // With 100 articles, row 1 joins parent 10 to child 14 and row 10 joins parent 100 to
        // child 1 + 103 % 100 = 4. From ten articles up, parent and child are never the same.
        row.Text("CodFiglio", ArticleCode(ctx.Seed(), 1 + (10 * k + 3) % articles));
        row.Double("Quantita", k % 2 ? 2.0 : 0.5);
        row.Insert();
    }
}

} // namespace

// Must run after WriteParties, since the movements and links index ctx.suppliers and
// ctx.customers.
void WriteWarehouse(GenContext &ctx) {
    WriteMagazzino(ctx);
    WriteGiornale(ctx);
    WriteLinks(ctx);
    WriteDistinte(ctx);
}

} // namespace velmo
