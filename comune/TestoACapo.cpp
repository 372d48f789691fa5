// Breaking a text into lines that fit the screen.
#include "comune/TestoACapo.h"

#include <wx/arrstr.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>

namespace {

bool PuntoDiTaglio(wxUniChar carattere) {
    return carattere == ' ' || carattere == '/' || carattere == '\\' || carattere == '-';
}

} // namespace

int LarghezzaMessaggio() { return wxDisplay(0u).GetClientArea().width * 6 / 10; }

wxString TestoACapo(const wxString &testo, const wxFont &carattere, int larghezza) {
    if (testo.empty()) return testo;
    wxScreenDC misura;
    misura.SetFont(carattere);
    wxString risultato;
    for (const wxString &riga : wxSplit(testo, '\n', '\0')) {
        wxString resto = riga;
        while (misura.GetTextExtent(resto).x > larghezza) {
            // The characters that fit (at least one), then the last break
            // among them.
            size_t entrano = 1;
            while (entrano < resto.length() && misura.GetTextExtent(resto.Left(entrano + 1)).x <= larghezza) ++entrano;
            size_t taglio = entrano;
            for (size_t i = entrano; i > 1; --i) {
                if (PuntoDiTaglio(resto[i - 1])) {
                    taglio = i;
                    break;
                }
            }
            wxString prima = resto.Left(taglio);
            risultato += prima.Trim(true) + "\n";
            resto = resto.Mid(taglio);
        }
        risultato += resto + "\n";
    }
    risultato.RemoveLast();
    return risultato;
}

wxString TestoPerMessaggio(const wxString &testo) {
    return TestoACapo(testo, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), LarghezzaMessaggio());
}
