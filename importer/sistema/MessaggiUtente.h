// The errors users meet, explained: one table that recognises a technical
// error text (the database engine's, or the system's) and gives the Italian
// line that says what happened and what to do. The error dialog and the
// batch mode show that line first and the technical text after it.
#pragma once

#include <string>

// The Italian explanation of a technical error text, or the empty text when
// the error is none of the known cases.
std::string SpiegazioneErrore(const std::string &testoTecnico);

// The text for the user: the explanation (when there is one), an empty line,
// then the technical text unchanged. A text that holds its explanation
// already is returned as it is: one explanation per message.
std::string TestoPerUtente(const std::string &testoTecnico);

// A text for the user as the error dialog shows it: first what happened and
// what to do, in Italian, then the technical text of the engine or the
// system, which the dialog keeps under "Dettagli".
struct MessaggioDiviso {
    std::string spiegazione; // the explanation of the table (empty: none of its cases)
    // The run's closing word on Tessiro, which it puts last ("Tessiro non è
    // stato modificato.", or changed in part and the way back); empty when none.
    std::string conclusione;
    std::string tecnico; // the rest, blank lines around it trimmed
};
MessaggioDiviso DividiMessaggio(const std::string &testo);
