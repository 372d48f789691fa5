// Reading a command line with the toolkit's parser.
#include "comune/LetturaRigaDiComando.h"

#include <wx/msgout.h>

namespace {

// Keeps the parser's complaints.
class MessaggiParser : public wxMessageOutput {
public:
    wxString testo;

    void Output(const wxString &messaggio) override { testo += messaggio; }
};

} // namespace

// The outcome and the complaints are settled here; the other methods only report them.
LetturaRigaDiComando::LetturaRigaDiComando(const wxCmdLineEntryDesc *opzioni, const std::vector<std::string> &argomenti)
    : parser_(opzioni) {
    std::vector<wxString> testi;
    for (const auto &a : argomenti) testi.push_back(wxString::FromUTF8(a.data(), a.size()));
    std::vector<wxChar *> puntatori;
    // The pointers lead into the strings of testi, so that vector must be complete before the
    // first is taken and must not change until SetCmdLine has read them.
    for (auto &t : testi) puntatori.push_back(const_cast<wxChar *>(t.wc_str()));
    puntatori.push_back(nullptr);
    parser_.SetCmdLine(static_cast<int>(testi.size()), puntatori.data());
    parser_.SetSwitchChars("-");
    MessaggiParser messaggi;
    // The parser complains through the global message output, so ours stands in during Parse and
    // the previous one returns before messaggi is destroyed.
    wxMessageOutput *precedente = wxMessageOutput::Set(&messaggi);
    // With false the parser doesn't show the usage text by itself.
    esito_ = parser_.Parse(false);
    wxMessageOutput::Set(precedente);
    lamentele_ = Utf8(messaggi.testo);
}

std::string LetturaRigaDiComando::Uso() const { return Utf8(parser_.GetUsageString()); }

std::string Utf8(const wxString &testo) { return std::string(testo.utf8_str()); }

std::optional<bool> RispostaSiNo(const wxString &valore) {
    const std::string risposta = Utf8(valore.Lower());
    if (risposta == "si" || risposta == "sì") return true;
    if (risposta == "no") return false;
    return std::nullopt;
}
