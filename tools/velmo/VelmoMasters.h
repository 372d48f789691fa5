// Velmo's reference tables (packaging, banks, transport reasons, payment
// conditions, VAT codes, producers, carriers, accounting causes, current
// accounts) and its print layouts: fixed contents, the same in every
// generated archive, written by WriteMasters.
#pragma once

#include "tools/velmo/SqliteOutput.h"

#include <string>

namespace velmo {

// Rows that WriteMasters gives the table, 0 for a table it does not write.
long MasterRows(const std::string &table);

void WriteMasters(SqliteOutput &out);

// Ids of the reference rows that other tables point to.
constexpr long kCondPagCount = 10;   // ids 1..10
constexpr long kMissingCondPag = 99; // an id no CondPag row has
constexpr long kIvaCount = 9;        // 1 is 22%, 2 is 10%, 3 is 4%
constexpr long kVettoriCount = 6;
constexpr long kContiCount = 4;
constexpr long kBancheCount = 6;
// Accounting causes: sale, collection, credit note, purchase, payment.
constexpr long kCausaleVendita = 1, kCausaleIncasso = 2, kCausaleNotaCredito = 3, kCausaleAcquisto = 4,
               kCausalePagamento = 5;

struct Bank {
    const char *name, *branch, *abi, *cab;
};
const Bank &BankOf(long index); // index 0..kBancheCount-1

} // namespace velmo
