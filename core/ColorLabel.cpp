/*
 * Maps the 31 label-colour values to a base colour and a shade and back by arithmetic on the enum
 * layout, and builds the process-wide pack of 30 labels, one per colour and shade, each carrying
 * its base colour's ARGB block.
 */
#include "core/ColorLabel.h"

#include <array>

namespace {

// Indexed by base colour value, so the order must follow the enum from lcYellow to lcLime.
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
    // Light and dark shades come in pairs from lcYellowLight; e.g. lcRedDark (18) gives (18 - 11)
    // / 2 = 3, lcRed.
    return static_cast<TLabelColors>((color - lcYellowLight) / 2);
}

LabelShade ShadeOf(TLabelColors color) {
    if (color <= lcNone)
        return LabelShade::Base;
    // An even offset from lcYellowLight is light, an odd one is dark: lcRedDark is 7 past it, so
    // dark.
    return (color - lcYellowLight) % 2 == 0 ? LabelShade::Light : LabelShade::Dark;
}

TLabelColors ColorWithShade(TLabelColors baseColor, LabelShade shade) {
    if (baseColor >= lcNone || shade == LabelShade::Base)
        return baseColor;
    // Inverse of the two above: lcRed (3) with Dark gives 11 + 6 + 1 = 18, lcRedDark.
    return static_cast<TLabelColors>(lcYellowLight + baseColor * 2 + (shade == LabelShade::Dark ? 1 : 0));
}

std::uint32_t BaseColorBlock(TLabelColors color) {
    const TLabelColors base = BaseColorOf(color);
    // lcNone has no block and gets opaque black.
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

TZB_LabelPack::TZB_LabelPack() {
    for (LabelShade shade : {LabelShade::Base, LabelShade::Light, LabelShade::Dark})
        for (TLabelColors base : kPackOrder)
            Labels.push_back(
                TZB_ColorLabel::CreateFast(QString(), ColorWithShade(base, shade), BaseColorBlock(base)));
}

TZB_ColorLabel* TZB_LabelPack::ByColor(TLabelColors color) const {
    for (const auto& label : Labels)
        if (label->Color == color)
            return label.get();
    return nullptr;
}

TZB_LabelPack& LabelPack() {
    static TZB_LabelPack pack;
    return pack;
}
