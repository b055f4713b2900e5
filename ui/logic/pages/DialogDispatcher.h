#pragma once

class DialogEffects;

// What becomes of the dialog layer once a page has been acted on.
enum class DialogAfter {
    CloseLayer, // the layer closes (return mode 0, every page hidden)
    Reopened,   // a page was brought back in the open layer
    KeepOpen,   // the layer is left as the effect left it (the program is ending)
};

// Acts on the page that just closed: reads the kind, the return mode and the result slots of the
// shared dialog state and asks the effects for what they mean.
class DialogDispatcher {
public:
    explicit DialogDispatcher(DialogEffects& effects) : effects_(effects) {}

    DialogAfter Dispatch();

private:
    // The group page: a group of the selected tasks, a new empty group, or the edited one.
    void GroupPage();
    // The kinds tested one after another once the earlier steps have passed.
    void KindInTurn();
    // The rules page's trigger kinds: a new trigger or a new value for the edited one.
    void RuleTrigger();

    DialogEffects& effects_;
};
