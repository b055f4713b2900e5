// The builds of the view the program asks for by itself wait for the open page or menu.
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "ui/logic/main/WaitingRebuild.h"
#include "ui/main/PopupCloseWatch.h"

#include <QApplication>

// Tells WaitingRebuild whether a page, by the dark layer, or any Qt popup is open, and rebuilds
// unless the program is closing.
class MainRebuildHost final : public WaitingRebuildHost {
public:
    explicit MainRebuildHost(TfrmMain& window) : w_(window) {}

    bool PageOpen() const override { return w_.lyDialogBlack && !w_.lyDialogBlack->isHidden(); }
    bool MenuOpen() const override { return QApplication::activePopupWidget() != nullptr; }
    void Rebuild() override {
        if (!::AppClosing)
            w_.f_BuildFilter();
    }

private:
    TfrmMain& w_;
};

// The popup watch reports freedom to rebuildWait_, so it is made last.
void TfrmMain::f_WireRebuildWait() {
    rebuildHost_ = std::make_unique<MainRebuildHost>(*this);
    rebuildWait_ = std::make_unique<WaitingRebuild>(*rebuildHost_);
    popupWatch_ = std::make_unique<PopupCloseWatch>([this] { rebuildWait_->Freed(); });
}

void TfrmMain::f_RebuildWhenFree() {
    // Before wiring, the view is built at once without waiting.
    if (rebuildWait_)
        rebuildWait_->Ask();
    else
        f_BuildFilter();
}
