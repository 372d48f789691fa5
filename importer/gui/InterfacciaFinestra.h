// The import run's callbacks as the main window answers them: message boxes,
// the exporter started with the windows disabled, the gauge, the busy cursor.
#pragma once

#include "importer/EsecuzioneImportazione.h"

#include <wx/utils.h>

#include <memory>

class wxFrame;
class wxGauge;

class InterfacciaFinestra : public InterfacciaEsecuzione {
public:
    InterfacciaFinestra(wxFrame *finestra, wxGauge *avanzamento) : finestra_(finestra), avanzamento_(avanzamento) {}

    void MessaggioErrore(const std::string &testo) override;
    void MessaggioInformazione(const std::string &testo) override;
    void MessaggioSuccesso(const std::string &testo, const std::string &dettagli) override;
    bool EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) override;
    void ImpostaRangeAvanzamento(int32_t range) override;
    void MostraAvanzamento(int32_t valore) override;
    void IniziaAttesa() override;
    [[noreturn]] void TerminaProcesso(int codice) override;

private:
    wxFrame *finestra_;
    wxGauge *avanzamento_;
    std::unique_ptr<wxBusyCursor> cursoreOccupato_;
};
