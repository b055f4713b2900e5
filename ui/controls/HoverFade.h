#pragma once

class Glyph;

// The glyph brightens to full opacity in 0.3 s while the pointer is over it and fades back to
// `restingOpacity` in 0.3 s when the pointer leaves.
void FadeOnHover(Glyph* glyph, double restingOpacity);
