#pragma once

#include <QSize>
#include <QString>

class ImageList;
class QWidget;

// One page of the dialog pages' form: its controls sit inside a named page widget ("lyAtt",
// "lyLimits", ...) that the main window's dialog layer shows between the title bar and the button
// bar. The frame asks the visible page what to do at each step of the shared protocol.
class DialogPage {
public:
    virtual ~DialogPage() = default;

    // The named page widget this page fills.
    virtual QWidget* PageWidget() const = 0;
    // Width and height of the page without the title bar and the button bar.
    virtual QSize PageSize() const = 0;
    // A page that follows the window: the frame keeps these margins from the window's edges and
    // the page fills the rest under the title bar. Not valid (the default): the page has its size.
    virtual QSize PageMargins() const { return {}; }

    // The first button's checks and immediate actions; false keeps the page open (the page has
    // refused the control through the frame) and nothing is recorded.
    virtual bool ConfirmChecks() { return true; }
    // Writes the page's result slots as the page closes; `button` is "1", "2", "3", or empty when
    // the page was closed without a button (cancel).
    virtual void WriteResults(const QString& button) { (void)button; }
    // Runs whenever the page stops showing, by its close or because another page replaced it:
    // releases what the page holds (combo contents, timers, blocks).
    virtual void Release() {}
    // The language's texts for the page's static captions.
    virtual void SetLang() {}
    // The images of the page's glyphs and choice rows (the main window's ilBlue18).
    virtual void SetImages(const ImageList& ilBlue18) { (void)ilBlue18; }
    // Enter in `field`: the next control of its focus chain, or nullptr when Enter does nothing.
    virtual QWidget* NextInChain(QWidget* field) const {
        (void)field;
        return nullptr;
    }
    // The first button's caption once its hold-back ends ("Yes", "Restore"); empty keeps the
    // caption the button had when the hold-back began.
    virtual QString DelayedConfirmCaption() const { return {}; }
};
