// The toolkit's own texts (the command line's usage and complaints, the
// buttons and titles of its dialogs) in Italian, as the programs' own texts
// are: its translations (Debian package wx3.2-i18n) with the language set
// for the program, whatever the desktop's language. Without the package the
// texts stay English.
#pragma once

// Call once at the start of main, before the command line is read.
void ImpostaTestiDelToolkitInItaliano();
