#pragma once

#include "ui/panels/SidePanel.h"

// An empty panel that keeps the place of a panel still to come (Trello, rules), so the
// column can already be opened and closed for it.
class PlaceholderPanel final : public SidePanel {
    Q_OBJECT
public:
    using SidePanel::SidePanel;

    void ApplyLanguage() override {}

protected:
    void BuildBlocks() override {}
};
