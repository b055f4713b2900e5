#pragma once

// What hiding to or showing from the tray does, decided from the window's real state so the
// window can never be left out of reach.
enum class TrayToggleAction {
    ShowFromTray, // bring the window back
    HideToTray,   // hide it; the tray icon brings it back
    Minimise,     // no notification area: minimise, the taskbar brings it back
};

// `hiddenToTray` is the remembered state; a window the user brought back another way (from the
// taskbar after a minimise) counts as shown.
TrayToggleAction ChooseTrayToggle(bool hiddenToTray, bool windowShownNormally, bool trayAvailable);

// Hiding without a tray minimises instead.
TrayToggleAction ChooseHideAction(bool trayAvailable);
