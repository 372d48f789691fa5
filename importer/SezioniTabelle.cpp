// The master tables: reference tables the customers, articles, documents and
// accounting entries refer to. Each keeps its Velmo identifiers; where Tessiro
// makes identifiers from a sequence it is restarted with the highest one.
#include "importer/Importatore.h"

#include "importer/ValoriInterscambio.h"
#include "nvdb/Recordset.h"
#include "nvdb/Variant.h"

#include <algorithm>
#include <cctype>

namespace {

using C = Conversione;

// Each entry pairs a destination column with the conversion for its value. ASPETTO_BENI,
// PRODUTTORI and CONTI_CORRENTI all point at this one array, so a column added here has to exist
// in all three of their database tables.
const ValoreSezione ID_E_DESCRIZIONE[] = {
    {"ID_RECORD", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
};

// ABI and CAB are bank codes, not quantities: as text a code such as 00123 keeps its leading
// zeros, which a numeric conversion would drop.
const ValoreSezione BANCHE[] = {
    {"ID_BANCA", C::IdMassimo},
    {"DESCRIZIONE1", C::Testo},
    {"DESCRIZIONE2", C::Testo},
    {"ABI", C::Testo},
    {"CAB", C::Testo},
};

const ValoreSezione CAUSALI_TRASPORTO[] = {
    {"ID_RECORD", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
    {"FATTURARE_DDT", C::Flag},
};

// The same three conversions repeat for the suffixes 1 to 4: a whole number or zero, a text and a
// real number. FINE_MESE stays text here, unlike FATTURARE_DDT above, which goes through Flag.
const ValoreSezione COND_PAG[] = {
    {"ID_COND_PAG", C::IdMassimo},
    {"DESCRIZIONE", C::Testo},
    {"GIORNI_1", C::InteroOZero},
    {"FINE_MESE_1", C::Testo},
    {"PERCENTUALE_1", C::Reale},
    {"GIORNI_2", C::InteroOZero},
    {"FINE_MESE_2", C::Testo},
    {"PERCENTUALE_2", C::Reale},
    {"GIORNI_3", C::InteroOZero},
    {"FINE_MESE_3", C::Testo},
    {"PERCENTUALE_3", C::Reale},
    {"GIORNI_4", C::InteroOZero},
    {"FINE_MESE_4", C::Testo},
    {"PERCENTUALE_4", C::Reale},
    {"RICEVUTA_BANCARIA", C::Testo},
};

// The identifier uses Id, not IdMassimo as in the other tables, because TABELLA_IVA names no
// generator: there is no sequence to restart, so no highest value is needed.
const ValoreSezione IVA[] = {
    {"ID_TAB_IVA", C::Id},
    {"DESCRIZIONE", C::Testo},
    {"ALIQUOTA", C::Reale},
};

const ValoreSezione VETTORI[] = {
    {"ID_VETTORE", C::IdMassimo},
    {"DESCRIZIONE1", C::Testo},
    {"DESCRIZIONE2", C::Testo},
    {"DESCRIZIONE3", C::Testo},
    {"DESCRIZIONE4", C::Testo},
    {"PARTITA_IVA", C::Testo},
    {"ISCRIZIONE_ALBO", C::Testo},
};

// The description is stored as it stands; its upper-case copy decides
// whether the cause is a credit note.
void DescrizioneCausale(Importatore&, RecordInCorso& record, const ValoreSezione& valore, std::string& riga)
{
    record.Recordset.Field(valore.Colonna).SetString(riga);
    // Appunto carries the description over to NotaDiCredito, which runs for another column of the
    // same record. The upper-casing works on this copy, so the stored text keeps its case.
    record.Appunto = riga;
    // toupper is undefined for negative values, and an accented letter can be one where char is
    // signed; taking the byte as unsigned char avoids that.
    std::transform(record.Appunto.begin(), record.Appunto.end(), record.Appunto.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

// "P" (payment) is a purchase, anything else a sale.
void AcquistoOVendita(Importatore&, RecordInCorso& record, const ValoreSezione& valore, std::string& riga)
{
    // The comparison is exact: "P" gives "A", while "p", an empty line or "P" followed by a space
    // gives "V".
    record.Recordset.Field(valore.Colonna).SetString(riga == "P" ? "A" : "V");
}

// Ignores the line it is handed and judges by Appunto, so DescrizioneCausale must already have run
// for this record.
void NotaDiCredito(Importatore&, RecordInCorso& record, const ValoreSezione& valore, std::string&)
{
    // This is a substring search: "Nota di credito" and "Nota accredito" both give true, since
    // ACCREDITO contains CREDITO, while "Accrediti vari" gives false.
    record.Recordset.Field(valore.Colonna).SetBool(record.Appunto.find("CREDITO") != std::string::npos);
}

// DESCRIZIONE must stay ahead of NOTA_ACCREDITO, whose rule reads the note the description's rule
// leaves. A Regola or Calcolato entry needs its function as third member; the plain conversions
// have none.
const ValoreSezione CAUS_PRIM[] = {
    {"ID_CAUS_PRIM", C::IdMassimo},
    {"DESCRIZIONE", C::Regola, DescrizioneCausale},
    {"ACQ_VEND", C::Regola, AcquistoOVendita},
    {"NOTA_ACCREDITO", C::Calcolato, NotaDiCredito},
};

// The members are positional: section name, database table, identifier column, generator, then the
// column array and its length. The identifier column must match the array's first entry, as
// ID_RECORD does here.
const DescrizioneSezione ASPETTO_BENI = {"TabellaAspettoBeni", "TAB_ASPETTO_BENI", "ID_RECORD",
                                         "GEN_TAB_ASPETTO_BENI_ID", ID_E_DESCRIZIONE, Quanti(ID_E_DESCRIZIONE)};
const DescrizioneSezione BANCHE_APPOGGIO = {"BancheAppoggio", "TAB_BANCHE", "ID_BANCA",
                                            "GEN_TAB_BANCHE_ID", BANCHE, Quanti(BANCHE)};
const DescrizioneSezione CAUSALI_DI_TRASPORTO = {"TabellaCausaliTrasporto", "TAB_CAUS_TRASPORTO", "ID_RECORD",
                                                 "GEN_TAB_CAUS_TRASPORTO_ID", CAUSALI_TRASPORTO, Quanti(CAUSALI_TRASPORTO)};
const DescrizioneSezione CONDIZIONI_PAGAMENTO = {"CondPag", "TAB_COND_PAG", "ID_COND_PAG",
                                                 "GEN_TAB_COND_PAG_ID", COND_PAG, Quanti(COND_PAG)};
// The null generator goes with the plain Id conversion in IVA; giving this table a sequence means
// changing both together.
const DescrizioneSezione TABELLA_IVA = {"TabellaIVA", "TAB_IVA", "ID_TAB_IVA",
                                        nullptr, IVA, Quanti(IVA)};
const DescrizioneSezione PRODUTTORI = {"TabellaProduttori", "TAB_PRODUTTORI", "ID_RECORD",
                                       "GEN_TAB_PRODUTTORI_ID", ID_E_DESCRIZIONE, Quanti(ID_E_DESCRIZIONE)};
const DescrizioneSezione TABELLA_VETTORI = {"TabellaVettori", "TAB_VETTORI", "ID_VETTORE",
                                            "GEN_TAB_VETTORI_ID", VETTORI, Quanti(VETTORI)};
const DescrizioneSezione CAUSALI_PRIMANOTA = {"CausPrim", "TAB_CAUS_PRIM", "ID_CAUS_PRIM",
                                              "GEN_TAB_CAUS_PRIM_ID", CAUS_PRIM, Quanti(CAUS_PRIM)};
const DescrizioneSezione CONTI_CORRENTI = {"TabellaContiCorrenti", "TAB_CONTI_CORRENTI", "ID_RECORD",
                                           "GEN_TAB_CONTI_CORRENTI_ID", ID_E_DESCRIZIONE, Quanti(ID_E_DESCRIZIONE)};

} // namespace

// Each of these methods only binds a section to its description, so a change to how records are
// read or written belongs in ImportaSezione and affects them all.
void Importatore::ImportaTabellaAspettoBeni(LettoreInterscambio& file) { ImportaSezione(file, ASPETTO_BENI); }
void Importatore::ImportaBancheAppoggio(LettoreInterscambio& file) { ImportaSezione(file, BANCHE_APPOGGIO); }
void Importatore::ImportaTabellaCausaliTrasporto(LettoreInterscambio& file) { ImportaSezione(file, CAUSALI_DI_TRASPORTO); }
void Importatore::ImportaCondPag(LettoreInterscambio& file) { ImportaSezione(file, CONDIZIONI_PAGAMENTO); }
void Importatore::ImportaTabellaIVA(LettoreInterscambio& file) { ImportaSezione(file, TABELLA_IVA); }
void Importatore::ImportaTabellaProduttori(LettoreInterscambio& file) { ImportaSezione(file, PRODUTTORI); }
void Importatore::ImportaTabellaVettori(LettoreInterscambio& file) { ImportaSezione(file, TABELLA_VETTORI); }
void Importatore::ImportaCausPrim(LettoreInterscambio& file) { ImportaSezione(file, CAUSALI_PRIMANOTA); }
void Importatore::ImportaTabellaContiCorrenti(LettoreInterscambio& file) { ImportaSezione(file, CONTI_CORRENTI); }
