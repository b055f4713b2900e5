#pragma once

// What the dialog pages need of the window that hosts them: sizing and showing the dimmed layer,
// and the dispatcher that acts on a closed page.
class DialogHostWindow {
public:
    virtual ~DialogHostWindow() = default;
    // Fixed: the page is exactly W by H in the middle of the window; otherwise it fills the
    // window less W on the left and right and H at the top and bottom.
    virtual void ShowDialog(bool Fixed, int W, int H) = 0;
    // Acts on the page that just closed according to the shared dialog state.
    virtual void CloseDialog() = 0;
};

// The window hosting the dialog pages; null while none does (the pages then only record).
extern DialogHostWindow* DialogHost;
