// Word lists and builders of the generator's Italian business data.
#include "tools/velmo/ItalianData.h"

#include <cstdio>

namespace velmo {

namespace {

// Some surnames hold a space or an apostrophe, which the SQL text and the name columns have to
// carry unchanged. MailName removes both: "D'Amico" becomes "damico". Changing the length of this
// list changes which surname a seed picks.
const char *const kSurnames[] = {
    "Rossi",     "Russo",     "Ferrari",   "Esposito", "Bianchi",    "Romano",     "Colombo",    "Ricci",     "Marino",
    "Greco",     "Bruno",     "Gallo",     "Conti",    "De Luca",    "Mancini",    "Costa",      "Giordano",  "Rizzo",
    "Lombardi",  "Moretti",   "Barbieri",  "Fontana",  "Santoro",    "Mariani",    "Rinaldi",    "Caruso",    "Ferrara",
    "Galli",     "Martini",   "Leone",     "Longo",    "Gentile",    "Martinelli", "Vitale",     "Serra",     "Coppola",
    "De Santis", "D'Angelo",  "Marchetti", "Parisi",   "Villa",      "Conte",      "Ferraro",    "Fabbri",    "Marini",
    "Grasso",    "Valentini", "Messina",   "Sala",     "De Angelis", "Gatti",      "Pellegrini", "Palumbo",   "Sanna",
    "Farina",    "Monti",     "Cattaneo",  "Morelli",  "Dell'Acqua", "Carbone",    "Giuliani",   "Barone",    "Caputo",
    "Montanari", "Guerra",    "Palmieri",  "Bernardi", "D'Amico",    "Orlando",    "Negri",      "Mantovani", "Sartori",
    "Piras",     "Basile",    "Fiore",     "Lo Iacono"};
// Accented names matter for text encoding, and they lose their accented letters in mail names:
// "Niccolò" becomes "niccol".
const char *const kFirstNames[] = {"Mario",   "Giuseppe",  "Niccolò",  "Luca",    "Andrea",      "Giulia",
                                   "Chiara",  "Francesca", "Noemi",    "Nicolò",  "Mattia",      "Alessandro",
                                   "Lorenzo", "Sofia",     "Aurora",   "Martina", "Gabriele",    "Mosè",
                                   "Elisa",   "Zoë",       "Federica", "Pietro",  "Anna",        "Giovanni",
                                   "Rosa",    "Salvatore", "Carmela",  "Antonio", "Maria Grazia"};
// The longest entry has 21 characters. MakeParty joins these with a surname and more words under a
// limit of 50, so longer entries use up that room.
const char *const kActivities[] = {
    "Edilizia",     "Ferramenta",       "Impianti Elettrici", "Forniture Alberghiere", "Idraulica",    "Trasporti",
    "Arredamenti",  "Caffè & Dolciumi", "Ortofrutta",         "Officina Meccanica",    "Falegnameria", "Tipografia",
    "Giardinaggio", "Serramenti",       "Termoidraulica",     "Pulizie Industriali",   "Enoteca",      "Panificio"};
// These follow a surname directly, so "& C. S.n.c." reads as part of the company name.
const char *const kCompanyForms[] = {"S.r.l.", "S.p.A.", "S.n.c.", "S.a.s.", "S.r.l.s.", "& C. S.n.c.", "Soc. Coop."};
// "Via" appears three times among nine entries, which makes it the most frequent kind of street.
const char *const kStreetKinds[] = {"Via", "Via", "Via", "Corso", "Piazza", "Viale", "Largo", "Strada", "Località"};
const char *const kStreetNames[] = {"Roma",
                                    "Garibaldi",
                                    "Cavour",
                                    "Mazzini",
                                    "dell'Artigianato",
                                    "Europa",
                                    "San Francesco d'Assisi",
                                    "Vittorio Emanuele II",
                                    "Nazionale",
                                    "G. Verdi",
                                    "XX Settembre",
                                    "della Libertà",
                                    "Trento e Trieste",
                                    "dei Mille",
                                    "Sant'Antonio",
                                    "Galileo Galilei",
                                    "Torino",
                                    "Molino",
                                    "del Commercio",
                                    "Niccolò Tommaseo"};

struct City {
    // Postcode and province stay with their city, so an address agrees with itself. The postcode
    // is text because a number would lose the leading zero of "06012".
    const char *name, *cap, *province;
};
const City kCities[] = {{"Milano", "20121", "MI"},
                        {"Torino", "10121", "TO"},
                        {"Cuneo", "12100", "CN"},
                        {"Alba", "12051", "CN"},
                        {"Bra", "12042", "CN"},
                        {"Genova", "16121", "GE"},
                        {"Bologna", "40121", "BO"},
                        {"Verona", "37121", "VR"},
                        {"Napoli", "80121", "NA"},
                        {"Bari", "70121", "BA"},
                        {"Palermo", "90133", "PA"},
                        {"Forlì", "47121", "FC"},
                        {"Cantù", "22063", "CO"},
                        {"L'Aquila", "67100", "AQ"},
                        {"Città di Castello", "06012", "PG"},
                        {"Nardò", "73048", "LE"},
                        {"Paternò", "95047", "CT"},
                        {"Reggio nell'Emilia", "42121", "RE"},
                        {"Sant'Agata de' Goti", "82019", "BN"},
                        {"Bolzano", "39100", "BZ"},
                        {"Aosta", "11100", "AO"},
                        {"Trieste", "34121", "TS"},
                        {"Asti", "14100", "AT"},
                        {"Canicattì", "92024", "AG"}};

// Foreign suppliers: names with letters outside Windows-1252.
struct ForeignParty {
    // There is no postcode or province here: MakeParty writes "EE" as the province and leaves the
    // postcode unset.
    const char *name, *shortName, *street, *city;
};
// MakeParty chooses an entry with a fixed modulo of 4, so a row added here is not used until that
// number changes, and a row removed would let the index run past the end.
const ForeignParty kForeign[] = {{"Dąbrowski Łożyska Sp. z o.o.", "Dąbrowski", "ul. Piotrkowska 104", "Łódź"},
                                 {"Čermák Nářadí s.r.o.", "Čermák", "Náměstí Míru 12", "Plzeň"},
                                 {"Müller Präzisionswerkzeuge GmbH", "Müller", "Königstraße 5", "Stuttgart"},
                                 {"Société Générale des Aciers", "SGA Besançon", "12, rue de l'Église", "Besançon"}};

// Ties the texts of a family to its code prefix, unit and VAT id, so an article takes them
// together from one row.
struct Family {
    const char *name, *prefix, *um;
    long idTabIva;
    const char *const *items;
    // Kept by hand because items is only a pointer and carries no length.
    size_t itemCount;
};
// The item texts contain symbols such as Ø, × and –, so their byte length is not their character
// count.
const char *const kFerramenta[] = {"Vite autofilettante 4x40 zincata (conf. 200 pz)",
                                   "Tassello in nylon Ø 8 mm",
                                   "Cerniera a scomparsa 35 mm",
                                   "Lucchetto in ottone 40 mm",
                                   "Chiodi a testa piana 2,5×50 – 1 kg",
                                   "Staffa a L 100×100 mm"};
const char *const kElettrico[] = {"Cavo unipolare 1,5 mm² blu",          "Lampadina LED E27 10 W luce calda",
                                  "Nastro isolante 19 mm × 25 m nero",   "Presa Schuko 16 A bianca",
                                  "Interruttore magnetotermico 2P 16 A", "Faretto LED IP65 30 W"};
// The inch marks put double quotes inside descriptions, which an export to quoted text has to
// handle.
const char *const kIdraulica[] = {"Raccordo a T ottone 1/2\"",
                                  "Tubo multistrato 16×2 (rotolo 100 m)",
                                  "Rubinetto a sfera 3/4\" leva rossa",
                                  "Guarnizione fibra 1\" (conf. 50)",
                                  "Sifone per lavabo in PP",
                                  "Valvola di non ritorno 1\" ¼"};
const char *const kVernici[] = {"Smalto all'acqua bianco 0,75 l",      "Impregnante per legno noce 2,5 l",
                                "Pennello piatto 50 mm setola",        "Rullo per pareti 23 cm",
                                "Silicone acetico trasparente 280 ml", "Stucco in pasta per legno – rovere"};
const char *const kAlimentari[] = {"Caffè in grani miscela 100% arabica 1 kg", "Olio d'oliva extravergine 1 l",
                                   "Pasta di semola – penne rigate 500 g",     "Parmigiano Reggiano 24 mesi (€/kg)",
                                   "Nocciole Piemonte I.G.P. tostate",         "Vino Barbera d'Alba D.O.C. 0,75 l"};
const char *const kUtensili[] = {"Trapano a percussione 750 W",
                                 "Forbici da potatura professionali",
                                 "Chiave inglese regolabile 250 mm",
                                 "Set cacciaviti 6 pz (+/–)",
                                 "Metro a nastro 5 m",
                                 "Livella a bolla 60 cm"};
// Each count must match its item list: a higher one would read past the array, a lower one would
// hide the last items. The number of families is taken with sizeof in MakeArticle, so a new row is
// used at once, but it also changes which family existing article numbers fall into.
const Family kFamilies[] = {
    {"FERRAMENTA", "FER", "PZ", 1, kFerramenta, 6}, {"ELETTRICO", "ELE", "PZ", 1, kElettrico, 6},
    {"IDRAULICA", "IDR", "PZ", 1, kIdraulica, 6},   {"VERNICI", "VER", "LT", 1, kVernici, 6},
    {"ALIMENTARI", "ALI", "KG", 3, kAlimentari, 6}, {"UTENSILI", "UTE", "NR", 1, kUtensili, 6}};

// Shared by LongNote and ShortNote. Commas, quotes, the euro sign and long dashes are part of the
// test data, so an edit that simplifies the texts also narrows what the archive covers.
const char *const kNoteLines[] = {"Consegna solo al mattino, dalle 8 alle 12.",
                                  "Cliente storico: applicare il listino riservato.",
                                  "Attenzione: l'ingresso carrabile è in via dell'Industria.",
                                  "Pagamento anticipato per ordini sotto i 200 €.",
                                  "Referente amministrativo: sig.ra Bianchi (int. 23).",
                                  "Non accetta consegne il sabato – chiuso per turno.",
                                  "Richiede copia della fattura via PEC.",
                                  "Già sollecitato il 12/03 per l'insoluto di febbraio.",
                                  "Sconto del 3% sul totale se paga entro 10 gg.",
                                  "Merce fragile: imballo con pluriball, \"alto/basso\" indicato.",
                                  "Verificare sempre la giacenza prima di confermare.",
                                  "Preferisce essere contattato al cellulare dopo le 18."};
// Kept apart from the customer notes; DocumentRemark is the function that picks from this list.
const char *const kRemarks[] = {"Consegna al piano, chiamare prima",   "Merce viaggiante a rischio del committente",
                                "Vs. ordine n. 1234 del 05/02",        "Scarico con sponda idraulica",
                                "Ritiro presso il ns. magazzino",      "Porto franco oltre 500 €",
                                "Contributo CONAI assolto ove dovuto", "Rif. offerta dell'ing. Rossi"};

// Uses one draw per digit and returns text, so leading zeros survive and the length is exactly
// count. A count of zero gives an empty text and uses no draw.
std::string Digits(Rng &rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + rng.Int(0, 9));
    return s;
}

// Gives a 0, two digits, a space and six digits, ten characters in all.
std::string Phone(Rng &rng) { return "0" + Digits(rng, 2) + " " + Digits(rng, 6); }

// Builds sixteen characters in the pattern six letters, two digits, a letter, two digits, a
// letter, three digits, a letter. Only the layout is that of a tax code: the letters and digits
// are random, unrelated to the person's name, and the last letter is drawn like the others instead
// of being computed as a check.
std::string TaxCode(Rng &rng) {
    std::string s;
    // Appends to s by reference, so the calls below must stay in the order of the pattern.
    auto letters = [&](int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>('A' + rng.Int(0, 25));
    };
    letters(6);
    s += Digits(rng, 2);
    letters(1);
    s += Digits(rng, 2);
    letters(1);
    s += Digits(rng, 3);
    letters(1);
    return s;
}

// Changes only A to Z and does not depend on the locale. The bytes of accented letters pass
// through untouched, which MailName relies on to drop them afterwards.
std::string Lower(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Keeps only ASCII letters and digits, so spaces, points, apostrophes and accented letters vanish:
// "Caffè & Dolciumi" becomes "caffdolciumi". Two different names can therefore give the same
// result.
std::string MailName(const std::string &s) {
    std::string out;
    for (unsigned char c : Lower(s))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += static_cast<char>(c);
    // The cut cannot split a multi-byte character, because only ASCII is left by now.
    return out.substr(0, 30);
}

} // namespace

// Gives texts such as "Via Roma, 12" with numbers from 1 to 180. The first pick is wrapped in a
// std::string because + cannot join two plain character pointers.
std::string Street(Rng &rng) {
    return std::string(rng.Pick(kStreetKinds)) + " " + rng.Pick(kStreetNames) + ", " + std::to_string(rng.Int(1, 180));
}

// Builds a party from the seed and the id alone, so calling it again with the same values gives
// the same party and nothing has to be stored between tables. The order of the draws is part of
// the result: a draw added, removed or moved changes the fields that come after it for the parties
// concerned.
Party MakeParty(uint64_t seed, long idCliFor) {
    Rng rng(seed, 1, static_cast<uint64_t>(idCliFor));
    Party p;
    // Ids 11, 108, 205 and 302 take the four foreign entries in turn, and 399 starts again with
    // the first, since 399 / 97 = 4 and 4 % 4 = 0.
    if (idCliFor % 97 == 11) {
        const ForeignParty &f = kForeign[(idCliFor / 97) % 4];
        p.foreign = true;
        p.ragioneSociale1 = f.name;
        p.nomeAbituale = f.shortName;
        p.indirizzo = f.street;
        p.citta = f.city;
        p.provincia = "EE";
        p.partitaIva = Digits(rng, 10);
        p.telefono1 = "+48 " + Digits(rng, 9);
        p.email = "export@" + MailName(f.name) + ".eu";
        // Leaves early, so the postcode, tax code, fax, second name line and second phone keep the
        // defaults of Party.
        return p;
    }
    // Picked before the branch because a company may name the city in its second line, and the
    // address at the end must use the same one.
    const City &city = rng.Pick(kCities);
    const std::string surname = rng.Pick(kSurnames);
    p.privatePerson = rng.Chance(15);
    if (p.privatePerson) {
        const std::string first = rng.Pick(kFirstNames);
        p.ragioneSociale1 = surname + " " + first;
        p.nomeAbituale = surname;
        // A private person gets a tax code but no VAT number, while a company below gets a VAT
        // number and repeats it as its tax code.
        p.codiceFiscale = TaxCode(rng);
        p.email = rng.Chance(60) ? MailName(first) + "." + MailName(surname) + "@libero.it" : "";
    } else {
        const std::string activity = rng.Pick(kActivities);
        // The four forms are surname with company form, the same with "F.lli" in front, activity
        // with surname and company form, and a sole trader with a first name. Only the last one
        // fills the second name line here.
        switch (rng.Int(0, 3)) {
        case 0:
            p.ragioneSociale1 = surname + " " + rng.Pick(kCompanyForms);
            break;
        case 1:
            p.ragioneSociale1 = "F.lli " + surname + " " + rng.Pick(kCompanyForms);
            break;
        case 2:
            p.ragioneSociale1 = activity + " " + surname + " " + rng.Pick(kCompanyForms);
            break;
        default:
            p.ragioneSociale1 = activity + " di " + surname + " " + rng.Pick(kFirstNames);
            p.ragioneSociale2 = "Ditta individuale";
        }
        // The limit counts bytes, so an accented letter takes more than one place in UTF-8. The
        // longest name from the present lists is "Forniture Alberghiere di Pellegrini Maria
        // Grazia" with 48, so longer words added to the lists are what would bring the short form
        // into play.
        if (p.ragioneSociale1.size() > 50) p.ragioneSociale1 = surname + " " + rng.Pick(kCompanyForms);
        // This can replace the "Ditta individuale" set above, so a sole trader does not
        // necessarily keep that text.
        if (rng.Chance(20)) p.ragioneSociale2 = std::string("Sede operativa di ") + city.name;
        p.nomeAbituale = surname;
        p.partitaIva = Digits(rng, 11);
        p.codiceFiscale = p.partitaIva;
        p.email = rng.Chance(80) ? "info@" + MailName(surname + activity) + ".it" : "";
        p.fax = rng.Chance(40) ? Phone(rng) : "";
    }
    // From here on private persons and companies share the same steps. The fax was set in the
    // company branch, so private persons have none.
    p.indirizzo = Street(rng);
    p.indirizzo2 = rng.Chance(10) ? "Zona industriale" : "";
    p.cap = city.cap;
    p.citta = city.name;
    p.provincia = city.province;
    p.telefono1 = Phone(rng);
    // The second number follows the mobile pattern, a 3 with two digits and then seven more, and
    // stays empty for the parties that fail the draw.
    p.telefono2 = rng.Chance(30) ? "3" + Digits(rng, 2) + " " + Digits(rng, 7) : "";
    return p;
}

// Depends only on the seed and the index, like MakeParty, but with 2 instead of 1 as the second
// generator value, so party 7 and article 7 do not share their draws.
Article MakeArticle(uint64_t seed, long index) {
    Rng rng(seed, 2, static_cast<uint64_t>(index));
    const Family &family = kFamilies[rng.Next() % (sizeof kFamilies / sizeof kFamilies[0])];
    Article a;
    a.famiglia = family.name;
    char code[24];
    // The index is part of the code, so two articles cannot have the same one even within a
    // family: index 42 in FERRAMENTA gives "FER-000042". Six digits are a minimum width, and
    // larger indexes simply make the code longer.
    std::snprintf(code, sizeof code, "%s-%06ld", family.prefix, index);
    a.codice = code;
    // Taken from the chosen family's own list, so the text suits the unit and VAT id. Many
    // articles share a description, and the code is what tells them apart.
    a.descrizione = family.items[rng.Next() % family.itemCount];
    if (rng.Chance(30)) a.descrizione += " – mod. " + std::to_string(rng.Int(100, 999));
    a.um = family.um;
    a.idTabIva = family.idTabIva;
    // Prices are in ten-thousandths of a euro, so the factor 100 makes whole cents, from 5000 for
    // 0.50 to 25000000 for 2,500.00.
    a.prezzoListino = rng.Int(50, 250000) * 100;          // whole cents
    // Adding 1 to 99 puts digits below the cent: 5000 + 37 is 0.5037. Code that rounds or compares
    // prices meets such values in a few articles.
    if (rng.Chance(5)) a.prezzoListino += rng.Int(1, 99); // four decimals
    return a;
}

// Adds whole numbered lines until the size reaches minChars, so the result can exceed it by part
// of a line but never falls short. The size is in bytes, not characters. A minimum of zero returns
// an empty text without a draw.
std::string LongNote(Rng &rng, size_t minChars) {
    std::string note;
    for (long n = 1; note.size() < minChars; ++n) {
        // The break goes before each line but the first, so the note does not end with an empty
        // line.
        if (!note.empty()) note += "\r\n";
        note += std::to_string(n) + ") " + rng.Pick(kNoteLines);
    }
    return note;
}

std::string ShortNote(Rng &rng) {
    std::string note = rng.Pick(kNoteLines);
    // The first line is already in place, so a draw of 3 adds two more and a draw of 1 adds none.
    // Lines are picked independently and may repeat within a note.
    for (long lines = rng.Int(1, 3); lines > 1; --lines) note += std::string("\r\n") + rng.Pick(kNoteLines);
    return note;
}

// Takes the caller's generator and advances it, so the remark depends on the draws made before the
// call.
std::string DocumentRemark(Rng &rng) { return rng.Pick(kRemarks); }

} // namespace velmo
