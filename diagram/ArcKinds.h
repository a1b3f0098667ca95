#pragma once
// The vocabulary of arc kinds: how many joints each kind offers to other arcs, which kinds keep
// free handle points, and the kind parameters a new (or re-kinded) arc starts with.
//
// An arc's joints are the points other arcs may attach to: joint 0 is its start point, the last
// joint its end point; the relation lines (kinds 1..9) also offer the inner vertices of their
// route. Every other kind has the two end joints only.
#include <cstdint>
#include <string_view>

#include "app/ObjectRecord.h"

namespace tessaro {

namespace arc_kind {
inline constexpr int kAuto = 0;            // no route is built
inline constexpr int kStraight = 1;
inline constexpr int kVerticalParallel = 2;
inline constexpr int kVertical1 = 3;
inline constexpr int kVertical2 = 4;
inline constexpr int kVertical3 = 5;
inline constexpr int kHorizontalParallel = 6;
inline constexpr int kHorizontal1 = 7;
inline constexpr int kHorizontal2 = 8;
inline constexpr int kHorizontal3 = 9;
inline constexpr int kLightning = 10;
inline constexpr int kOmission = 11;
inline constexpr int kStraddle = 12;
inline constexpr int kCurve1 = 13;
inline constexpr int kCurve2 = 14;
inline constexpr int kCurve3 = 15;
inline constexpr int kMountain = 16;
inline constexpr int kWave = 17;
inline constexpr int kJaggedMountain = 18;
inline constexpr int kJaggedWave = 19;
inline constexpr int kTrain = 20;
inline constexpr int kRail = 21;
inline constexpr int kBeads = 22;
inline constexpr int kWideCurve = 23;
inline constexpr int kLast = 23;
}  // namespace arc_kind

// End shapes (`ArcEnd::Kind`).
namespace arc_end {
inline constexpr int kNone = 0;
inline constexpr int kArrow = 1;
inline constexpr int kCircle = 2;
inline constexpr int kSquare = 3;
}  // namespace arc_end

// Connection index of a free end, and of an end attached automatically to a node's outline.
inline constexpr std::int32_t kFreeConnection = -2;
inline constexpr std::int32_t kAutoConnection = -1;

// 160 degrees, the zig-zag angle of a new lightning line (written as the arctangent of 1 times
// 160 x 4 / 180, so that the value matches documents made elsewhere bit for bit).
double LightningDefaultAngle();

bool IsValidArcKind(int kind);
// Joints of the kind: 3 for kinds 1, 3, 7; 4 for 2, 4, 6, 8; 5 for 5, 9; 2 for the rest
// (also for values outside 0..23).
int ArcJointCountOfKind(int kind);
// Kinds 1..9: their inner route vertices are joints too.
bool ArcKindHasInnerJoints(int kind);
// Kinds 14..23 (handles that move freely, not along a line).
bool IsFreeHandleArcKind(int kind);
// Kinds 14, 15 and 20..23: curves that store two or more points.
bool IsMultiPointCurveKind(int kind);
// Kinds 13..15 and 20..23: routes made of cubic Bezier sections.
bool IsCurveArcKind(int kind);
// The kind's display name (CP932); empty outside 0..23.
std::string_view ArcKindDisplayName(int kind);

// Writes the joint count and all 27 kind parameters of the record's kind (and, for the
// lightning line, its angle). Point-valued defaults are computed from the record's current
// start and end points, so the default curves bulge 100 units off the chord.
void SetArcKindDefaults(ObjectRecord& arc);

// The record's joint count as the engine may use it: PointCount from the document, kept
// within 0 .. kOutlineCapacity so it can bound a loop or index a route.
int ArcJointCount(const ObjectRecord& arc);

}  // namespace tessaro
