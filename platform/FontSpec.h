#pragma once
// A font as the drawing code asks for it: the fields of a Windows logical font, which Painter
// turns into a Pango font description (face names go through the substitution table).
#include <string>

namespace tessaro {

struct FontSpec {
    std::string face;      // UTF-8 face name as stored in documents, e.g. "Meiryo UI"
    int height = -12;      // negative: character height in device pixels; positive: cell height
    int weight = 400;      // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int escapement = 0;    // tenths of a degree, counter-clockwise
    bool vertical = false; // vertical setting, as a face name with '@' in front
};

}  // namespace tessaro
