#pragma once

#include "ui/logic/pages/LanguageList.h"
#include "ui/pages/DialogPage.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class TfrmForms;

// The picture of a language row (LanguageRow::Image): a flag, or a grey one for a language file.
QIcon LanguageRowImage(int image);

// The language page ("lyLang"): the built-in languages and the language files; a change of row
// switches the whole user interface at once, and "Exit" only closes.
class LanguagePage final : public DialogPage {
public:
    LanguagePage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 126}; }

    // Fills the list from `languageFolder` with the language in use chosen; the change handler
    // is attached only afterwards, so filling applies nothing.
    void Open(const QString& languageFolder, const QString& languageName, bool builtIn);
    // The change handler of the list.
    void cbLanguageChange();

    // Applies a chosen language (the main window's language routines and the settings queue).
    std::function<void(const LanguageSelection&)> applyLanguage;

    QLabel* lblLanguage = nullptr;
    QComboBox* cbLanguage = nullptr;

private:
    TfrmForms& form_;
    QWidget* page_;
    QList<LanguageRow> rows_;
    QMetaObject::Connection changeHandler_;
};
