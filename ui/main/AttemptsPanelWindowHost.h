#pragma once

#include "ui/logic/panels/AttemptsPanelHost.h"

class TfrmMain;

// The attempts panel's requests as the main window carries them out: the attempt editor and the
// move page of the dialog layer (their results come back through the dialog dispatcher), and the
// task's row and today's total after an attempt was ignored or taken into account again.
class AttemptsPanelWindowHost final : public AttemptsPanelHost {
public:
    explicit AttemptsPanelWindowHost(TfrmMain& window) : window_(window) {}

    void OpenAttemptEditor(TZB_Task& task, TZB_Attempt* attempt) override;
    void ChooseMoveTarget(TZB_Task& task, TZB_Attempt& attempt) override;
    void AttemptCountChanged(TZB_Task& task) override;

private:
    TfrmMain& window_;
};
