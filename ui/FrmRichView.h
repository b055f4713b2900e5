#pragma once

#include "ui/PageHostForm.h"

// The note editor's form; its page `lyTRichView` joins the main window's dialog layer at the
// first show.
class TfrmRichView : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmRichView(QWidget* parent = nullptr);
    ~TfrmRichView() override;

    // The editor's texts after a language change.
    void f_SetLang();
};

extern TfrmRichView* frmRichView;
