#pragma once
// The 27 kind parameters of a node (`ObjectRecord::KindParams`, p0..p26): their defaults by
// node kind and by the ribbon button that inserted the node, the number of outline points of
// each kind, and the tail tip of the balloons (its hit test and the parameters a drag of the
// tip stores).
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "app/PlusObjectDef.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

using KindParams = std::array<std::int32_t, kKindParamCount>;

// Node kinds by name, for the code that treats some of them specially.
namespace node_kind {
inline constexpr int kImage = 1;
inline constexpr int kRectangle = 2;
inline constexpr int kEllipse = 3;
inline constexpr int kPolygon = 4;
inline constexpr int kStar = 5;
inline constexpr int kMemoPaper = 6;
inline constexpr int kArrow = 7;
inline constexpr int kDashedArrow = 9;
inline constexpr int kZArrow = 18;
inline constexpr int kButton = 19;
inline constexpr int kBalloon = 28;
inline constexpr int kCloudBalloon = 29;
inline constexpr int kFaceBalloon = 30;
inline constexpr int kCross = 33;
inline constexpr int kLastBuiltIn = 33;
}  // namespace node_kind

// Parameter indices shared by every kind.
inline constexpr int kParamCornerCount = 7;   // polygon and star corners
inline constexpr int kParamCountH = 15;       // multiple drawing, horizontal
inline constexpr int kParamCountV = 16;       // multiple drawing, vertical
inline constexpr int kParamSideShading = 25;  // 1: 3-D side faces in the shading colour
inline constexpr int kParamTailAlong = 13;    // balloon tail tip along the bottom edge
inline constexpr int kParamTailAway = 14;     // balloon tail tip away from the bottom edge

constexpr bool IsPlusObjectKind(int kind) { return kind >= kPlusObjectKindBase; }
constexpr bool IsBalloonKind(int kind) { return kind >= node_kind::kBalloon && kind <= node_kind::kFaceBalloon; }

// Defaults of a node of `kind` inserted by the button `insertKind` (0: the kind was changed
// on an existing node). `corners` is the corner count of a polygon or star (0 gives 5);
// `irregularStar` makes a star irregular.
KindParams DefaultNodeShapeParams(int kind, int insertKind, int corners, bool irregularStar);

// Outline points of a built-in kind with these parameters (polygon p7, star 2 x p7); 0 for a
// plus-object kind or a kind past the table.
int NodePointCountOf(int kind, const KindParams& params);

// The profile colours a node takes when its kind is changed while it has neither a fill nor a
// line ("NODE" refMen and refLine); the caller reads them from the settings.
struct NodeColorDefaults {
    std::int32_t fillColor = 15780518;
    std::int32_t lineColor = 0;
};

// Gives the node the defaults of its kind and stores its point count. A plus-object node
// whose definition index is outside `plusObjects` (the definitions in use) keeps its old
// point count and colours; the result is then false.
bool InitNodeShapeParams(ObjectRecord& record, int insertKind, int corners, bool irregularStar,
                         std::span<const PlusObjectDef> plusObjects,
                         const NodeColorDefaults& colors = {});

// The tail of a balloon: the two outline points bounding its mouth and its tip.
struct BalloonTail {
    int mouthA = 0;
    int mouthB = 0;
    int tip = 0;
};
std::optional<BalloonTail> BalloonTailOf(int kind);

// Index of the first selected balloon on `page` whose tail tip (canvas outline, device
// pixels) lies less than 5 pixels from (x, y); -1 when none. `records` and `work` are the
// objects in use, index for index.
int HitTestBalloonTail(std::span<const ObjectRecord> records, std::span<const ObjectWork> work,
                       int page, int x, int y);

// The tail parameters p13 and p14 for a tip dropped at (x, y) (device pixels of the zoomed
// page, clamped to the page): nothing when the node is no balloon, its canvas outline has not
// been built or the zoom is unusable.
struct BalloonTailParams {
    std::int32_t along = 0;  // p13
    std::int32_t away = 0;   // p14
};
std::optional<BalloonTailParams> ComputeBalloonTailParams(const ObjectRecord& record,
                                                          const ObjectWork& work, double zoom,
                                                          int pageWidth, int pageHeight, int x,
                                                          int y);

// The curve the canvas draws while the tip is dragged to (x, y): a seven-point Bezier from one
// mouth point through the tip to the other (A, K, K, T, K, K, B), in device pixels of the
// zoomed page. K bends the tail by the curvature p12. Nothing when ComputeBalloonTailParams
// would give nothing.
std::optional<std::array<Point, 7>> BalloonTailFeedback(const ObjectRecord& record,
                                                        const ObjectWork& work, double zoom,
                                                        int pageWidth, int pageHeight, int x, int y);

// Stores the tail parameters of a drop (the caller takes the undo snapshot before and
// refreshes after). False when nothing was stored.
bool EndBalloonTailDrag(ObjectRecord& record, const ObjectWork& work, double zoom, int pageWidth,
                        int pageHeight, int x, int y);

}  // namespace tessaro
