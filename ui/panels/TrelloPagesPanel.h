#pragma once

#include "ui/logic/trello/TrelloPageRows.h"
#include "ui/panels/SidePanel.h"

#include <QStringList>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;

// The side page of the Trello boards chosen for synchronisation, or of the cards excluded from it
// (the two pages share this panel). It shows the rows it is given; what a switch, a remove glyph
// or the row menu does is the window's.
class TrelloPagesPanel final : public SidePanel {
    Q_OBJECT
public:
    enum class Page { Boards, ExcludedCards };
    static constexpr int kRemoveImage = 11;

    explicit TrelloPagesPanel(QWidget* parent);

    void ApplyLanguage() override;
    void SetIcons(const ImageList& images) override;

    // Builds the page anew.
    void ShowBoards(const QList<TrelloBoardRow>& rows);
    void ShowExcludedCards(const QList<TrelloExcludedRow>& rows);
    // Refreshes the page in place when it shows that page: rows that stay keep their place and
    // the excluded cards keep their selection.
    void RefreshBoards(const QList<TrelloBoardRow>& rows);
    void RefreshExcludedCards(const QList<TrelloExcludedRow>& rows);

    Page ShownPage() const { return page_; }
    QListWidget* List() const { return lstBoxTrelloDop; }
    // The keys of the rows (board ids or card links), top to bottom, and the selected ones.
    QStringList RowKeys() const;
    QStringList SelectedKeys() const;
    // The excluded-cards row menu as the right button opens it over `row` (-1: outside the rows).
    void OpenRowMenu(int row, const QPoint& globalPos);
    QMenu* RowMenu() const { return ppTrelloDopCards; }
    QAction* RemoveSelectedAction() const { return lblTrelloDopRemove; }
    QAction* RemoveOutdatedAction() const { return lblTrelloDopOutdated; }

signals:
    void boardSwitched(const QString& boardId, bool on);
    // The excluded links to take off the list.
    void removeLinks(const QStringList& links);
    void removeOutdated();

protected:
    void BuildBlocks() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear();
    void AddBoardRow(const TrelloBoardRow& row);
    void AddExcludedRow(const TrelloExcludedRow& row);
    QListWidgetItem* ItemOf(const QString& key) const;

    Page page_ = Page::Boards;
    ImageList images_;
    QListWidget* lstBoxTrelloDop = nullptr;
    QMenu* ppTrelloDopCards = nullptr;
    QAction* lblTrelloDopRemove = nullptr;
    QAction* lblTrelloDopOutdated = nullptr;
};
