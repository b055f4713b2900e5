#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class TZB_Group;

// A board column's header: the group's colour bar, its title in bold and the menu glyph. Presses
// and the glyph's click are reported; the board decides what they do.
class BoardColumnHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarHeight = 6;
    static constexpr int HeaderHeight = 38;
    static constexpr int BottomMargin = 6;

    BoardColumnHeader(TZB_Group* group, bool isDefaultGroup, QWidget* parent = nullptr);

    TZB_Group* Group() const { return group_; }
    bool IsDefaultGroup() const { return isDefault_; }
    // Takes the group's title and colour again.
    void Refresh();
    QRect MenuGlyphRect() const;
    bool GlyphHovered() const { return glyphHovered_; }

signals:
    void pressed(Qt::MouseButton button);
    void released(const QPoint& globalPos);
    // The pointer moved with a button held (a drag of this column may be under way).
    void pointerMoved(const QPoint& globalPos);
    void menuClicked(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetGlyphHovered(bool hovered);

    TZB_Group* group_;
    bool isDefault_;
    QString title_;
    QColor color_;
    bool glyphHovered_ = false;
};
