#pragma once

#include "ui/controls/Glyph.h"
#include "ui/controls/ImageList.h"
#include "ui/notify/NotifyEvent.h"

#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QListWidget;
class QWidget;
class TQVL_Controls;

// A glyph with normal, active, pressed and hover images. Links that share a group act as radio
// buttons (the left column's view buttons). The click fires on button down.
class TQVL_ImgLink : public QObject {
    Q_OBJECT
public:
    TQVL_ImgLink(TQVL_Controls& registry, int indNormal, int indActive, int indPres, int indMouseOn,
                 NotifyEvent nClick);
    ~TQVL_ImgLink() override;

    // Moves the glyph into `nObject` and lets it fill it.
    void InsertIn(QWidget* nObject);
    void SetTagAndGroup(int nTag, int nGroup);
    void SetHint(const QString& nHint);
    // Leaves the registry and frees the link and its glyph once the current event is done
    // (a link is often freed from its own click).
    void RemoveAndFree();

    bool Active() const { return fActive; }
    void SetActive(bool value);
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value);
    Glyph* Image() const { return fImage; }
    int Tag() const { return fTag; }
    int Group() const { return fGroup; }
    // The image shown now.
    int CurrentImageIndex() const { return fInd_Current; }

private:
    void ShowImage(int index);
    void SetInactiveInGroup();
    void PointerEntered();
    void PointerLeft();
    void ButtonDown();
    void ButtonUp();

    TQVL_Controls& registry_;
    bool fActive = false;
    QPointer<Glyph> fImage;
    bool fEnabled = false;
    bool fNowClicked = false;
    int fInd_Current = -1;
    int fInd_Normal;
    int fInd_Active;
    int fInd_Pressed;
    int fInd_MouseOn;
    int fInd_Default;
    NotifyEvent fOnClick;
    int fGroup = -1;
    int fTag = -1;
    QList<QMetaObject::Connection> pointerHandlers_;
};

// A small glyph with a label beside it; a click opens `OpenFileLink` (when set) and then calls
// the click event with the click object. Used in the side panels and the popups.
class TQVL_TextLink : public QObject {
    Q_OBJECT
public:
    TQVL_TextLink(TQVL_Controls& registry, int nImgIndex, int nImgSize, const QString& nText,
                  NotifyEvent nOnClick = {}, QObject* ClickSender = nullptr);
    ~TQVL_TextLink() override;

    // Glyph and label become children of `nObject`.
    void InsertIn(QWidget* nObject);
    void SetPosition(int nLeft, int nTop);
    void SetCaption(const QString& nText);
    void SetImageIndex(int nIndex);
    void SetLinkObject(QObject* Sender);
    // An empty event is ignored: the previous event and click object stay.
    void SetOnClick(NotifyEvent Notif, QObject* Sender);
    void SetCursorHand(bool nSet);
    void Hide();
    void Show();
    // Leaves the registry and frees glyph and label once the current event is done.
    void RemoveAndFree();

    QString OpenFileLink() const { return fOpenFile; }
    void SetOpenFileLink(const QString& file) { fOpenFile = file; }
    QString MyName() const { return fMyName; }
    void SetMyName(const QString& name) { fMyName = name; }
    Glyph* Image() const { return fImage; }
    QLabel* Label() const { return fLabel; }

    // What a click on the glyph or the label does. The pointer queues it, so the event may free
    // the popup or panel that holds the link.
    void Click();

private:
    void ApplyVisibility();

    TQVL_Controls& registry_;
    QPointer<Glyph> fImage;
    QPointer<QLabel> fLabel;
    NotifyEvent fOnClick;
    QPointer<QObject> fClickSender;
    QString fOpenFile;
    QString fMyName;
    bool visible_ = true;
};

// Owns every image link and text link, holds their image lists, and turns plain glyphs and
// labels into buttons.
class TQVL_Controls {
public:
    TQVL_Controls() = default;
    // Frees every link still listed.
    ~TQVL_Controls();
    TQVL_Controls(const TQVL_Controls&) = delete;
    TQVL_Controls& operator=(const TQVL_Controls&) = delete;

    // The main window is closing: a click on a popup's link no longer closes the popup.
    void SetDestroy() { fNowDestroy = true; }
    bool NowDestroy() const { return fNowDestroy; }

    // The first text link with this name; none for an empty name.
    TQVL_TextLink* GetTextLinkByName(const QString& nWhatName) const;

    const ImageList& Imgs_ImgLink() const { return fImgs_ImgLink; }
    void SetImgs_ImgLink(const ImageList& images) { fImgs_ImgLink = images; }
    const ImageList& Imgs_TextLink() const { return fImgs_TextLink; }
    void SetImgs_TextLink(const ImageList& images) { fImgs_TextLink = images; }
    // Text links made afterwards get the hand cursor.
    bool TextHandLink() const { return fTextHandLink; }
    void SetTextHandLink(bool on) { fTextHandLink = on; }
    // Text-link labels sit half a pixel below the top instead of one pixel above it.
    bool IncTextLink() const { return fIncTextLink; }
    void SetIncTextLink(bool on) { fIncTextLink = on; }

    const QList<TQVL_ImgLink*>& ImgLinks() const { return fList_ImgLink; }
    const QList<TQVL_TextLink*>& TextLinks() const { return fList_TextLink; }

    // A glyph or label as a button: hand cursor, the click event (the widget as sender), full
    // opacity under the pointer and 0.65 otherwise, brought to the front.
    static void FST_GlyButton(Glyph* gly, NotifyEvent nClick);
    static void FST_LabelButton(QLabel* Lbl, NotifyEvent nClick);
    // A glyph that only reacts to clicks.
    static void FST_GlyClick(Glyph* nGl, NotifyEvent onCl);
    static void FST_SetLabelMargins(QLabel* nLabel, int iTop, int iBottom, int iLeft, int iRight);
    // Puts the layout at the popup's top-left corner, sizes the popup to it and makes it its child.
    static void FST_SetPopup(QWidget* pp, QWidget* ly);
    // A thin, unselectable separator row at `iIndex` of a list used as a menu.
    static void FST_AddSeporatorToMenu(QListWidget* nLb, int iIndex);

private:
    friend class TQVL_ImgLink;
    friend class TQVL_TextLink;

    QList<TQVL_ImgLink*> fList_ImgLink;
    ImageList fImgs_ImgLink;
    QList<TQVL_TextLink*> fList_TextLink;
    ImageList fImgs_TextLink;
    bool fNowDestroy = false;
    bool fTextHandLink = false;
    bool fIncTextLink = false;
};

// The program's registry; the program block makes it before any window and frees it at the end.
extern TQVL_Controls* LinkRegistry;
