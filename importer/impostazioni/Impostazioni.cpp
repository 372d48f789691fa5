// Reading the settings files of Tessiro and of the importer.
#include "importer/impostazioni/Impostazioni.h"

#include "importer/sistema/Piattaforma.h"

#include <wx/mstream.h>

#include <fstream>
#include <sstream>

std::unique_ptr<wxFileConfig> ApriImpostazioni(const wxString &applicazione) {
    const std::string file = UnisciPercorso(CartellaImpostazioni(), std::string(applicazione.utf8_str()) + ".conf");
    // Read from the file's bytes: such a configuration is never written back,
    // it needs no application object (the batch mode has none), and the path
    // reaches the system as it is, whatever letters it holds.
    std::ifstream flusso(file, std::ios::binary);
    std::ostringstream testo;
    if (flusso) testo << flusso.rdbuf();
    const std::string contenuto = testo.str();
    wxMemoryInputStream ingresso(contenuto.data(), contenuto.size());
    auto impostazioni = std::make_unique<wxFileConfig>(ingresso, wxConvUTF8);
    // Values are taken as written: a folder named "$HOME" stays that folder.
    impostazioni->SetExpandEnvVars(false);
    return impostazioni;
}

wxString LeggiCartellaArchiviTessiro(wxConfigBase &impostazioniTessiro) {
    impostazioniTessiro.SetPath("/Personalizzazione/Generale");
    return impostazioniTessiro.Read("Path archivi", wxEmptyString);
}

ImpostazioniImportatore LeggiImpostazioniImportatore() {
    auto impostazioni = ApriImpostazioni("importa_quarvo");
    ImpostazioniImportatore risultato;
    impostazioni->SetPath("/Database");
    auto leggi = [&](const char *chiave, std::string &valore) {
        valore = std::string(impostazioni->Read(chiave, wxString::FromUTF8(valore.c_str())).utf8_str());
    };
    leggi("Utente", risultato.utente);
    leggi("Password", risultato.password);
    leggi("Server", risultato.server);
    return risultato;
}
