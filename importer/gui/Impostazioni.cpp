// Reading the settings files of the importer.
#include "importer/gui/Impostazioni.h"

#include <wx/filename.h>
#include <wx/utils.h>

std::unique_ptr<wxFileConfig> ApriImpostazioni(const wxString &applicazione) {
    wxString cartella;
    if (!wxGetEnv("XDG_CONFIG_HOME", &cartella) || cartella.empty())
        cartella = wxFileName::GetHomeDir() + wxFILE_SEP_PATH + ".config";
    const wxString file = cartella + wxFILE_SEP_PATH + applicazione + ".conf";
    return std::make_unique<wxFileConfig>(applicazione, "Norvale", file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE,
                                          wxConvUTF8);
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
