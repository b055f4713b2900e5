#pragma once

#include "ui/panels/SidePanel.h"

#include <QString>

class QLabel;

// The settings panel: a menu of rows, each opening a popup, a page or another panel. The rows'
// link areas report their tags to the window (linkClicked), except the two that open the rules
// editor and the label names page, which have signals of their own. Under the rows stands the
// program's name and version.
class SettingsPanel : public SidePanel {
    Q_OBJECT
public:
    // The rows' link tags; the window's link handler decides what each opens.
    enum LinkTag {
        kTagOwnHandler = 4, // the rules editor and the label names: signals of the panel
        kTagLanguage = 9,
        kTagTrello = 10,
        kTagSaveAndRestore = 12,
        kTagMakersLinks = 13,
        kTagAppUpdate = 14,
        kTagMassEditor = 15,
        kTagClientEditor = 17,
        kTagCategoryEditor = 18,
        kTagDatabaseService = 19,
        kTagNotifications = 20,
        kTagDisplayStyle = 21,
    };

    explicit SettingsPanel(QWidget* parent);

    void ApplyLanguage() override;
    // The Trello row reads "connected" with the signed-in user's name, or "not connected" for an
    // empty name.
    void SetTrelloUser(const QString& user);

    // "Quintavel Zorbatik <version>  [64 bit]" (or 32) for this build.
    static QString VersionText();

    QLabel* f_pnl_LabelRulesEditor = nullptr;
    QLabel* f_pnl_LabelColLabel = nullptr;
    QLabel* f_pnl_LabelKanban = nullptr;
    QLabel* f_pnl_LabelTrello = nullptr;
    QLabel* f_pnl_MassEditor = nullptr;
    QLabel* f_pnl_LabelOpenClient = nullptr;
    QLabel* f_pnl_LabelOpenCategory = nullptr;
    QLabel* f_pnl_LabelLanguage = nullptr;
    QLabel* f_pnl_LabelNotifi = nullptr;
    QLabel* f_pnl_LabelSaveAndRestore = nullptr;
    QLabel* f_pnl_LabelOpenService = nullptr;
    QLabel* f_pnl_LabelUpdate = nullptr;
    QLabel* f_pnl_LabelLinks = nullptr;
    QLabel* f_pnl_LabelAppInfo = nullptr;

signals:
    void rulesEditorClicked();
    void labelEditorClicked();

protected:
    void BuildBlocks() override;

private:
    QString trelloUser_;
};
