#pragma once
// Person icons: an image node whose picture is one of the built-in figures (PersonFigures.h),
// chosen by the icon settings, tinted in one of thirteen colours and kept with white as its
// transparent colour, with the label "名前" in a separated text rectangle below it.
//
// The insert kinds 2000 (upper body), 2100 (shoulders up) and 2200 (head) insert one; the
// ribbon's person-icon category sets the kind and the settings IconCol, IconOpt, ManSize,
// FaceSize and HeadSize.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "platform/Messages.h"
#include "platform/Picture.h"

namespace tessaro {

class EditorCore;

inline constexpr int kInsertUpperBody = 2000;
inline constexpr int kInsertShoulderUp = 2100;
inline constexpr int kInsertHead = 2200;

// The label of a new person icon, "名前" in CP932.
inline constexpr char kPersonIconLabel[] = "\x96\xbc\x91\x4f";
// The colour keyed out of the icon picture.
inline constexpr std::int32_t kPersonIconKey = 0xFFFFFF;

// The person-icon settings of the application ("SYS").
struct PersonIconSettings {
    int IconCol = 1;   // tint 0..13, 0 the figure's own greys
    int IconOpt = 0;   // figure variant 0..55
    int ManSize = 2;   // size steps 0..4 of the three kinds
    int FaceSize = 2;
    int HeadSize = 2;
};

// A kind's bitmap: the resource id of option 0 and the nominal size.
struct PersonIconKind {
    int baseId = 0;
    int width = 0;
    int height = 0;
};
// Only 2000, 2100 and 2200 are person icons.
std::optional<PersonIconKind> PersonIconKindOf(int insertKind);

// The three channel values of a tint: nothing for IconCol 0, (0, 0, 0) above 13.
std::optional<std::array<int, 3>> PersonIconTint(int iconCol);

// The size step of the kind: ManSize for 2000..2099, FaceSize for 2100..2199, HeadSize from
// 2200 on; clamped to 0..4.
int PersonIconSizeStep(int insertKind, const PersonIconSettings& settings);

// The node's full width and height: a fifth of the nominal size (truncated) times step + 1.
Size PersonIconNodeSize(const PersonIconKind& kind, int sizeStep);

// The label's rectangle under an icon of full height h centred on (x, y): 100 x 30 from
// h / 2 below the centre.
Rect PersonIconLabelRect(Point centre, int height);

// The composed icon written to a private temporary PNG file.
struct ComposedPersonIcon {
    std::string path;
    std::string type = "png";
    int width = 0;
    int height = 0;
};
// Draws the kind's figure of settings.IconOpt, tints it by settings.IconCol and writes it as
// a PNG with white transparent. False for another insert kind, when no temporary file can be
// had (no message), for a figure that does not exist (message 30102, stop icon) and when the
// file cannot be written (the writer's message 30001).
bool ComposePersonIconPicture(int insertKind, const PersonIconSettings& settings, ComposedPersonIcon& out,
                              MessageOwner owner = nullptr);

// The icon ready for its node: the picture as the image loader keeps it, its pixel size and
// the transparent colour. The temporary file is removed once it has been read.
struct PersonIconPicture {
    PicturePtr picture;
    int width = 0;
    int height = 0;
    std::int32_t transparentColor = kPersonIconKey;
};
bool MakePersonIconPicture(int insertKind, const PersonIconSettings& settings, PersonIconPicture& out,
                           MessageOwner owner = nullptr);

// What a new person icon node gets after it was created with its picture: a separated label
// "名前" under it with neither fill nor frame. `height` is the node's full height.
void ApplyPersonIconLabel(ObjectRecord& node, Point centre, int height);

// Inserts the person icon of the insert kind (2000, 2100, 2200) centred on the page point, by
// the application's icon settings: composes the picture, then in one edit (with its undo
// snapshot) creates the image node in the kind's size step with white transparent and its
// label, focused and selected. False, with nothing changed and no snapshot, when the picture
// cannot be made (a missing figure shows message 30102); false after message 30163 at the
// object limit (the snapshot stays).
bool InsertPersonIcon(EditorCore& core, int insertKind, Point centre);

}  // namespace tessaro
