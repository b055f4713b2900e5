#pragma once

#include "ui/PageHostForm.h"

// The client and category chooser's form; its page `lyFullCatCliBlock` joins the main window's
// dialog layer at the first show.
class TfrmCatCli : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmCatCli(QWidget* parent = nullptr);
    ~TfrmCatCli() override;
};

extern TfrmCatCli* frmCatCli;
