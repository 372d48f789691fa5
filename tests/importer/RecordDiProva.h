// Sections of interchange fragments written value by value: a record of N
// values that are empty except the numbered ones, and a section as its name
// line, its count line (" N ", as the exporter writes it) and its records,
// ready for provaimportazione::Frammento.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace provaimportazione {

using Linee = std::vector<std::string>;

// `quanti` values, empty except those of `valori` (numbered from 1).
inline Linee Record(int quanti, const std::map<int, std::string> &valori) {
    Linee record(static_cast<std::size_t>(quanti));
    for (const auto &valore : valori) record.at(static_cast<std::size_t>(valore.first - 1)) = valore.second;
    return record;
}

// Appends the section `nome` with its count line and its records to `linee`.
inline Linee &Sezione(Linee &linee, const std::string &nome, const std::vector<Linee> &records) {
    linee.push_back(nome);
    linee.push_back(" " + std::to_string(records.size()) + " ");
    for (const Linee &record : records) linee.insert(linee.end(), record.begin(), record.end());
    return linee;
}

} // namespace provaimportazione
