#pragma once
// What the canvas tells the user about the mouse: the operation guide shown at the left of the
// status bar while the guide is on (CanvasInteraction::SetGuide), and the canvas's tooltips.
// Every text of the interaction lives here, so the states only choose among them.
#include <string>

namespace tessaro::guide {

// ---- hover --------------------------------------------------------------------------------------
inline constexpr const char* kArcSelected = "右クリックするとアークのメニューを表示します";
inline constexpr const char* kArcUnselected = "クリックするとこのアークを選択します";
inline constexpr const char* kNodeEven = "ESCキーを押すと選択を解除できます";
inline constexpr const char* kNodeOdd = "方向キーで10ピクセルずつ移動します。Ctrlキーを押しながらのときは微移動します";
inline constexpr const char* kPicture = "イメージファイルをドラッグ＆ドロップしてイメージを変更できます";
inline constexpr const char* kText = "Ｗクリックしてテキストを編集できます";
inline constexpr const char* kPageWidth = "←左へドラッグするとビューの幅を狭く、→右へドラッグすると広くできます";
inline constexpr const char* kPageHeight = "↑上へドラッグするとビューの高さを狭く、↓下へドラッグすると広くできます";
// Over the radius knob of a node's rotation circle or of an arc's angle dial, and while a
// radius is dragged.
inline constexpr const char* kRadius = "←左へドラッグすると回転円の半径が小さく、→右へドラッグすると大きくなります";

// Over a node's rotation circle: one of three, by the node's index.
const char* RotationCircle(int nodeIndex);
// Over a handle of a selected arc: one of two, by the arc's index.
const char* ArcHandleHover(int arcIndex);

// ---- drags --------------------------------------------------------------------------------------
// Resizing a node that holds a picture.
inline constexpr const char* kPictureResize = "Ctrlキーを押されているときは、縦横比を無視します";
// Dragging a handle of an arc of `arcKind` whose part `focusedPart` (1..5) is held; empty for
// the kinds that have nothing to say.
std::string ArcHandleDrag(int arcKind, int focusedPart);

inline constexpr const char* kArcEndLocked = "Ctrlキーが押されていると、一時的にロックが解除されます";
inline constexpr const char* kArcEndStretch = "アークサイズ変更中";
inline constexpr const char* kArcAttach = "アークがオブジェクトに連結されます";
inline constexpr const char* kNodeMove = "Ctrlキーを押しながら方向キーで、ノードの微移動ができます";
inline constexpr const char* kArcMove = "アーク移動中";
inline constexpr const char* kArcDetach = "アークが切り離されます";
inline constexpr const char* kAfterNodeDrop = "Ctrlキーを押しながらクリックで追加選択、Shiftキーを押しながらクリックで選択を解除できます";

// ---- tooltips -----------------------------------------------------------------------------------
// Near the page's right or bottom border: the size and its limits.
std::string PageWidthTooltip(int width);
std::string PageHeightTooltip(int height);
// Over a node's link icon: what a click opens (the link as UTF-8).
std::string LinkIconTooltip(const std::string& linkUtf8);

}  // namespace tessaro::guide
