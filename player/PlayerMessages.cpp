/*
 * Maps five message ids to string literals, which callers need not free, and registers that
 * mapping as the lookup for the shared message code.
 */
#include "player/PlayerMessages.h"

#include "platform/Messages.h"

namespace tessaro::player {

const char* PlayerMessageText(int id) {
    switch (id) {
        case 30001: return "メモリの確保に失敗";
        case 30003: return "このファイルを単体で実行することはできません";
        case 30026: return "ファイルのオープンに失敗";
        case 30028: return "イメージの取得に失敗";
        case 30029: return "このイメージタイプはセットできません";
        default: return nullptr;
    }
}

void UsePlayerMessages() { SetMessageTextLookup(&PlayerMessageText); }

}  // namespace tessaro::player
