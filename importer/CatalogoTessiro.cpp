// Reading the column descriptions from RDB$RELATION_FIELDS and RDB$FIELDS.
#include "importer/CatalogoTessiro.h"

#include "nvdb/Database.h"
#include "nvdb/Recordset.h"

namespace {

// RDB$FIELD_TYPE codes.
ColonnaTessiro Descrivi(long tipo, long lunghezza, long caratteri, long scala)
{
    // Starts as Altro with zero sizes, which is what a type code without a case below keeps.
    ColonnaTessiro colonna;
    switch (tipo) {
    case 14:  // CHAR
    case 37:  // VARCHAR
        colonna.Genere = ColonnaTessiro::Tipo::Testo;
        // The length in characters is preferred because the other one counts bytes: a VARCHAR(50)
        // in UTF8 has 50 characters but 200 bytes. The byte length serves when the character count
        // is null, which arrives here as 0.
        colonna.Caratteri = static_cast<int>(caratteri > 0 ? caratteri : lunghezza);
        break;
    case 7:   // SMALLINT
    case 8:   // INTEGER
    case 16:  // BIGINT
        colonna.Genere = ColonnaTessiro::Tipo::Intero;
        colonna.Byte = tipo == 7 ? 2 : tipo == 8 ? 4 : 8;
        // NUMERIC and DECIMAL columns can be stored as scaled integers: a NUMERIC(9,2) is an
        // INTEGER with scale -2, so it stays Intero and only the scale tells it from a whole
        // number.
        colonna.Scala = static_cast<int>(scala);
        break;
    case 10:  // FLOAT
    case 27:  // DOUBLE PRECISION
        colonna.Genere = ColonnaTessiro::Tipo::Reale;
        colonna.Byte = tipo == 10 ? 4 : 8;
        break;
    case 12:  // DATE
    case 35:  // TIMESTAMP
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

} // namespace

CatalogoTessiro CatalogoTessiro::Leggi(NVDB::DatabaseBase& database)
{
    CatalogoTessiro catalogo;
    boost::shared_ptr<NVDB::RecordsetBase> colonne = database.CreateRecordset(NVDB::FO_RO);
    // The names are trimmed because the catalogue can pad them with blanks, and a padded name
    // would not match the keys that Colonna builds. The type comes from the domain behind each
    // column. A column refuses null if its own flag or, failing that, its domain's flag says so.
    colonne->Open("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELLA, TRIM(RF.RDB$FIELD_NAME) AS COLONNA, "
                  "F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_LENGTH AS LUNGHEZZA, "
                  "F.RDB$CHARACTER_LENGTH AS CARATTERI, F.RDB$FIELD_SCALE AS SCALA, "
                  "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NON_NULLA "
                  "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                  "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0",
                  "", "");
    // Turns null into 0, which Descrivi reads as "no character length" and the NON_NULLA test as
    // "null allowed".
    auto numero = [&](const char* nome) -> long {
        const NVDB::Variant& valore = colonne->Field(nome);
        return valore.IsNull() ? 0 : valore.GetLong();
    };
    while (!colonne->IsEOF()) {
        ColonnaTessiro colonna = Descrivi(numero("TIPO"), numero("LUNGHEZZA"), numero("CARATTERI"), numero("SCALA"));
        colonna.NonNulla = numero("NON_NULLA") != 0;
        catalogo.Aggiungi(colonne->Field("TABELLA").GetString(), colonne->Field("COLONNA").GetString(), colonna);
        colonne->MoveNext();
    }
    colonne->Close();
    return catalogo;
}

void CatalogoTessiro::Aggiungi(const std::string& tabella, const std::string& colonna,
                               const ColonnaTessiro& descrizione)
{
    // Describing the same column again replaces the earlier description.
    colonne_[tabella + "." + colonna] = descrizione;
}

// The names must be in the catalogue's own spelling, since the key is compared case by case;
// Firebird stores unquoted names in capitals. The pointer belongs to the catalogue and lasts as
// long as it does.
const ColonnaTessiro* CatalogoTessiro::Colonna(const std::string& tabella, const std::string& colonna) const
{
    const auto trovata = colonne_.find(tabella + "." + colonna);
    return trovata == colonne_.end() ? nullptr : &trovata->second;
}
