/*
 * Creates board groups and sets their colour and title. A colour name is looked up in GroupColors,
 * which pairs each name with its label colour, the block colour of open tasks and a darker one for
 * completed tasks. An unknown name falls back to "none" with black blocks. CreateFast draws
 * identifiers until it finds one the store does not know, then passes the new group to the store.
 */
#include "core/tasks/Group.h"

#include "core/store/TaskStore.h"
#include "core/text/TextHelpers.h"
#include "core/text/UniqueId.h"

#include <QRandomGenerator>

#include <array>

namespace {

constexpr int GroupTitleLimit = 50;

struct GroupColor {
    QStringView name;
    TLabelColors color;
    std::uint32_t block;
    std::uint32_t group;
};

// In the order "random" picks from.
constexpr std::array<GroupColor, GroupColorCount> GroupColors{{
    {u"yellow", lcYellow, 0xFFF2D600, 0xFFCEB600},
    {u"blue", lcBlue, 0xFF0079BF, 0xFF0067A3},
    {u"red", lcRed, 0xFFEB5A46, 0xFFC84D3C},
    {u"orange", lcOrange, 0xFFFF9F1A, 0xFFD98716},
    {u"black", lcBlack, 0xFF344563, 0xFF2C3B54},
    {u"sky", lcSky, 0xFF00C2E0, 0xFF00A5BF},
    {u"pink", lcPink, 0xFFFF78CB, 0xFFD966AD},
    {u"lime", lcLime, 0xFF1CD774, 0xFF18B763},
    {u"green", lcGreen, 0xFF52AC41, 0xFF469237},
    {u"purple", lcPurple, 0xFFC377E0, 0xFFA665BF},
}};

constexpr std::uint32_t NoColorBlock = 0xFF000000;

} // namespace

QString GroupColorName(int index) {
    // An index out of range gives "none", the same name SetColor falls back to.
    if (index < 0 || index >= GroupColorCount)
        return QStringLiteral("none");
    return GroupColors[static_cast<std::size_t>(index)].name.toString();
}

TZB_Group* TZB_Group::CreateFast(const QString& nUID, const QString& nTitle, const QString& nColor,
                                 bool bClosedOnStart, TZB_Main* store) {
    if (!store)
        return nullptr;
    auto group = std::make_unique<TZB_Group>();
    group->fUID = nUID;
    // Loops until MakeUniqueID gives an identifier no group in the store has; a non-empty nUID is
    // kept without that check.
    while (group->fUID.isEmpty()) {
        group->fUID = MakeUniqueID(IdKindGroup);
        if (store->GetGroupByUID(group->fUID))
            group->fUID.clear();
    }
    group->fClosedOnStart = bClosedOnStart;
    group->SetTitle(nTitle);
    QString color = nColor;
    // bounded(10) gives 0 to 9, an index into GroupColors.
    if (color == u"random")
        color = GroupColorName(QRandomGenerator::global()->bounded(GroupColorCount));
    group->SetColor(color);
    return store->AddGroup(std::move(group));
}

void TZB_Group::SetColor(const QString& nColor) {
    for (const GroupColor& entry : GroupColors) {
        // The comparison is exact, so "Blue" falls through to "none".
        if (nColor == entry.name) {
            fColorString = nColor;
            fColor = entry.color;
            fColorBlock = entry.block;
            fColorGroup = entry.group;
            return;
        }
    }
    fColorString = QStringLiteral("none");
    fColor = lcNone;
    fColorBlock = NoColorBlock;
    fColorGroup = NoColorBlock;
}

void TZB_Group::SetTitle(const QString& nTitle) {
    fTitle = nTitle;
    TruncateText(fTitle, GroupTitleLimit, false);
}
