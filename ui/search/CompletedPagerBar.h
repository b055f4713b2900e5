#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The pager under the completed view (pnlAmoListPag): "<", up to five numbered buttons with "..."
// between them where pages are left out, and ">". It keeps the page shown and the number of
// tasks the view held at its last build.
class CompletedPagerBar : public QWidget {
    Q_OBJECT
public:
    explicit CompletedPagerBar(QWidget* parent);

    // The page of the completed view, from 1.
    int Page() const { return page_; }
    // A new search or a new visit to the view starts at page 1.
    void ResetPage() { page_ = 1; }
    // After the completed view was built over `taskCount` tasks: the page is kept within them and
    // the pager shows the buttons for it (hidden with 100 tasks or fewer).
    void ShowFor(int taskCount);
    // Every button of the pager: "<" one page back, ">" one forward, a numbered one to its page.
    void btnAmoPagLeftClick(QObject* sender);

signals:
    // Another page was chosen; Page() holds it.
    void pageChosen();

private:
    int page_ = 1;
    int taskCount_ = 0;
    QPushButton* btnAmoPagLeft = nullptr;
    QPushButton* btnAmoPagFirst = nullptr;
    QPushButton* btnAmoPag2 = nullptr;
    QPushButton* btnAmoPag3 = nullptr;
    QPushButton* btnAmoPag4 = nullptr;
    QPushButton* btnAmoPagLast = nullptr;
    QPushButton* btnAmoPagRight = nullptr;
    QLabel* lblAmoPagLeft = nullptr;
    QLabel* lblAmoPagRight = nullptr;
};
