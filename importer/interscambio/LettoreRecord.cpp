// Reading a record by its layout.
#include "importer/interscambio/LettoreRecord.h"

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/ValoriInterscambio.h"

// Gathers one record's lines as text, without converting them: LeggiRecord walks the layout in
// order, takes one line for a plain value and hands memo values to LeggiMemo. Both advance the
// same reader, so after a false return the file stays where the record broke off.
bool LeggiMemo(LettoreInterscambio &file, std::string &memo) {
    memo.clear();
    std::string riga;
    while (file.LeggiRiga(riga)) {
        if (riga == TERMINATORE_MEMO) return true;
        // Leading empty lines leave no trace, inner ones do: "", "a", "", "b" becomes a, LF, LF,
        // b.
        if (!memo.empty()) memo.push_back('\n');
        memo += riga;
    }
    return false;
}

bool LeggiRecord(LettoreInterscambio &file, const SezioneTracciato &tracciato, std::vector<std::string> &righe,
                 std::vector<long long> *numeri, RecordInterrotto &dove) {
    righe.resize(tracciato.Numero);
    if (numeri) numeri->assign(tracciato.Numero, 0);
    for (std::size_t i = 0; i < tracciato.Numero; ++i) {
        std::string &riga = righe[i];
        if (numeri) (*numeri)[i] = file.RigheLette() + 1;
        if (tracciato.Valori[i].Genere == GenereValore::Memo) {
            if (!LeggiMemo(file, riga)) {
                dove = {i, file.RigheLette() + 1, true};
                return false;
            }
            continue;
        }
        if (!file.LeggiRiga(riga)) {
            dove = {i, file.RigheLette() + 1, true};
            return false;
        }
        // This line is already read, so its number is RigheLette() without the + 1 used at the end
        // of the file.
        if (riga == TERMINATORE_MEMO) {
            dove = {i, file.RigheLette(), false};
            return false;
        }
    }
    return true;
}
