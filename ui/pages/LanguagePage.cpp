/*
 * Builds the language page: a combo box of language rows, each with a small painted flag icon.
 * Open reloads the rows from a folder, selects the current language and only then attaches the
 * change handler. A row change calls applyLanguage, refreshes all form texts, and swaps the title
 * and buttons. LanguageRowImage picks the icon from a row's image code.
 */
#include "ui/pages/LanguagePage.h"

#include "lang/LangTexts.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/forms/FrmForms.h"
#include "ui/pages/ChoicePageControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kFlagWidth = 32;
constexpr int kFlagHeight = 24;
constexpr int kChangedTitleImage = 48;

// Horizontal bands, top to bottom.
QIcon Bands(std::initializer_list<QColor> colors) {
    QPixmap pixmap(kFlagWidth, kFlagHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Integer band height: 3 colours give 24 / 3 = 8 pixels each, but 5 colours give 4 pixels
    // each, which covers 20 rows and leaves the bottom 4 transparent.
    const int band = kFlagHeight / int(colors.size());
    int top = 0;
    for (const QColor& color : colors) {
        painter.fillRect(0, top, kFlagWidth, band, color);
        top += band;
    }
    return QIcon(pixmap);
}

// The Union flag, drawn on a 60 by 30 grid stretched over the icon: the white diagonals with
// thin red ones on them, under the white-edged red cross.
QIcon EnglishFlag() {
    QPixmap pixmap(kFlagWidth, kFlagHeight);
    pixmap.fill(QColor(0x01, 0x21, 0x69));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 60 by 30 grid onto 32 by 24 pixels, stretching x by 32/60 and y by 24/30, so widths
    // below are grid units rather than pixels.
    painter.scale(kFlagWidth / 60.0, kFlagHeight / 30.0);
    const QColor red(0xC8, 0x10, 0x2E);
    const QLineF diagonals[] = {{0, 0, 60, 30}, {60, 0, 0, 30}};
    // Wide white diagonals first, then narrow red ones over them, both with flat caps so the lines
    // stop at the grid edges.
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF& line : diagonals)
        painter.drawLine(line);
    painter.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF& line : diagonals)
        painter.drawLine(line);
    painter.setPen(Qt::NoPen);
    // The cross is filled after the diagonals so it covers them where they meet.
    painter.fillRect(QRectF(25, 0, 10, 30), Qt::white);
    painter.fillRect(QRectF(0, 10, 60, 10), Qt::white);
    painter.fillRect(QRectF(27, 0, 6, 30), red);
    painter.fillRect(QRectF(0, 12, 60, 6), red);
    // The painter is ended before PixelsOf reads the pixmap.
    painter.end();
    return QIcon(PixelsOf(pixmap));
}

} // namespace

QIcon LanguageRowImage(int image) {
    switch (image) {
    case LanguageRow::EnglishImage:
        return EnglishFlag();
    case LanguageRow::RussianImage:
        return Bands({Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)});
    default:
        // Any other image code, such as a language file's row, gets a single grey band.
        return Bands({QColor(0x9A, 0xA5, 0xAB)});
    }
}

LanguagePage::LanguagePage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblLanguage = ChoicePageControls::NewCaption(page_, QStringLiteral("lblLanguage"), 30, 30);
    cbLanguage = ChoicePageControls::NewChoiceBox(page_, QStringLiteral("cbLanguage"), 30, 48);
    // Icon size matches the painted flags, so they are not scaled in the list.
    cbLanguage->setIconSize(QSize(kFlagWidth, kFlagHeight));
}

void LanguagePage::Open(const QString& languageFolder, const QString& languageName, bool builtIn) {
    // Dropping the old connection first means refilling does not fire cbLanguageChange, and
    // repeated opens do not stack handlers.
    QObject::disconnect(changeHandler_);
    rows_ = LanguageRows(languageFolder);
    // Painting is held off while the list is cleared and refilled.
    cbLanguage->setUpdatesEnabled(false);
    cbLanguage->clear();
    for (const LanguageRow& row : rows_)
        cbLanguage->addItem(LanguageRowImage(row.image), row.text);
    // PreselectedLanguageRow picks the row of the language in use from the name and the built-in
    // flag.
    cbLanguage->setCurrentIndex(PreselectedLanguageRow(rows_, languageName, builtIn));
    cbLanguage->setUpdatesEnabled(true);
    lblLanguage->setText(lng_frmDlg_LanguageEdit);
    changeHandler_ =
        QObject::connect(cbLanguage, &QComboBox::currentIndexChanged, page_, [this] { cbLanguageChange(); });
}

void LanguagePage::cbLanguageChange() {
    const LanguageSelection selection = LanguageOfRow(rows_, cbLanguage->currentIndex());
    // applyLanguage may be empty; then only the page texts, title and buttons change.
    if (applyLanguage)
        applyLanguage(selection);
    // This page's own texts follow at once, in the new language.
    form_.f_SetLang();
    form_.dlg_SetTitle(lng_frmDlg_LanguageTitle, kChangedTitleImage);
    // Only Exit remains, since the change has already been applied.
    form_.SetButtons(lib_lng_btn_Exit);
    lblLanguage->setText(lng_frmDlg_LanguageEdit);
}
