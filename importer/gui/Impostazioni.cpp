// Reading the settings files of the importer.
#include "importer/gui/Impostazioni.h"

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/utils.h>

std::unique_ptr<wxFileConfig> ApriImpostazioni(const wxString &applicazione) {
    wxString cartella;
    if (!wxGetEnv("XDG_CONFIG_HOME", &cartella) || cartella.empty())
        cartella = wxFileName::GetHomeDir() + wxFILE_SEP_PATH + ".config";
    const wxString file = cartella + wxFILE_SEP_PATH + applicazione + ".conf";
    // Read from a stream: such a configuration is never written back, and it
    // needs no application object (the batch mode has none).
    if (wxFileName::FileExists(file)) {
        wxFileInputStream flusso(file);
        if (flusso.IsOk()) return std::make_unique<wxFileConfig>(flusso, wxConvUTF8);
    }
    return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
}

wxString LeggiCartellaArchiviTessiro(wxConfigBase &impostazioniTessiro) {
    impostazioniTessiro.SetPath("/Personalizzazione/Generale");
    return impostazioniTessiro.Read("Path archivi", wxEmptyString);
}

ImpostazioniImportatore LeggiImpostazioniImportatore() {
    auto impostazioni = ApriImpostazioni("importa_quarvo");
    ImpostazioniImportatore risultato;
    impostazioni->SetPath("/Database");
    risultato.utente = std::string(impostazioni->Read("Utente", wxString::FromUTF8(risultato.utente)).utf8_str());
    risultato.password =
        std::string(impostazioni->Read("Password", wxString::FromUTF8(risultato.password)).utf8_str());
    return risultato;
}
