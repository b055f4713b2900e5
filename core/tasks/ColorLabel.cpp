/*
 * Maps label colours between a base colour and a shade, gives each base colour its ARGB block, and
 * keeps the process-wide pack of 30 labels. The enum lays out the shades in pairs after lcNone, so
 * the base colour and the shade follow from arithmetic on the value. CreateLabelPack builds the
 * labels shade by shade in kPackOrder. It points each global label variable at its label through
 * kLabelVariables, which must list the variables in that same order. FreeLabelPack nulls those
 * variables before it deletes the pack.
 */
#include "core/tasks/ColorLabel.h"

#include "lang/LangTexts.h"

#include <array>

namespace {

// Indexed by the base colour's enum value, so its order follows the enum, not kPackOrder.
constexpr std::array<std::uint32_t, 10> kBlocks = {
    0xFFF2D600, // yellow
    0xFFC377E0, // purple
    0xFF0079BF, // blue
    0xFFEB5A46, // red
    0xFF52AC41, // green
    0xFFFF9F1A, // orange
    0xFF344563, // black
    0xFF00C2E0, // sky
    0xFFFF78CB, // pink
    0xFF1CD774, // lime
};

// Creation order of the pack: yellow, blue, red, orange, black, sky, pink, lime, green, purple,
// first plain, then light, then dark.
constexpr std::array<TLabelColors, 10> kPackOrder = {lcYellow, lcBlue, lcRed,  lcOrange, lcBlack,
                                                     lcSky,    lcPink, lcLime, lcGreen,  lcPurple};

} // namespace

TLabelColors BaseColorOf(TLabelColors color) {
    if (color < lcNone)
        return color;
    if (color == lcNone)
        return lcNone;
    // The light and dark pairs start at lcYellowLight (11). lcRedLight (17) gives (17 - 11) / 2 =
    // 3, which is lcRed, and lcRedDark (18) gives 7 / 2 = 3 as well.
    return static_cast<TLabelColors>((color - lcYellowLight) / 2);
}

LabelShade ShadeOf(TLabelColors color) {
    if (color <= lcNone)
        return LabelShade::Base;
    // Even offsets from lcYellowLight are light: lcRedLight has offset 6 and lcRedDark has offset
    // 7.
    return (color - lcYellowLight) % 2 == 0 ? LabelShade::Light : LabelShade::Dark;
}

TLabelColors ColorWithShade(TLabelColors baseColor, LabelShade shade) {
    if (baseColor >= lcNone || shade == LabelShade::Base)
        return baseColor;
    // lcRed (3) with the dark shade gives 11 + 6 + 1 = 18, which is lcRedDark. lcNone, and any
    // colour with the Base shade, is returned unchanged.
    return static_cast<TLabelColors>(lcYellowLight + baseColor * 2 + (shade == LabelShade::Dark ? 1 : 0));
}

std::uint32_t BaseColorBlock(TLabelColors color) {
    const TLabelColors base = BaseColorOf(color);
    // lcNone gets opaque black.
    return base == lcNone ? 0xFF000000 : kBlocks[base];
}

std::unique_ptr<TZB_ColorLabel> TZB_ColorLabel::CreateFast(const QString& NewTitle, TLabelColors NewColor,
                                                           std::uint32_t NewBlockColor) {
    auto label = std::make_unique<TZB_ColorLabel>();
    label->Title = NewTitle;
    label->Color = NewColor;
    label->ColorBlock = NewBlockColor;
    return label;
}

// Scans all 30 labels in turn; no label has lcNone, so that colour finds nullptr.
TZB_ColorLabel* TZB_LabelPack::ByColor(TLabelColors color) const {
    for (const auto& label : Labels)
        if (label->Color == color)
            return label.get();
    return nullptr;
}

// Set by CreateLabelPack and reset by FreeLabelPack. Each label variable points into
// LabelPack->Labels and must not be used after the pack is freed.
TZB_LabelPack* LabelPack = nullptr;
TZB_ColorLabel* ColorLabelYellow = nullptr;
TZB_ColorLabel* ColorLabelBlue = nullptr;
TZB_ColorLabel* ColorLabelRed = nullptr;
TZB_ColorLabel* ColorLabelOrange = nullptr;
TZB_ColorLabel* ColorLabelBlack = nullptr;
TZB_ColorLabel* ColorLabelSky = nullptr;
TZB_ColorLabel* ColorLabelPink = nullptr;
TZB_ColorLabel* ColorLabelLime = nullptr;
TZB_ColorLabel* ColorLabelGreen = nullptr;
TZB_ColorLabel* ColorLabelPurple = nullptr;
TZB_ColorLabel* ColorLabelYellowLight = nullptr;
TZB_ColorLabel* ColorLabelBlueLight = nullptr;
TZB_ColorLabel* ColorLabelRedLight = nullptr;
TZB_ColorLabel* ColorLabelOrangeLight = nullptr;
TZB_ColorLabel* ColorLabelBlackLight = nullptr;
TZB_ColorLabel* ColorLabelSkyLight = nullptr;
TZB_ColorLabel* ColorLabelPinkLight = nullptr;
TZB_ColorLabel* ColorLabelLimeLight = nullptr;
TZB_ColorLabel* ColorLabelGreenLight = nullptr;
TZB_ColorLabel* ColorLabelPurpleLight = nullptr;
TZB_ColorLabel* ColorLabelYellowDark = nullptr;
TZB_ColorLabel* ColorLabelBlueDark = nullptr;
TZB_ColorLabel* ColorLabelRedDark = nullptr;
TZB_ColorLabel* ColorLabelOrangeDark = nullptr;
TZB_ColorLabel* ColorLabelBlackDark = nullptr;
TZB_ColorLabel* ColorLabelSkyDark = nullptr;
TZB_ColorLabel* ColorLabelPinkDark = nullptr;
TZB_ColorLabel* ColorLabelLimeDark = nullptr;
TZB_ColorLabel* ColorLabelGreenDark = nullptr;
TZB_ColorLabel* ColorLabelPurpleDark = nullptr;

namespace {

// The label variables in the pack's creation order.
constexpr std::array<TZB_ColorLabel**, 30> kLabelVariables = {
    &ColorLabelYellow,     &ColorLabelBlue,        &ColorLabelRed,         &ColorLabelOrange,
    &ColorLabelBlack,      &ColorLabelSky,         &ColorLabelPink,        &ColorLabelLime,
    &ColorLabelGreen,      &ColorLabelPurple,      &ColorLabelYellowLight, &ColorLabelBlueLight,
    &ColorLabelRedLight,   &ColorLabelOrangeLight, &ColorLabelBlackLight,  &ColorLabelSkyLight,
    &ColorLabelPinkLight,  &ColorLabelLimeLight,   &ColorLabelGreenLight,  &ColorLabelPurpleLight,
    &ColorLabelYellowDark, &ColorLabelBlueDark,    &ColorLabelRedDark,     &ColorLabelOrangeDark,
    &ColorLabelBlackDark,  &ColorLabelSkyDark,     &ColorLabelPinkDark,    &ColorLabelLimeDark,
    &ColorLabelGreenDark,  &ColorLabelPurpleDark,
};

} // namespace

void CreateLabelPack() {
    // Freeing first lets the pack be rebuilt; on a first call this only nulls the pointers.
    FreeLabelPack();
    LabelPack = new TZB_LabelPack;
    std::size_t next = 0;
    for (LabelShade shade : {LabelShade::Base, LabelShade::Light, LabelShade::Dark})
        for (TLabelColors base : kPackOrder) {
            // Every label starts with an empty title and its base colour's block, which its light
            // and dark shades share.
            LabelPack->Labels.push_back(
                TZB_ColorLabel::CreateFast(QString(), ColorWithShade(base, shade), BaseColorBlock(base)));
            *kLabelVariables[next++] = LabelPack->Labels.back().get();
        }
}

void FreeLabelPack() {
    // Nulled before the delete so that no variable is left pointing at a freed label.
    for (TZB_ColorLabel** variable : kLabelVariables)
        *variable = nullptr;
    delete LabelPack;
    LabelPack = nullptr;
}

TZB_ColorLabel* ColorLabelOf(TLabelColors color) {
    return LabelPack ? LabelPack->ByColor(color) : nullptr;
}

QString ColorNameText(const QString& colorName, Qt::CaseSensitivity cs) {
    const std::pair<const char16_t*, const QString*> texts[] = {
        {u"yellow", &lng_lblColor_Yellow}, {u"purple", &lng_lblColor_Purple}, {u"blue", &lng_lblColor_Blue},
        {u"red", &lng_lblColor_Red},       {u"orange", &lng_lblColor_Orange}, {u"black", &lng_lblColor_Black},
        {u"sky", &lng_lblColor_Sky},       {u"pink", &lng_lblColor_Pink},     {u"lime", &lng_lblColor_Lime},
        {u"green", &lng_lblColor_Green},
    };
    for (const auto& [name, text] : texts) {
        // Matches using `cs`; names of shades match nothing and give an empty string.
        if (QStringView(name).compare(colorName, cs) == 0)
            return *text;
    }
    return {};
}
