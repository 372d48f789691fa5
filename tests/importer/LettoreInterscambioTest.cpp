// The interchange reader: line ends, decoding, the end of the file.
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/LettoreRecord.h"
#include "importer/interscambio/ValoriInterscambio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the whole text through the reader and collects lines until LeggiRiga returns false. The
// encoding is asked for only after the last line, and a null pointer skips it.
std::vector<std::string> TutteLeRighe(const std::string &bytes, CodificaInterscambio *codifica = nullptr) {
    LettoreInterscambio lettore(std::make_unique<std::istringstream>(bytes));
    std::vector<std::string> righe;
    std::string riga;
    while (lettore.LeggiRiga(riga)) righe.push_back(riga);
    if (codifica) *codifica = lettore.Codifica();
    return righe;
}

struct CasoFineRiga {
    const char *nome;
    std::string bytes;
    std::vector<std::string> righe;
};

TEST(LettoreInterscambio, SplitsAtEveryKindOfLineEnd) {
    // In the mixed case "d\r\r\n" gives "d" and then an empty line: the first CR ends "d", and the
    // CR LF after it is one line end, not two. A final line end opens no further line, so "\r\n"
    // alone is one empty line while an empty file has none.
    const CasoFineRiga casi[] = {
        {"CR LF", "12\r\nT\r\n", {"12", "T"}},
        {"LF", "12\nT\n", {"12", "T"}},
        {"lone CR", "12\rT\r", {"12", "T"}},
        {"mixed, empty lines kept", "a\r\n\r\nb\rc\n\nd\r\r\n", {"a", "", "b", "c", "", "d", ""}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"blanks and tabs kept", " 0 \r\n\tx \r\n", {" 0 ", "\tx "}},
    };
    for (const auto &caso : casi) EXPECT_EQ(TutteLeRighe(caso.bytes), caso.righe) << caso.nome;
}

TEST(LettoreInterscambio, LineEndsAcrossBlockBoundariesAndLongLines) {
    // The reader works in 64 KiB blocks: put a CR LF exactly across the
    // boundary, then a line longer than a block.
    const std::string primo(65535, 'x');
    // 200000 bytes is more than three blocks of 65536, so this line has to be pieced together from
    // several reads.
    const std::string lunga(200000, 'y');
    // The 65535 x's fill offsets 0 to 65534, so the CR is the last byte of the first block and the
    // LF the first of the second. Taken as two line ends, they would add an empty line and make
    // five lines.
    const std::string bytes = primo + "\r\n" + "b\r" + lunga + "\r\nfine\r\n";
    const std::vector<std::string> righe = TutteLeRighe(bytes);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0], primo);
    EXPECT_EQ(righe[1], "b");
    EXPECT_EQ(righe[2], lunga);
    EXPECT_EQ(righe[3], "fine");
}

TEST(LettoreInterscambio, DecodesWindows1252WithoutGuessing) {
    CodificaInterscambio codifica;
    // euro, typographic quotes, en and em dash, e grave, the undefined 0x81,
    // and two bytes that would be valid UTF-8 for e grave.
    const auto righe = TutteLeRighe("\x80 \x93x\x94 \x96\x97 \xE8 \x81 \xC3\xA8\r\n", &codifica);
    // Without a byte order mark the text is taken as Windows-1252, even though it holds a valid
    // UTF-8 pair.
    EXPECT_EQ(codifica, CodificaInterscambio::Windows1252);
    ASSERT_EQ(righe.size(), 1u);
    // Lines come out in UTF-8. The undefined 0x81 passes through as U+0081, and C3 A8 stays two
    // characters instead of becoming one e grave.
    EXPECT_EQ(righe[0], "\u20AC \u201Cx\u201D \u2013\u2014 \u00E8 \u0081 \u00C3\u00A8");
}

TEST(LettoreInterscambio, ByteOrderMarkSelectsUnicode) {
    CodificaInterscambio codifica;
    auto righe = TutteLeRighe("\xEF\xBB\xBF\xC3\xA8\xE2\x82\xAC\r\nx\r\n", &codifica);
    EXPECT_EQ(codifica, CodificaInterscambio::Utf8);
    // The mark selects the encoding and is not part of the first line.
    EXPECT_EQ(righe, (std::vector<std::string>{"\u00E8\u20AC", "x"}));

    // Bytes that are not UTF-8 after a UTF-8 mark become U+FFFD.
    righe = TutteLeRighe("\xEF\xBB\xBF"
                         "a\xE8z\r\n");
    // E8 would open a three-byte sequence, but "z" cannot continue it: only E8 is replaced and "z"
    // is kept. The literal is split after BF because the "a" would otherwise be read as another
    // hex digit of that escape.
    EXPECT_EQ(righe, (std::vector<std::string>{"a\uFFFDz"}));

    // UTF-16 little endian: "è€" CR LF "😀" (a surrogate pair).
    righe = TutteLeRighe(std::string("\xFF\xFE\xE8\x00\xAC\x20\x0D\x00\x0A\x00\x3D\xD8\x00\xDE", 14), &codifica);
    EXPECT_EQ(codifica, CodificaInterscambio::Utf16LE);
    // The units D83D and DE00 must be joined into the single character U+1F600.
    EXPECT_EQ(righe, (std::vector<std::string>{"\u00E8\u20AC", "\U0001F600"}));

    // The explicit length is needed because the bytes contain zeros, at which a plain literal
    // would be cut. Here a lone CR ends the first line and "A" has no line end.
    righe = TutteLeRighe(std::string("\xFE\xFF\x00\xE8\x00\x0D\x00\x41", 8), &codifica);
    EXPECT_EQ(codifica, CodificaInterscambio::Utf16BE);
    EXPECT_EQ(righe, (std::vector<std::string>{"\u00E8", "A"}));

    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 little endian mark FF FE, so the longer
    // one has to win.
    righe = TutteLeRighe(std::string("\xFF\xFE\x00\x00\xAC\x20\x00\x00\x0A\x00\x00\x00", 12), &codifica);
    EXPECT_EQ(codifica, CodificaInterscambio::Utf32LE);
    EXPECT_EQ(righe, (std::vector<std::string>{"\u20AC"}));
}

TEST(LettoreInterscambio, MemoTerminatorBytesDecodeToTheTerminatorLine) {
    const std::string bytes = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>\r\n";
    const auto righe = TutteLeRighe(bytes);
    ASSERT_EQ(righe.size(), 1u);
    // The pound sign is the single byte A3 in the file and two bytes in UTF-8, so the comparison
    // holds only on the decoded line.
    EXPECT_EQ(righe[0], TERMINATORE_MEMO);
    EXPECT_EQ(righe[0].size(), 37u); // 35 characters, two of them two bytes long
}

TEST(LettoreInterscambio, SaysWhenTheFileHasEnded) {
    LettoreInterscambio lettore(std::make_unique<std::istringstream>("CondPag\r\n 2 \r\n"));
    std::string riga;
    ASSERT_TRUE(lettore.LeggiRiga(riga));
    ASSERT_TRUE(lettore.LeggiRiga(riga));
    EXPECT_EQ(riga, " 2 ");
    // Old content shows that a failed read empties the string instead of leaving the previous line
    // in it.
    riga = "vecchia";
    EXPECT_FALSE(lettore.LeggiRiga(riga));
    EXPECT_TRUE(riga.empty());
    EXPECT_FALSE(lettore.LeggiRiga(riga));
    // The two calls that failed at the end are not counted.
    EXPECT_EQ(lettore.RigheLette(), 2);
}

TEST(LettoreInterscambio, ReadsAFileOnDiskAndReportsAMissingOneWithItsPath) {
    const std::string percorso = ::testing::TempDir() + "NVlettore.tmp";
    {
        // Binary mode keeps the CR LF pairs as written on every platform; the enclosing block
        // closes the file before the reader opens it.
        std::ofstream file(percorso, std::ios::binary);
        file << " 3 \r\nT\r\nTabellaAspettoBeni\r\n";
    }
    LettoreInterscambio lettore(percorso);
    std::string riga;
    std::vector<std::string> righe;
    while (lettore.LeggiRiga(riga)) righe.push_back(riga);
    EXPECT_EQ(righe, (std::vector<std::string>{" 3 ", "T", "TabellaAspettoBeni"}));
    std::remove(percorso.c_str());

    try {
        // The constructor itself must throw, before any line is asked for.
        LettoreInterscambio lettore(std::string("/nonexistent/NV1234.tmp"));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/NV1234.tmp"), std::string::npos);
    }
}

// A record is read by its layout: a memo takes its lines up to the
// terminator, any other value one line; where it stops short the reader says
// which value and at which line.
TEST(LettoreRecord, ReadsByTheLayoutAndSaysWhereARecordStopsShort) {
    // The memo sits between two one-line values, so the last one shows that reading resumes right
    // after the terminator.
    const ValoreTracciato valori[] = {
        {"id", GenereValore::Intero}, {"Note", GenereValore::Memo}, {"Nome", GenereValore::Testo}};
    const SezioneTracciato tracciato{"Prova", valori, 3};
    const std::string fine = "@#\xA3$%&/()=?<>FINE MEMO@#\xA3$%&/()=?<>\r\n"; // the terminator's bytes
    struct Caso {
        const char *nome;
        std::string bytes;
        bool letto;
        std::vector<std::string> righe; // when read
        RecordInterrotto dove;          // when not
    };
    const Caso casi[] = {
        {"whole", "7\r\nuno\r\n\r\ndue\r\n" + fine + "Rossi\r\n", true, {"7", "uno\n\ndue", "Rossi"}, {}},
        {"empty memo", "7\r\n" + fine + "\r\n", true, {"7", "", ""}, {}},
        {"ends in the memo", "7\r\nuno\r\n", false, {}, {1, 3, true}},
        {"ends before a value", "7\r\n" + fine, false, {}, {2, 3, true}},
        {"terminator for a value", fine + "x\r\n", false, {}, {0, 1, false}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        LettoreInterscambio file(std::make_unique<std::istringstream>(caso.bytes));
        std::vector<std::string> righe;
        std::vector<long long> numeri;
        RecordInterrotto dove;
        ASSERT_EQ(LeggiRecord(file, tracciato, righe, &numeri, dove), caso.letto);
        if (caso.letto) {
            EXPECT_EQ(righe, caso.righe);
            EXPECT_EQ(numeri, (std::vector<long long>{1, 2, caso.righe[1].empty() ? 3 : 6}));
        } else {
            EXPECT_EQ(dove.Valore, caso.dove.Valore);
            EXPECT_EQ(dove.Riga, caso.dove.Riga);
            EXPECT_EQ(dove.Finito, caso.dove.Finito);
        }
    }
}

} // namespace
