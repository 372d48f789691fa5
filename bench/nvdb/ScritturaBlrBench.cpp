// How fast the embedded engine takes rows by each of its ways in: a prepared
// DSQL INSERT executed once a row (the way the import writes today), a
// compiled BLR STORE request started and sent once a row, and one looping
// BLR request started once and sent a message a row (the way the engine's
// own restore stores a table's records). The same narrow rows (an integer, a
// text of 40, a double) into a fresh table each time, in one transaction,
// writes not forced; each way twice, in the order DSQL, BLR, loop, loop,
// BLR, DSQL. Prints rows per second and the ratios to DSQL.
//
// Usage: bench_scrittura_blr [rows]   (default 1000000)
#include "tests/support/TestDatabase.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

// Scrivi does one complete run: it creates a database with an empty table, attaches to it, writes
// the rows in the way its argument names, commits and returns the seconds. Blr supplies the
// request for the two BLR ways, and Riga packs a row into a message buffer at offsets its caller
// passes, so the same packing serves the layout the engine describes for DSQL and the fixed one of
// the requests. Engine errors arrive as exceptions through the status wrapper. main runs the ways
// in turn and keeps the shorter time of each.
IMaster *Master() { return fb_get_master_interface(); }

// The message both BLR requests receive: ID long and its null flag, A
// varying(40) and its flag, B double and its flag, at their alignments.
constexpr unsigned OFF_ID = 0, OFF_ID_NULL = 4, OFF_A = 6, OFF_A_NULL = 48, OFF_B = 56, OFF_B_NULL = 64, LUNGHEZZA = 66;

// Message 0 has six parameters, each value followed by its null flag: 0 and 1 for ID, 2 and 3 for
// A, 4 and 5 for B. Counts, lengths and parameter numbers of two bytes go low byte first, so 40, 0
// is a length of 40. Types and order must agree with the OFF_ constants, or the engine would read
// the buffer at the wrong places.
std::vector<unsigned char> Blr(bool ciclo) {
    std::vector<unsigned char> blr = {blr_version5, blr_begin, blr_message, 0,  6, 0,         blr_long, 0,
                                      blr_short,    0,         blr_varying, 40, 0, blr_short, 0,        blr_double,
                                      blr_short,    0};
    // The loop goes round the receive and the store: after each row the request waits for the next
    // message. Without it the request ends after one row and has to be started again.
    if (ciclo) blr.push_back(blr_loop);
    // Each assignment takes a value and its flag from message 0 and puts it into a field of
    // context 0, the one the store gives to T. Names are preceded by their length. Of the two
    // ends, the first closes the assignments, the second the block opened at the start of the
    // request.
    const std::vector<unsigned char> corpo = {blr_receive,
                                              0,
                                              blr_store,
                                              blr_relation,
                                              1,
                                              'T',
                                              0,
                                              blr_begin,
                                              blr_assignment,
                                              blr_parameter2,
                                              0,
                                              0,
                                              0,
                                              1,
                                              0,
                                              blr_field,
                                              0,
                                              2,
                                              'I',
                                              'D',
                                              blr_assignment,
                                              blr_parameter2,
                                              0,
                                              2,
                                              0,
                                              3,
                                              0,
                                              blr_field,
                                              0,
                                              1,
                                              'A',
                                              blr_assignment,
                                              blr_parameter2,
                                              0,
                                              4,
                                              0,
                                              5,
                                              0,
                                              blr_field,
                                              0,
                                              1,
                                              'B',
                                              blr_end,
                                              blr_end,
                                              blr_eoc};
    blr.insert(blr.end(), corpo.begin(), corpo.end());
    return blr;
}

// The offsets must leave room for 4 bytes of ID, 2 of length plus the text for A, 8 of B and 2 for
// each flag. Copying bytes avoids relying on the buffer's alignment.
void Riga(std::vector<unsigned char> &buffer, long i, unsigned id, unsigned idNull, unsigned a, unsigned aNull,
          unsigned b, unsigned bNull) {
    char testo[41];
    const int numero = static_cast<int>(i);
    std::memcpy(&buffer[id], &numero, 4);
    // The fixed part takes 16 characters and a long at most 20, so the text stays within the 40 of
    // the column. For i = 123 the length is 19.
    const int lunghezza = std::snprintf(testo, sizeof testo, "Articolo numero %ld", i);
    const unsigned short corta = static_cast<unsigned short>(lunghezza);
    // The length goes before the text, which has no terminating null. Bytes left from a longer
    // text of an earlier row don't matter, as only this length counts.
    std::memcpy(&buffer[a], &corta, 2);
    std::memcpy(&buffer[a + 2], testo, static_cast<std::size_t>(lunghezza));
    const double valore = static_cast<double>(i) * 1.5;
    std::memcpy(&buffer[b], &valore, 8);
    // Zero in a flag means the value isn't null.
    std::memset(&buffer[idNull], 0, 2);
    std::memset(&buffer[aNull], 0, 2);
    std::memset(&buffer[bNull], 0, 2);
}

// Any name other than DSQL and BLR in ciclo means the request started once a row. Creating the
// database and attaching to it are outside the time; preparing or compiling, and the commit, are
// inside.
double Scrivi(const std::string &modo, long righe) {
    testsupport::TestDatabase database("scrittura.fdb");
    database.RunScript("CREATE TABLE T (ID INTEGER, A VARCHAR(40) CHARACTER SET NONE, B DOUBLE PRECISION);\n");
    ThrowStatusWrapper status(Master()->getStatus());
    IXpbBuilder *dpb = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, testsupport::kTestUser);
    dpb->insertInt(&status, isc_dpb_force_write, 0);
    IAttachment *attacco = Master()->getDispatcher()->attachDatabase(
        &status, database.Path().c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    // The attach reads the builder's own buffer, so the builder can go only after that call.
    dpb->dispose();
    ITransaction *transazione = attacco->startTransaction(&status, 0, nullptr);
    const auto inizio = std::chrono::steady_clock::now();
    if (modo == "DSQL") {
        IStatement *istruzione =
            attacco->prepare(&status, transazione, 0, "INSERT INTO T (ID, A, B) VALUES (?, ?, ?)", 3, 0);
        IMessageMetadata *meta = istruzione->getInputMetadata(&status);
        std::vector<unsigned char> buffer(meta->getMessageLength(&status));
        for (long i = 0; i < righe; ++i) {
            // The offsets are asked of the metadata again for each row, so these calls count in
            // the DSQL time, while the BLR ways use constants.
            Riga(buffer, i, meta->getOffset(&status, 0), meta->getNullOffset(&status, 0), meta->getOffset(&status, 1),
                 meta->getNullOffset(&status, 1), meta->getOffset(&status, 2), meta->getNullOffset(&status, 2));
            istruzione->execute(&status, transazione, meta, buffer.data(), nullptr, nullptr);
        }
        meta->release();
        istruzione->free(&status);
    } else {
        const bool ciclo = modo == "BLR in ciclo";
        const std::vector<unsigned char> blr = Blr(ciclo);
        IRequest *richiesta = attacco->compileRequest(&status, static_cast<unsigned>(blr.size()), blr.data());
        // The message ends at 66, after the last flag (64 + 2); the buffer is rounded up to 72, a
        // multiple of 8.
        std::vector<unsigned char> buffer(72, 0);
        // The looping request is started once, before the first send; each send then feeds its
        // next receive.
        if (ciclo) richiesta->start(&status, transazione, 0);
        for (long i = 0; i < righe; ++i) {
            Riga(buffer, i, OFF_ID, OFF_ID_NULL, OFF_A, OFF_A_NULL, OFF_B, OFF_B_NULL);
            if (ciclo)
                richiesta->send(&status, 0, 0, LUNGHEZZA, buffer.data());
            else
                richiesta->startAndSend(&status, transazione, 0, 0, LUNGHEZZA, buffer.data());
        }
        // After the last row the looping request is still waiting for a message, and unwinding
        // ends it before it is freed. The other kind has run to its end with each row.
        if (ciclo) richiesta->unwind(&status, 0);
        richiesta->free(&status);
    }
    transazione->commit(&status);
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    attacco->detach(&status);
    // The status goes last, since the detach above still reports through it.
    status.dispose();
    return secondi;
}

} // namespace

int main(int argc, char **argv) {
    const long righe = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::map<std::string, double> migliori;
    for (const char *modo : {"DSQL", "BLR", "BLR in ciclo", "BLR in ciclo", "BLR", "DSQL"}) {
        const double secondi = Scrivi(modo, righe);
        std::printf("%-14s %ld righe in %.2f s (%.0f righe/s)\n", modo, righe, secondi, righe / secondi);
        auto &migliore = migliori[modo];
        // A new map entry starts at 0, which stands for no run yet; after that the shorter time
        // wins, so 12.0 s and then 10.5 s leave 10.5.
        if (migliore == 0 || secondi < migliore) migliore = secondi;
    }
    // Times are divided DSQL first, so more than 1 is faster than DSQL: 12 s against 8 s gives
    // 1.50.
    std::printf("\nbest of two, against DSQL: BLR %.2f times as fast, BLR in ciclo %.2f times\n",
                migliori["DSQL"] / migliori["BLR"], migliori["DSQL"] / migliori["BLR in ciclo"]);
    return 0;
}
