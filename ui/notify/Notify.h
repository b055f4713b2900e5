#pragma once

#include "core/store/Notifier.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ImageList.h"
#include "ui/notify/NotifyEvent.h"
#include "ui/notify/NotifyPopupWindow.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

class TQVL_Notify;

// One popup: its window, its show timer, its link and its countdown.
class TQVL_NotifyItem : public QObject {
    Q_OBJECT
public:
    ~TQVL_NotifyItem() override;

    // Null once the popup is closed.
    NotifyPopupWindow* Window() const { return fForm; }
    QPoint Position() const { return {fPosX, fPosY}; }
    QSize Size() const { return size_; }
    // Seconds before it closes by itself; -1 = until closed.
    int SecondsLeft() const { return fShowSeconds; }
    bool ShowTimerActive() const { return fTimer.isActive(); }
    int CountdownTicksLeft() const { return fArcTicks; }
    bool CountdownActive() const { return fTimerArc.isActive(); }
    TQVL_TextLink* Link() const { return fLink; }

    // Timer handlers and clicks; public so tests drive them without waiting.
    void ShowTimerTick();
    void CountdownTimerTick();
    void LinkClick();
    void CloseGlyphClick();
    // Closes the window; the manager frees the popup a few seconds later.
    void Close();

private:
    friend class TQVL_Notify;
    explicit TQVL_NotifyItem(TQVL_Notify& manager);

    void SetHeight(int height);
    void MoveTo(QPoint place);
    void WindowShownFirst();
    void WindowClosing();
    // Frees timers, link and window at once (shutdown).
    void Dispose();

    TQVL_Notify& manager_;
    QPointer<NotifyPopupWindow> fForm;
    int fPosX = 0;
    int fPosY = 0;
    QSize size_;
    QTimer fTimer;
    int fShowSeconds = 0;
    QPointer<TQVL_TextLink> fLink;
    QTimer fTimerArc;
    int fArcTicks = 60;
    int fArcStartCount = 0;
    NotifyEvent fNTOnTimerArcEnd;
    NotifyEvent fNTOnLinkClick;
    QPointer<QObject> fLinkSender;
};

// The popup notifications: small frameless windows stacked at the right edge of the desktop
// from the bottom up, each closing by itself after a while or when the user closes it. The
// model's popups (Notifier) come here once the program installs it.
class TQVL_Notify : public QObject, public Notifier {
    Q_OBJECT
public:
    // `links` is the registry the popups' links come from.
    explicit TQVL_Notify(TQVL_Controls& links, QObject* parent = nullptr);
    ~TQVL_Notify() override;

    // A popup without a link that closes after DefaultItemShow() seconds.
    void New_Simple(const QString& nTitle, const QString& nText, int nIcon) override;
    // A popup with a link: a click opens nOpenFile (when given), calls nOnClick with
    // nClickSender and closes the popup. nSecToShow -1 keeps it until closed.
    void New_WithLink(const QString& nTitle, const QString& nText, const QString& nLink, int nIcon,
                      int nLinkIcon, NotifyEvent nOnClick, QObject* nClickSender, const QString& nOpenFile,
                      int nSecToShow);
    // A popup with a link and a 60-second countdown ring; nOnTimerEnd runs when it runs out.
    void New_Timer(const QString& nTitle, const QString& nText, const QString& nLink, int nLinkIcon,
                   NotifyEvent nOnClick, NotifyEvent nOnTimerEnd, QObject* nClickSender);
    // The close glyph's image for popups made afterwards.
    void SetTopPanel(const ImageList& nIList, int nIndex);
    // Frees every open popup; popups no longer close themselves or count down.
    void Shutdown();
    bool IsShutdown() const { return fShutdown; }

    const ImageList& ILIcons() const { return fILIconst; }
    void SetILIcons(const ImageList& icons) { fILIconst = icons; }
    const ImageList& ILLabels() const { return fILLabels; }
    void SetILLabels(const ImageList& images) { fILLabels = images; }
    // Kept for others: brings the main window forward.
    const NotifyEvent& ShowMainForm() const { return fShowMainForm; }
    void SetShowMainForm(NotifyEvent handler) { fShowMainForm = std::move(handler); }
    bool StartFromTop() const { return fStartFromTop; }
    void SetStartFromTop(bool fromTop) { fStartFromTop = fromTop; }
    int DefaultItemShow() const { return fDefaultItemShow; }

    // The work area the popups are placed in: the primary screen's unless a test sets another.
    void SetDesktopSource(std::function<QRect()> source) { desktopSource_ = std::move(source); }
    QRect DesktopRect() const;

    // Whether a press at `globalPos` was aimed at a popup: one is open there, or one closed there
    // a moment ago (the hand was already on its way to it).
    bool PopupAt(QPoint globalPos) const;

    // Open popups, oldest first.
    const QList<TQVL_NotifyItem*>& Items() const { return fItems; }
    // Closed popups waiting for the clean timer.
    int ClosedWaitingCount() const { return int(fRemove.size()); }
    bool CleanTimerActive() const { return fCleanTimer.isActive(); }
    bool RebuildTimerActive() const { return fRebuildTimer.isActive(); }

    // Timer handlers; public so tests drive them without waiting.
    void CleanTimerTick();
    void RebuildTimerTick();

private:
    friend class TQVL_NotifyItem;

    TQVL_NotifyItem* NewItem(const QString& nTitle, const QString& nText, int textHeight);
    void Present(TQVL_NotifyItem* item);
    void ItemClosed(TQVL_NotifyItem* item);

    bool fShutdown = false;
    int fDefaultItemShow = 7;
    int fDefaultWidth = 320;
    int fDefaultHeight = 130;
    ImageList fILIconst;
    ImageList fILLabels;
    ImageList fILTopPanel;
    int fTopPanelCloseIndex = -1;
    QList<TQVL_NotifyItem*> fItems;
    QList<TQVL_NotifyItem*> fRemove;
    // Where popups closed lately, and until when a press there still counts as theirs.
    struct ClosedPlace {
        QRect place;
        QDeadlineTimer until;
    };
    QList<ClosedPlace> closedPlaces_;
    NotifyEvent fShowMainForm;
    QTimer fCleanTimer;
    QTimer fRebuildTimer;
    bool fStartFromTop = false;
    TQVL_Controls& links_;
    std::function<QRect()> desktopSource_;
};

// The program's popup manager; the program block makes it and installs it as the notifier.
extern TQVL_Notify* NotifyManager;
