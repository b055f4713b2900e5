#pragma once

#include "ui/PageHostForm.h"

// The charts form; its page `lyCharts` joins the main window's dialog layer at the first show.
class TfrmCharts : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmCharts(QWidget* parent = nullptr);
    ~TfrmCharts() override;

    // The page's texts after a language change.
    void SetLanguageToForm();
};

extern TfrmCharts* frmCharts;
