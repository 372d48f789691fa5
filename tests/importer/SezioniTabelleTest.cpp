// The nine master table sections imported into a fresh database.
#include "tests/importer/ProvaImportazione.h"

#include "nvdb/Database.h"

#include <gtest/gtest.h>

namespace {

using namespace provaimportazione;

// A section is its name, a line with the number of records, then one line for each field. The nine
// sections share one reader, so a section that took a line too many or too few would leave the
// next one looking for its name in the wrong place.
TEST(SezioniTabelle, NineSectionsStoreTheirValuesAndRestartTheirSequences) {
    ImportazioneDiProva prova;
    // Both sequences start above anything the fragment holds, so the 12 and the 0 read further
    // down show that a restart can also lower a sequence.
    prova.Prepara(
        {"ALTER SEQUENCE GEN_TAB_BANCHE_ID RESTART WITH 100", "ALTER SEQUENCE GEN_TAB_PRODUTTORI_ID RESTART WITH 50"});
    // Counts carry blanks around them and must still be read as numbers. The banks come as 5, 12,
    // 3 so that the highest id is neither the last one nor the record count. The CondPag record
    // has fifteen lines: id, description, four groups of days, end of month and percentage, then
    // the RICEVUTA_BANCARIA value.
    const auto file = Lettore(Frammento({
        "TabellaAspettoBeni",
        " 1 ",
        "3",
        "Scatole",
        "BancheAppoggio",
        " 3 ",
        "5",
        "Banca Cinque",
        "",
        "01005",
        "03200",
        "12",
        "Banca Dodici",
        "Filiale 2",
        "",
        "",
        "3",
        "Banca Tre",
        "",
        "",
        "",
        "TabellaCausaliTrasporto",
        " 4 ",
        "1",
        "Vendita",
        "S",
        "2",
        "Reso",
        "s",
        "3",
        "Conto visione",
        "S ",
        "4",
        "Omaggio",
        "N",
        "CondPag",
        " 1 ",
        "7",
        "30/60",
        "30",
        "S",
        "12.5",
        "",
        "",
        "",
        "90",
        "N",
        " 7 ",
        "120",
        "",
        "1E+1",
        "S",
        "TabellaIVA",
        " 2 ",
        "22",
        "IVA 22%",
        "22",
        "4",
        "Esente art. 10",
        "",
        "TabellaProduttori",
        " -2 ",
        "TabellaVettori",
        " 1 ",
        "9",
        "Corriere",
        "Via Roma 1",
        "",
        "Milano",
        "01234567890",
        "",
        "CausPrim",
        " 3 ",
        "1",
        "Nota di credito",
        "P",
        "2",
        "Incasso fattura",
        "I",
        "3",
        "Pagamento",
        "p",
        "TabellaContiCorrenti",
        " 1 ",
        "2",
        "Conto è € “uno” – ok",
    }));

    // The calls follow the order of the sections in the fragment, because the reader only moves
    // forward.
    prova.Importa.ImportaSezione(*file, "TabellaAspettoBeni");
    prova.Importa.ImportaSezione(*file, "BancheAppoggio");
    prova.Importa.ImportaSezione(*file, "TabellaCausaliTrasporto");
    prova.Importa.ImportaSezione(*file, "CondPag");
    prova.Importa.ImportaSezione(*file, "TabellaIVA");
    prova.Importa.ImportaSezione(*file, "TabellaProduttori");
    prova.Importa.ImportaSezione(*file, "TabellaVettori");
    prova.Importa.ImportaSezione(*file, "CausPrim");
    prova.Importa.ImportaSezione(*file, "TabellaContiCorrenti");
    prova.Conferma();
    std::string resto;
    EXPECT_FALSE(file->LeggiRiga(resto)) << "every line read, no more";

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"3", "Scatole"}}));
    // The single record has id 3, so the sequence follows the id and not the count of 1.
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_ASPETTO_BENI_ID"), 3);

    // The empty lines hold their place, so 01005 lands in ABI and not in DESCRIZIONE2. The bank
    // codes are kept as text, with their leading zeros.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_BANCA, DESCRIZIONE1, DESCRIZIONE2, ABI, CAB FROM TAB_BANCHE ORDER BY ID_BANCA"),
              (Righe{{"3", "Banca Tre", "", "", ""},
                     {"5", "Banca Cinque", "", "01005", "03200"},
                     {"12", "Banca Dodici", "Filiale 2", "", ""}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_BANCHE_ID"), 12) << "the highest id, not the last nor the count";

    // Only an exact S gives T: the lowercase s, the S followed by a blank and the N all give F, so
    // this line is neither trimmed nor compared without regard to case.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_RECORD, FATTURARE_DDT FROM TAB_CAUS_TRASPORTO ORDER BY ID_RECORD"),
              (Righe{{"1", "T"}, {"2", "F"}, {"3", "F"}, {"4", "F"}}));

    // Empty days and percentages become 0, while an empty end of month stays empty. Numbers are
    // stored by value: " 7 " reads back as 7 and "1E+1" as 10.
    EXPECT_EQ(Leggi(prova.Database,
                    "SELECT ID_COND_PAG, DESCRIZIONE, GIORNI_1, FINE_MESE_1, PERCENTUALE_1, GIORNI_2, FINE_MESE_2, "
                    "PERCENTUALE_2, GIORNI_3, FINE_MESE_3, PERCENTUALE_3, GIORNI_4, FINE_MESE_4, PERCENTUALE_4, "
                    "RICEVUTA_BANCARIA FROM TAB_COND_PAG"),
              (Righe{{"7", "30/60", "30", "S", "12.5", "0", "", "0", "90", "N", "7", "120", "", "10", "S"}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_COND_PAG_ID"), 7);

    // An empty rate is stored as 0.
    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_TAB_IVA, DESCRIZIONE, ALIQUOTA FROM TAB_IVA ORDER BY ID_TAB_IVA"),
              (Righe{{"4", "Esente art. 10", "0"}, {"22", "IVA 22%", "22"}}));

    // The count of -2 is taken as no records: nothing is stored, no further line is read, and the
    // next section finds its name straight away.
    EXPECT_TRUE(Leggi(prova.Database, "SELECT * FROM TAB_PRODUTTORI").empty());
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_PRODUTTORI_ID"), 0) << "an empty section restarts with 0";

    EXPECT_EQ(Leggi(prova.Database, "SELECT ID_VETTORE, DESCRIZIONE1, DESCRIZIONE2, DESCRIZIONE3, DESCRIZIONE4, "
                                    "PARTITA_IVA, ISCRIZIONE_ALBO FROM TAB_VETTORI"),
              (Righe{{"9", "Corriere", "Via Roma 1", "", "Milano", "01234567890", ""}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_VETTORI_ID"), 9);

    EXPECT_EQ(
        Leggi(prova.Database,
              "SELECT ID_CAUS_PRIM, DESCRIZIONE, ACQ_VEND, NOTA_ACCREDITO FROM TAB_CAUS_PRIM ORDER BY 1"),
        (Righe{{"1", "Nota di credito", "A", "T"}, {"2", "Incasso fattura", "V", "F"}, {"3", "Pagamento", "V", "F"}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_CAUS_PRIM_ID"), 3);

    // The accented letter, euro sign, curly quotes and dash must come back as the same characters.
    EXPECT_EQ(Leggi(prova.Database, "SELECT DESCRIZIONE FROM TAB_CONTI_CORRENTI"), (Righe{{"Conto è € “uno” – ok"}}));
    EXPECT_EQ(ValoreSequenza(prova.Database, "GEN_TAB_CONTI_CORRENTI_ID"), 2);
}

TEST(SezioniTabelle, TextsAreStoredAsUtf8WhateverTheFileEncoding) {
    // The same descriptions in Windows-1252 bytes and in UTF-8 after a
    // byte-order mark; the last one is Windows-1252 bytes that happen to be
    // valid UTF-8, and stays two characters.
    ImportazioneDiProva prova;
    // The second description is the two characters U+00C3 and U+00A8, whose Windows-1252 bytes C3
    // A8 are also the UTF-8 form of a single è. Without a byte-order mark they must not be taken
    // for UTF-8.
    const auto cp1252 = Lettore(
        Frammento({"TabellaAspettoBeni", " 2 ", "1", "Caff\u00E8 \u20AC 5 \u201Cok\u201D", "2", "\u00C3\u00A8"}));
    prova.Importa.ImportaSezione(*cp1252, "TabellaAspettoBeni");
    // These bytes go to the reader without Frammento, since they are UTF-8 already and bring their
    // own mark and line ends. The mark must not become part of the section name, or the exact
    // match would fail.
    const auto utf8 = Lettore("\xEF\xBB\xBF"
                              "TabellaProduttori\r\n 1 \r\n1\r\nCaff\u00E8 \u20AC 5 \u201Cok\u201D\r\n");
    prova.Importa.ImportaSezione(*utf8, "TabellaProduttori");
    prova.Conferma();
    // CHAR_LENGTH counts characters: the first text has 14 of them in 21 UTF-8 bytes, so a text
    // encoded twice or kept as raw bytes would show a different length.
    EXPECT_EQ(
        Leggi(prova.Database, "SELECT DESCRIZIONE, CHAR_LENGTH(DESCRIZIONE) FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD"),
        (Righe{{"Caff\u00E8 \u20AC 5 \u201Cok\u201D", "14"}, {"\u00C3\u00A8", "2"}}));
    EXPECT_EQ(Leggi(prova.Database, "SELECT DESCRIZIONE FROM TAB_PRODUTTORI"),
              (Righe{{"Caff\u00E8 \u20AC 5 \u201Cok\u201D"}}));
}

TEST(SezioniTabelle, SectionNameMustMatchExactly) {
    ImportazioneDiProva prova;
    // In turn: a wrong case, a trailing blank, the name of another section, and an empty line.
    for (const char *nome : {"tabellaIVA", "TabellaIVA ", "CondPag", ""}) {
        // The count of 0 would make a complete empty section, so the name alone causes the stop.
        const auto file = Lettore(Frammento({nome, " 0 "}));
        // The message carries the section asked for, not the name found in the file.
        EXPECT_EQ(TestoArresto([&] { prova.Importa.ImportaSezione(*file, "TabellaIVA"); }),
                  "Errore nella struttura del file da importare: TabellaIVA")
            << '"' << nome << '"';
        prova.Importa.BaseDati->BeginTransaction(); // the stop rolled the last one back
    }
}

} // namespace
