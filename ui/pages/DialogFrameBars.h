#pragma once

class Glyph;
class QLabel;
class QPushButton;
class QWidget;

// The title bar and the button bar every dialog page shows above and below itself.
namespace DialogFrameBars {

inline constexpr int kTitleHeight = 42;
inline constexpr int kButtonBarHeight = 65;

struct TitleBar {
    Glyph* glyTitle = nullptr;
    QLabel* lblTitle = nullptr;
    Glyph* glyCloseDialog = nullptr;
};

struct ButtonBar {
    QPushButton* btnOne = nullptr;
    QPushButton* btnTwo = nullptr;
    QPushButton* btnThr = nullptr;
};

// Fills `lyTopView`: the title glyph and text at the left, the close glyph at the right.
TitleBar BuildTitleBar(QWidget* lyTopView);
// Fills `lyBottomButtons`: a line along the top and the three buttons at the right.
ButtonBar BuildButtonBar(QWidget* lyBottomButtons);

} // namespace DialogFrameBars
