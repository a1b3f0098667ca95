/*
 * Supplies the hints and tooltips that depend on a value: stateless functions that pick a fixed
 * text by an object's index or an arc's kind, or build a string around a number or a link.
 */
#include "view/interaction/GuideTexts.h"

#include <cstdio>

#include "diagram/ArcKinds.h"
#include "view/interaction/PageStates.h"

namespace tessaro::guide {

const char* RotationCircle(int nodeIndex) {
    static constexpr const char* kTexts[3] = {
        "円周に沿ってドラッグ＆ドロップするとノードを回転させることができます",
        "マウスホィールを円周上で回転させて、ノードを10度ずつ回転させることができます",
        "Ctrlキーを押しながらマウスホィールを円周上で回転させて、ノードを1度ずつ回転させることができます",
    };
    // The remainder keeps the sign of nodeIndex: -1 gives k = -1, which the return turns into 2,
    // so the table index stays within 0..2.
    const int k = nodeIndex % 3;
    return kTexts[k < 0 ? k + 3 : k];
}

const char* ArcHandleHover(int arcIndex) {
    return arcIndex % 2 == 0 ? "可動ポイントをドラッグするか、方向キーを使用して、アーク形状を変更することができます"
                             : "Ctrlキーを押しながら方向キーを使用すると、可動ポイントを微移動させることができます";
}

std::string ArcHandleDrag(int arcKind, int focusedPart) {
    std::string text;
    // The free curves first say that the arrows reshape them; the kinds below add their own.
    if (arcKind == 13 || IsMultiPointCurveKind(arcKind))
        text = "方向キーで自由に形状変更ができます";
    // A kind without a case adds nothing, so the result is empty unless the free-curve sentence
    // was set above.
    switch (arcKind) {
        case 10: text += "↑ ↓　始点・終点間の位置　← →　イナズマ線の長さ　を変更することができます"; break;
        case 11: text += "↑ ↓　始点・終点間の位置　← →　中略線の隙間　を変更することができます"; break;
        case 12: text += "↑ ↓　始点・終点間の位置　← →　マタギ線の隙間　を変更することができます"; break;
        case 16:
        case 17: text += "↑ ↓　山（波）の高さ　← →　山（波）の幅　を変更することができます"; break;
        case 18:
        case 19:
            text += focusedPart == 1 ? "↑ ↓　山（波）の高さ　← →　山（波）の幅　を変更することができます"
                                     : "← →　山（波）のない平らな状態の長さを変更することができます";
            break;
        default: break;
    }
    return text;
}

std::string PageWidthTooltip(int width) {
    // Three numbers of at most 11 characters each need 51 bytes here with the terminator, so 64
    // holds any int.
    char text[64];
    std::snprintf(text, sizeof text, "Width=%d\nmin:%d  max:%d", width, kMinPageSize, kMaxPageSize);
    return text;
}

std::string PageHeightTooltip(int height) {
    char text[64];
    std::snprintf(text, sizeof text, "Height=%d\nmin:%d  max:%d", height, kMinPageSize, kMaxPageSize);
    return text;
}

std::string LinkIconTooltip(const std::string& linkUtf8) {
    return "ここをクリックすると下記をリンク表示します\n" + linkUtf8;
}

}  // namespace tessaro::guide
