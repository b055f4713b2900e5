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
// The display text, in the current language, of one of the ten colour names ("yellow", "purple"
// ...); empty for anything else, the shades included.
QString ColorNameText(const QString& colorName, Qt::CaseSensitivity cs);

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

// Owns the labels in creation order.
class TZB_LabelPack {
public:
    std::vector<std::unique_ptr<TZB_ColorLabel>> Labels;

    // The label of a colour and shade; nullptr for lcNone.
    TZB_ColorLabel* ByColor(TLabelColors color) const;
};

// The process-wide label pack with its 30 labels: the ten colours plain, then light, then dark,
// each in the order yellow, blue, red, orange, black, sky, pink, lime, green, purple.
extern TZB_LabelPack* LabelPack;
extern TZB_ColorLabel* ColorLabelYellow;
extern TZB_ColorLabel* ColorLabelBlue;
extern TZB_ColorLabel* ColorLabelRed;
extern TZB_ColorLabel* ColorLabelOrange;
extern TZB_ColorLabel* ColorLabelBlack;
extern TZB_ColorLabel* ColorLabelSky;
extern TZB_ColorLabel* ColorLabelPink;
extern TZB_ColorLabel* ColorLabelLime;
extern TZB_ColorLabel* ColorLabelGreen;
extern TZB_ColorLabel* ColorLabelPurple;
extern TZB_ColorLabel* ColorLabelYellowLight;
extern TZB_ColorLabel* ColorLabelBlueLight;
extern TZB_ColorLabel* ColorLabelRedLight;
extern TZB_ColorLabel* ColorLabelOrangeLight;
extern TZB_ColorLabel* ColorLabelBlackLight;
extern TZB_ColorLabel* ColorLabelSkyLight;
extern TZB_ColorLabel* ColorLabelPinkLight;
extern TZB_ColorLabel* ColorLabelLimeLight;
extern TZB_ColorLabel* ColorLabelGreenLight;
extern TZB_ColorLabel* ColorLabelPurpleLight;
extern TZB_ColorLabel* ColorLabelYellowDark;
extern TZB_ColorLabel* ColorLabelBlueDark;
extern TZB_ColorLabel* ColorLabelRedDark;
extern TZB_ColorLabel* ColorLabelOrangeDark;
extern TZB_ColorLabel* ColorLabelBlackDark;
extern TZB_ColorLabel* ColorLabelSkyDark;
extern TZB_ColorLabel* ColorLabelPinkDark;
extern TZB_ColorLabel* ColorLabelLimeDark;
extern TZB_ColorLabel* ColorLabelGreenDark;
extern TZB_ColorLabel* ColorLabelPurpleDark;

// Makes LabelPack and its 30 labels (a pack made earlier is freed first).
void CreateLabelPack();
// Frees the pack; LabelPack and the label variables become null.
void FreeLabelPack();
// The label of a colour and shade in LabelPack; nullptr for lcNone and while there is no pack.
TZB_ColorLabel* ColorLabelOf(TLabelColors color);
