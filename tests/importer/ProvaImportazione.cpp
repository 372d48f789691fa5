// Shared fixtures of the importer tests.
#include "tests/importer/ProvaImportazione.h"

#include "nvdb/Database.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace provaimportazione {

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F.
const char32_t ALTI[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF equal their Windows-1252 byte. The others are
// looked up in ALTI, where the index plus 0x80 is the byte: the euro, 0x20AC, sits at index 0 and
// gives 0x80. A code point found in neither place becomes '?'.
char ByteCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (ALTI[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252(const std::string &utf8) {
    std::string bytes;
    // The header has no increment because each character advances i by its own length, known only
    // after the lead byte has been examined.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        int lunghezza;
        if (b < 0x80) {
            c = b;
            lunghezza = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            lunghezza = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            lunghezza = 3;
        } else {
            c = b & 0x07;
            lunghezza = 4;
        }
        // Each continuation byte adds its low six bits: "à" is C3 A0, so 0x03 shifted by six and
        // joined with 0x20 gives 0xE0. The text must be well-formed UTF-8, since the bytes are
        // taken by position from the length the lead byte announces.
        for (int k = 1; k < lunghezza; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        bytes.push_back(ByteCp1252(c));
        i += static_cast<std::size_t>(lunghezza);
    }
    return bytes;
}

std::string Frammento(const std::vector<std::string> &righe) {
    std::string testo;
    for (const std::string &riga : righe) testo += riga + "\r\n";
    return Cp1252(testo);
}

std::unique_ptr<LettoreInterscambio> Lettore(const std::string &bytes) {
    return std::make_unique<LettoreInterscambio>(std::make_unique<std::istringstream>(bytes));
}

Righe Leggi(const testsupport::TestDatabase &database, const std::string &sql) { return database.Query(sql); }

long long ValoreSequenza(const testsupport::TestDatabase &database, const std::string &sequenza) {
    // A step of 0 makes GEN_ID return the value without advancing the sequence. RDB$DATABASE holds
    // exactly one row, so the query yields one value.
    const Righe righe = Leggi(database, "SELECT GEN_ID(" + sequenza + ", 0) FROM RDB$DATABASE");
    return std::stoll(righe.at(0).at(0));
}

void Esegui(const testsupport::TestDatabase &database, const std::vector<std::string> &istruzioni) {
    database.RunInOneTransaction(istruzioni);
}

std::string TestoArresto(const std::function<void()> &importa) {
    try {
        importa();
    } catch (const ArrestoImportazione &arresto) {
        // An EXPECT rather than an ASSERT, so a wrong exit code is reported and the message still
        // reaches the caller. Exceptions of other types pass through.
        EXPECT_EQ(arresto.CodiceUscita(), 3);
        return arresto.what();
    }
    return "";
}

ImportazioneDiProva::ImportazioneDiProva(const std::string &insieme)
    : Database("test.fdb", testsupport::kTestUser, insieme), Importa([this] {
          InterfacciaEsecuzione interfaccia;
          // The callback keeps a pointer to this fixture and writes to Posizioni, which is
          // declared before Importa and so is already constructed when Importa receives it.
          interfaccia.ImpostaPosizione = [this](int posizione) { Posizioni.push_back(posizione); };
          return interfaccia;
      }()) {
    Database.RunTessiroSchema();
    // The schema is created before this connection opens, so the transaction begun below starts
    // with the tables in place.
    Importa.BaseDati = NVDB::CreateDatabaseFirebird("", Database.Path(), testsupport::kTestUser, "x", "");
    Importa.BaseDati->Connect();
    Importa.BaseDati->BeginTransaction();
}

// Lets go of the importer's database while Database still exists. Nothing is committed here: a
// test that wants its rows kept calls Conferma first.
ImportazioneDiProva::~ImportazioneDiProva() { Importa.BaseDati.reset(); }

void ImportazioneDiProva::Conferma() {
    Importa.BaseDati->Commit();
    Importa.BaseDati->BeginTransaction();
}

void ImportazioneDiProva::Prepara(const std::vector<std::string> &istruzioni) {
    // Esegui has finished its own transaction before Conferma renews the run's. Conferma commits,
    // so rows the importer has already written in the open transaction become permanent too.
    Esegui(Database, istruzioni);
    Conferma();
}

} // namespace provaimportazione
