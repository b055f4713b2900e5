#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Ten colours, lcNone, then the light and dark shade of each colour (values 0 to 30).
enum TLabelColors {
    lcYellow,
    lcPurple,
    lcBlue,
    lcRed,
    lcGreen,
    lcOrange,
    lcBlack,
    lcSky,
    lcPink,
    lcLime,
    lcNone,
    lcYellowLight,
    lcYellowDark,
    lcPurpleLight,
    lcPurpleDark,
    lcBlueLight,
    lcBlueDark,
    lcRedLight,
    lcRedDark,
    lcGreenLight,
    lcGreenDark,
    lcOrangeLight,
    lcOrangeDark,
    lcBlackLight,
    lcBlackDark,
    lcSkyLight,
    lcSkyDark,
    lcPinkLight,
    lcPinkDark,
    lcLimeLight,
    lcLimeDark,
};

enum class LabelShade { Base, Light, Dark };

// The base colour (lcYellow ... lcLime) of any label colour; lcNone for lcNone.
TLabelColors BaseColorOf(TLabelColors color);
LabelShade ShadeOf(TLabelColors color);
TLabelColors ColorWithShade(TLabelColors baseColor, LabelShade shade);
// ARGB of a base colour, shared by its shades.
std::uint32_t BaseColorBlock(TLabelColors color);

// One of the 30 colour labels. They exist once, in the label pack; tasks only refer to them.
class TZB_ColorLabel {
public:
    TZB_ColorLabel() = default;
    static std::unique_ptr<TZB_ColorLabel> CreateFast(const QString& NewTitle, TLabelColors NewColor,
                                                      std::uint32_t NewBlockColor);

    QString Title;     // the shown name
    QString UserTitle; // the user's own name, empty when none
    TLabelColors Color = lcNone;
    std::uint32_t ColorBlock = 0xFF000000;
};

// Owns the 30 labels in creation order.
class TZB_LabelPack {
public:
    TZB_LabelPack();
    std::vector<std::unique_ptr<TZB_ColorLabel>> Labels;

    // The label of a colour and shade; nullptr for lcNone.
    TZB_ColorLabel* ByColor(TLabelColors color) const;
};

// The process-wide label pack, created at start-up with its 30 labels.
TZB_LabelPack& LabelPack();
