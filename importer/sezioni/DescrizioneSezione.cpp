// Reading a record through its section's description.
#include "importer/sezioni/DescrizioneSezione.h"

#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/ValoriInterscambio.h"

#include <cstring>
#include <stdexcept>

std::string& RecordInCorso::Riga(const char* nome) {
    for (std::size_t i = 0; i < Sezione.NumeroValori; ++i)
        if (std::strcmp(NomeValore(Sezione.Valori[i]), nome) == 0) return Righe[i];
    throw std::logic_error(std::string("The section ") + Sezione.Nome + " has no value " + nome);
}

bool LeggeRiga(Conversione tipo) {
    return tipo != Conversione::Calcolato && tipo != Conversione::ZeroReale && tipo != Conversione::Falso;
}

ContenutoRiga Contenuto(const ValoreSezione& valore) {
    switch (valore.Tipo) {
    case Conversione::Id:
    case Conversione::IdMassimo:
        return ContenutoRiga::Identificativo;
    case Conversione::Intero:
    case Conversione::InteroOZero:
        return ContenutoRiga::Intero;
    case Conversione::Reale:
        return ContenutoRiga::Reale;
    case Conversione::Data:
        return ContenutoRiga::Data;
    case Conversione::Testo:
    case Conversione::Memo:
        return ContenutoRiga::Testo;
    case Conversione::Regola:
    case Conversione::Saltato:
        return valore.Contenuto;
    case Conversione::Flag:
    case Conversione::Calcolato:
    case Conversione::ZeroReale:
    case Conversione::Falso:
        break;
    }
    return ContenutoRiga::Libero;
}

const char* NomeValore(const ValoreSezione& valore) {
    if (valore.Colonna) return valore.Colonna;
    return valore.Nome ? valore.Nome : "";
}

bool LeggiMemo(LettoreInterscambio& file, std::string& memo) {
    memo.clear();
    std::string riga;
    while (file.LeggiRiga(riga)) {
        if (riga == TERMINATORE_MEMO) return true;
        if (!memo.empty()) memo.push_back('\n');
        memo += riga;
    }
    return false;
}

std::string LeggiRecord(LettoreInterscambio& file, const DescrizioneSezione& sezione, std::vector<std::string>& righe,
                        std::vector<long long>* numeri) {
    righe.resize(sezione.NumeroValori);
    if (numeri) numeri->assign(sezione.NumeroValori, 0);
    for (std::size_t i = 0; i < sezione.NumeroValori; ++i) {
        const ValoreSezione& valore = sezione.Valori[i];
        std::string& riga = righe[i];
        if (numeri) (*numeri)[i] = file.RigheLette() + 1;
        if (valore.Tipo == Conversione::Memo) {
            if (!LeggiMemo(file, riga))
                return PosizioneNelFile(file.RigheLette() + 1,
                                        std::string("il terminatore del memo ") + NomeValore(valore), nullptr);
            continue;
        }
        if (!LeggeRiga(valore.Tipo)) {
            riga.clear();
            continue;
        }
        if (!file.LeggiRiga(riga))
            return PosizioneNelFile(file.RigheLette() + 1, std::string("il valore ") + NomeValore(valore), nullptr);
        if (riga == TERMINATORE_MEMO)
            return PosizioneNelFile(file.RigheLette(), std::string("il valore ") + NomeValore(valore), &riga);
    }
    return std::string();
}

std::string PosizioneNelFile(long long riga, const std::string& atteso, const std::string* trovata) {
    std::string testo = "Riga " + std::to_string(riga) + " del file: atteso " + atteso;
    if (!trovata) return testo + ", ma il file è finito";
    return testo + ", trovato \"" + TestoAccorciato(*trovata) + "\"";
}

std::string TestoAccorciato(const std::string& testo) {
    constexpr std::size_t mostrati = 60;
    std::string corto;
    std::size_t caratteri = 0;
    for (const char c : testo) {
        const bool inizio = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (inizio && ++caratteri > mostrati) return corto + "...";
        corto.push_back(c == '\n' ? ' ' : c);
    }
    return corto;
}
