// Texts broken into lines that fit the screen: a message naming a long path
// would otherwise make its box wider than the screen, where the toolkit cuts
// it off.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

// The widest line of a message on this screen: 6/10 of its width.
int LarghezzaMessaggio();

// The text with every line wider than `larghezza` pixels (measured in the
// font) broken: after the last blank, "/", "\" or "-" that fits,
// or where the line reaches that width when it holds none of them. Nothing
// of the text is dropped but the blanks at a break.
wxString TestoACapo(const wxString &testo, const wxFont &carattere, int larghezza);

// The text of a message box: broken in the default font of the windows to
// LarghezzaMessaggio.
wxString TestoPerMessaggio(const wxString &testo);
