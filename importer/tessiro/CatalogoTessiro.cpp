// Reading the column descriptions from RDB$RELATION_FIELDS and RDB$FIELDS,
// with each text's character set from RDB$CHARACTER_SETS.
#include "importer/tessiro/CatalogoTessiro.h"

#include "nvdb/Database.h"
#include "nvdb/Recordset.h"
#include "nvdb/fb/Statement.h"
#include "nvdb/fb/Transaction.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

const char SQL_COLONNE[] =
    "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELLA, TRIM(RF.RDB$FIELD_NAME) AS COLONNA, "
    "F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_LENGTH AS LUNGHEZZA, "
    "F.RDB$CHARACTER_LENGTH AS CARATTERI, F.RDB$FIELD_SCALE AS SCALA, "
    "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NON_NULLA, "
    "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(4000)) AS PREDEFINITO, "
    "TRIM(CS.RDB$CHARACTER_SET_NAME) AS INSIEME, CS.RDB$BYTES_PER_CHARACTER AS BYTE_CARATTERE "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = COALESCE(F.RDB$CHARACTER_SET_ID, "
    "(SELECT S.RDB$CHARACTER_SET_ID FROM RDB$DATABASE D JOIN RDB$CHARACTER_SETS S "
    "ON S.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME), 0) "
    "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0";

// RDB$FIELD_TYPE codes.
ColonnaTessiro Descrivi(long tipo, long lunghezza, long caratteri, long scala) {
    ColonnaTessiro colonna;
    switch (tipo) {
    case 14: // CHAR
    case 37: // VARCHAR
        colonna.Genere = ColonnaTessiro::Tipo::Testo;
        colonna.Caratteri = static_cast<int>(caratteri > 0 ? caratteri : lunghezza);
        colonna.Fissa = tipo == 14;
        break;
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT
        colonna.Genere = ColonnaTessiro::Tipo::Intero;
        colonna.Byte = tipo == 7 ? 2 : tipo == 8 ? 4 : 8;
        colonna.Scala = static_cast<int>(scala);
        break;
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        colonna.Genere = ColonnaTessiro::Tipo::Reale;
        colonna.Byte = tipo == 10 ? 4 : 8;
        break;
    case 12: // DATE
    case 35: // TIMESTAMP
        colonna.Genere = ColonnaTessiro::Tipo::Data;
        break;
    case 261:
        colonna.Genere = ColonnaTessiro::Tipo::Blob;
        break;
    default:
        break;
    }
    return colonna;
}

// One row of SQL_COLONNE into the catalogue, its columns read by name:
// `numero` gives 0 for a null, `testo` an empty text. A text's field names
// its set (the engine gives a column declared without one the database's
// default when it is made); a field without one takes the database's
// default, and a database without a default has NONE (id 0).
void AggiungiRiga(CatalogoTessiro& catalogo, const std::function<long(const char*)>& numero,
                  const std::function<std::string(const char*)>& testo, bool predefinitoNullo) {
    ColonnaTessiro colonna = Descrivi(numero("TIPO"), numero("LUNGHEZZA"), numero("CARATTERI"), numero("SCALA"));
    if (colonna.Genere == ColonnaTessiro::Tipo::Testo) {
        const std::string insieme = testo("INSIEME");
        if (!insieme.empty()) colonna.Insieme = insieme;
        colonna.ByteCarattere = std::max(1, static_cast<int>(numero("BYTE_CARATTERE")));
    }
    colonna.NonNulla = numero("NON_NULLA") != 0;
    if (!predefinitoNullo) colonna.Predefinito = CostantePredefinita(testo("PREDEFINITO"));
    catalogo.Aggiungi(testo("TABELLA"), testo("COLONNA"), colonna);
}

} // namespace

CatalogoTessiro CatalogoTessiro::Leggi(NVDB::DatabaseBase& database) {
    CatalogoTessiro catalogo;
    boost::shared_ptr<NVDB::RecordsetBase> colonne = database.CreateRecordset(NVDB::FO_RO);
    colonne->Open(SQL_COLONNE, "", "");
    auto numero = [&](const char* nome) -> long {
        const NVDB::Variant& valore = colonne->Field(nome);
        return valore.IsNull() ? 0 : valore.GetLong();
    };
    auto testo = [&](const char* nome) { return colonne->Field(nome).GetString(); };
    while (!colonne->IsEOF()) {
        AggiungiRiga(catalogo, numero, testo, colonne->Field("PREDEFINITO").IsNull());
        colonne->MoveNext();
    }
    colonne->Close();
    return catalogo;
}

CatalogoTessiro CatalogoTessiro::Leggi(NVDB::fb::Attachment& tessiro) {
    CatalogoTessiro catalogo;
    NVDB::fb::Transaction transazione(tessiro, NVDB::fb::AccessMode::Read);
    transazione.Start();
    {
        NVDB::fb::Statement colonne(transazione);
        colonne.Execute(SQL_COLONNE);
        auto numero = [&](const char* nome) -> long {
            const int c = colonne.ColumnNum(nome);
            return colonne.IsNull(c) ? 0 : static_cast<long>(colonne.GetInt64(c));
        };
        auto testo = [&](const char* nome) {
            const int c = colonne.ColumnNum(nome);
            return colonne.IsNull(c) ? std::string() : colonne.GetString(c);
        };
        while (colonne.Fetch()) AggiungiRiga(catalogo, numero, testo, colonne.IsNull(colonne.ColumnNum("PREDEFINITO")));
    }
    transazione.Commit();
    return catalogo;
}

void CatalogoTessiro::Aggiungi(const std::string& tabella, const std::string& colonna,
                               const ColonnaTessiro& descrizione) {
    colonne_[tabella + "." + colonna] = descrizione;
}

const ColonnaTessiro* CatalogoTessiro::Colonna(const std::string& tabella, const std::string& colonna) const {
    const auto trovata = colonne_.find(tabella + "." + colonna);
    return trovata == colonne_.end() ? nullptr : &trovata->second;
}

std::optional<std::string> CostantePredefinita(const std::string& clausola) {
    std::size_t i = 0;
    auto spazi = [&] {
        while (i < clausola.size() && std::isspace(static_cast<unsigned char>(clausola[i]))) ++i;
    };
    spazi();
    const std::string parola = "DEFAULT";
    for (std::size_t k = 0; k < parola.size(); ++k, ++i)
        if (i >= clausola.size() || std::toupper(static_cast<unsigned char>(clausola[i])) != parola[k])
            return std::nullopt;
    spazi();
    std::size_t fine = clausola.size();
    while (fine > i && std::isspace(static_cast<unsigned char>(clausola[fine - 1]))) --fine;
    const std::string resto = clausola.substr(i, fine - i);
    if (resto.size() >= 2 && resto.front() == '\'' && resto.back() == '\'') {
        std::string testo;
        for (std::size_t k = 1; k + 1 < resto.size(); ++k) {
            if (resto[k] == '\'') {
                if (resto[k + 1] != '\'') return std::nullopt; // two literals joined: not a single constant
                ++k;
            }
            testo.push_back(resto[k]);
        }
        return testo;
    }
    std::size_t k = resto.size() > 0 && (resto[0] == '-' || resto[0] == '+') ? 1 : 0;
    bool cifre = false, punto = false;
    for (; k < resto.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(resto[k])))
            cifre = true;
        else if (resto[k] == '.' && !punto)
            punto = true;
        else
            return std::nullopt;
    }
    if (!cifre) return std::nullopt;
    return resto;
}
