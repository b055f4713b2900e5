#include "ui/main/FrmMain.h"

#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/forms/FrmWizard.h"

#include <array>
#include <cstddef>

namespace {

struct DialogPageEntry {
    PageHostForm* form;
    const char* name;
};

using DialogPageTable = std::array<DialogPageEntry, 22>;

// Every page the other forms hand to the dialog layer, in the order they lie in it (bottom to
// top): the title and button bars lie above every page but the idle countdown.
DialogPageTable DialogPages() {
    return {{
        {frmCatCli, "lyFullCatCliBlock"},
        {frmForms, "lyReport"},
        {frmWizard, "lyWizardFull"},
        {frmForms, "lySvod"},
        {frmForms, "lySetText"},
        {frmForms, "lyRestore"},
        {frmForms, "lyLang"},
        {frmRichView, "lyTRichView"},
        {frmCharts, "lyCharts"},
        {frmForms, "lyComboBox"},
        {frmForms, "lyExtRestore"},
        {frmForms, "lyTwoComboBox"},
        {frmForms, "lyTwoEditBox"},
        {frmForms, "lyColorLabelsName"},
        {frmForms, "lyColorLabelSet"},
        {frmForms, "lyGroupEdit"},
        {frmForms, "lyLimits"},
        {frmForms, "lyAtt"},
        {frmForms, "lyTextDialog"},
        {frmForms, "lyBottomButtons"},
        {frmForms, "lyTopView"},
        {frmForms, "lyInactive"},
    }};
}

// The page while its form still holds it.
QWidget* PageWithItsForm(const DialogPageEntry& entry) {
    return entry.form ? entry.form->Page(QString::fromLatin1(entry.name)) : nullptr;
}

QWidget* PageInLayer(const QWidget* layer, const char* name) {
    return layer->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Moves `page` (entry `index`) from its form into the layer, shown or hidden as it was; the
// pages keep the table's stacking order whatever order they are first opened in.
void HostPage(QWidget* layer, const DialogPageTable& pages, std::size_t index, QWidget* page) {
    const bool shown = !page->isHidden();
    // No layout manager: the page frame places the title bar, the page and the button bar.
    page->setParent(layer);
    for (std::size_t above = index + 1; above < pages.size(); ++above) {
        if (QWidget* next = PageInLayer(layer, pages[above].name)) {
            page->stackUnder(next);
            break;
        }
    }
    page->setVisible(shown);
}

} // namespace

void TfrmMain::HostOpeningDialogPages() {
    if (!lyRealDialog)
        return;
    // A page is shown while still with its form only on its way to the layer.
    const DialogPageTable pages = DialogPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QWidget* page = PageWithItsForm(pages[i]);
        if (page && !page->isHidden())
            HostPage(lyRealDialog, pages, i, page);
    }
}

QWidget* TfrmMain::f_DialogPage(const QString& name) {
    if (!lyRealDialog)
        return nullptr;
    const DialogPageTable pages = DialogPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (name != QLatin1StringView(pages[i].name))
            continue;
        if (QWidget* page = PageWithItsForm(pages[i])) {
            HostPage(lyRealDialog, pages, i, page);
            return page;
        }
        return PageInLayer(lyRealDialog, pages[i].name);
    }
    return nullptr;
}
