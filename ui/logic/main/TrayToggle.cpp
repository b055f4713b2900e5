/*
 * Shows the window only when it is remembered as hidden and is not actually shown; otherwise hides
 * it, minimising when no tray exists.
 */
#include "ui/logic/main/TrayToggle.h"

TrayToggleAction ChooseHideAction(bool trayAvailable) {
    return trayAvailable ? TrayToggleAction::HideToTray : TrayToggleAction::Minimise;
}

TrayToggleAction ChooseTrayToggle(bool hiddenToTray, bool windowShownNormally, bool trayAvailable) {
    if (hiddenToTray && !windowShownNormally)
        return TrayToggleAction::ShowFromTray;
    return ChooseHideAction(trayAvailable);
}
