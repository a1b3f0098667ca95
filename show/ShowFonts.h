#pragma once
// The one face the show writes in (end message, slide lists, hint popup), bold. The show links
// nothing of the editor, so it builds the font itself with the editor's height rule: points at
// 96 dots per inch, -(points * 96 / 72) rounded to nearest.
#include "platform/FontSpec.h"

namespace tessaro::show {

inline FontSpec ShowFont(int points) {
    FontSpec f;
    f.face = "ＭＳ Ｐゴシック";
    f.weight = 700;
    const int size = points < 2 ? 2 : points;
    f.height = -((size * 96 + 36) / 72);
    return f;
}

}  // namespace tessaro::show
