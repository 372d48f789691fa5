// The toolkit's translations, Italian.
#include "comune/LinguaItaliana.h"

#include <wx/filename.h>
#include <wx/translation.h>

namespace {

const char *const LINGUA = "it";

// The toolkit's own loader asks the application object for its folders,
// which does not exist yet when the command line is read: the catalogs are
// taken from the system's folders of translations directly.
class CatalogoDiSistema : public wxTranslationsLoader {
public:
    wxMsgCatalog *LoadCatalog(const wxString &dominio, const wxString &lingua) override {
        for (const char *cartella : {"/usr/share/locale", "/usr/local/share/locale"}) {
            const wxString file = wxString(cartella) + "/" + lingua + "/LC_MESSAGES/" + dominio + ".mo";
            if (wxFileName::FileExists(file)) return wxMsgCatalog::CreateFromFile(file, dominio);
        }
        return nullptr;
    }

    wxArrayString GetAvailableTranslations(const wxString &) const override {
        wxArrayString lingue;
        lingue.push_back(LINGUA);
        return lingue;
    }
};

} // namespace

void ImpostaTestiDelToolkitInItaliano() {
    auto *traduzioni = new wxTranslations;
    traduzioni->SetLoader(new CatalogoDiSistema);
    traduzioni->SetLanguage(LINGUA);
    traduzioni->AddStdCatalog();
    wxTranslations::Set(traduzioni);
}
