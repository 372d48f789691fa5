// Breaking a text into lines that fit the screen.
#include "comune/TestoACapo.h"

#include <wx/arrstr.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>

namespace {

// Where a line may be broken, best first: between words; inside a path,
// after a folder; inside a name, after a hyphen. A path or a file name is
// cut only when no blank leaves room for it.
int RangoDiTaglio(wxUniChar carattere) {
    if (carattere == ' ') return 3;
    if (carattere == '/' || carattere == '\\') return 2;
    if (carattere == '-') return 1;
    return 0;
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
            int migliore = 0;
            for (size_t i = entrano; i > 1; --i) {
                const int rango = RangoDiTaglio(resto[i - 1]);
                if (rango > migliore) {
                    migliore = rango;
                    taglio = i;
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
