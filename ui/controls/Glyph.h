#pragma once

#include "ui/controls/ImageList.h"

#include <QWidget>

// An image from an image list, centred and drawn at an opacity. Index -1 (or an index without an
// image) draws nothing. A disabled glyph is drawn fainter and loses its hand cursor.
class Glyph : public QWidget {
    Q_OBJECT
public:
    explicit Glyph(QWidget* parent = nullptr);

    void SetImages(const ImageList& images);
    const ImageList& Images() const { return images_; }
    void SetImageIndex(int index);
    int ImageIndex() const { return imageIndex_; }
    void SetOpacity(qreal opacity);
    qreal Opacity() const { return opacity_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ImageList images_;
    int imageIndex_ = -1;
    qreal opacity_ = 1.0;
    bool handWhileEnabled_ = false;
};
