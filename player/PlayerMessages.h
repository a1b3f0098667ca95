#pragma once
// The player's own message texts. It shows five messages, some worded differently from the
// editor's texts of the same ids; UsePlayerMessages puts them in front of the shared table, so
// every ShowMessage of the player (the show engine's included) shows the player's wording.
namespace tessaro::player {

// The player's text of `id` (UTF-8), or nullptr for an id it has no text of its own for.
const char* PlayerMessageText(int id);

// From now on ShowMessage takes the player's texts where it has them.
void UsePlayerMessages();

}  // namespace tessaro::player
