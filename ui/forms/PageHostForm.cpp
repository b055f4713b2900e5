/*
 * Builds a never-shown widget holding one hidden, empty child page per given name, and finds a
 * page by name among its direct children only.
 */
#include "ui/forms/PageHostForm.h"

PageHostForm::PageHostForm(const QString& formName, const QStringList& pageNames, QWidget* parent)
    : QWidget(parent) {
    setObjectName(formName);
    for (const QString& name : pageNames) {
        auto* page = new QWidget(this);
        page->setObjectName(name);
        page->hide();
    }
}

QWidget* PageHostForm::Page(const QString& pageName) const {
    return findChild<QWidget*>(pageName, Qt::FindDirectChildrenOnly);
}
