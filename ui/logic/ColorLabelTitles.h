#pragma once

// Gives the ten base colour labels of the label pack their titles: the user's own title when
// one is set, else the colour's name in the current language.
void SetColorLabelTitles();
