#pragma once
// The text dialog on the focused object: the dialog starts with the object's text, and the
// edited text goes into the focused object, or into every selected object of the page when the
// user says so, as one undo step.
#include <functional>
#include <optional>
#include <string>

#include "platform/Messages.h"

namespace tessaro {

class EditorCore;

namespace editors {

// Runs the text dialog on `cp932` (the stored text, CR LF line breaks) and gives back the edited
// text in the same form, or nullopt when the user cancelled.
using TextDialogRunner = std::function<std::optional<std::string>(const std::string& cp932)>;

// Nothing (false) without a focused object or with a table focused. After the dialog, with more
// than one item selected on any page, message 30099 asks: Yes stores the text in every selected
// object of the current page, No only in the focused one, Cancel nothing. The store is one edit
// transaction; an empty text removes the objects' texts. True when a text was stored.
bool EditObjectText(EditorCore& core, const TextDialogRunner& runDialog, MessageOwner owner);

}  // namespace editors
}  // namespace tessaro
