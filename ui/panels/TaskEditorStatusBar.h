#pragma once

#include "ui/controls/ImageList.h"

#include <QWidget>

class Glyph;
class QAction;
class QLabel;
class QMenu;

// The task editor's bottom bar `lyEditTask`: the task's status (a click toggles the status popup
// with its one entry), a glyph that closes the editor and one that deletes the task. The window
// holds it in the column's bottom slot; the editor fills it and answers its signals.
class TaskEditorStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kStatusLinkTag = 8;

    explicit TaskEditorStatusBar(QWidget* parent = nullptr);

    // The status caption and the status popup's entry ("Set completed", "Cancel completion").
    void SetStatus(const QString& caption, const QString& entry);
    // Opens the status popup under the bar's status, or closes it when it is open (link tag 8).
    void ToggleStatusMenu();
    void SetGlyphImages(const ImageList& images, int hideIcon, int trashIcon);

    QLabel* StatusCaption() const { return status_; }
    QMenu* StatusMenu() const { return menu_; }
    QAction* StatusEntry() const { return entry_; }

signals:
    void linkClicked(int tag);
    void completionToggled();
    void hideClicked();
    void deleteClicked();

private:
    QWidget* link_ = nullptr;
    QLabel* status_ = nullptr;
    Glyph* hide_ = nullptr;
    Glyph* trash_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* entry_ = nullptr;
};
