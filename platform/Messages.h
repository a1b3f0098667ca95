#pragma once
// Every message the user sees comes from the compiled-in message table by id, optionally
// preceded by a text built at the call site, and is shown through a MessageSink: a dialog in
// the program, a recorder with scripted answers in the tests.
#include <string>
#include <string_view>

namespace tessaro {

// Button codes returned by ShowMessage. The values are fixed: callers compare against them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Box types: icon and buttons, as the callers choose them.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

// Caption of every message box.
inline constexpr std::string_view kAppName = "Tessaro";

// Opaque owner window (a wxWindow* in the program, null in tests).
using MessageOwner = void*;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one box; text and caption are UTF-8. Returns the button code pressed.
    virtual int Show(MessageOwner owner, const std::string& caption, const std::string& text,
                     unsigned type) = 0;
};

// The text of a message id (UTF-8), or nullptr when the table has no such id.
const char* MessageText(int id);

// A program with texts of its own for some ids (the player) puts a lookup in front of the
// table: ShowMessage takes the lookup's text where it gives one (non-null), the table's
// otherwise. nullptr removes it. Returns the previous lookup.
using MessageTextLookup = const char* (*)(int id);
MessageTextLookup SetMessageTextLookup(MessageTextLookup lookup);

// Installs the sink used by ShowMessage; nullptr restores the default, which shows nothing
// and answers IDCANCEL (or IDOK for OK-only boxes). Returns the previous sink.
MessageSink* SetMessageSink(MessageSink* sink);

// Shows message `id` with `prefix` (UTF-8, carries its own line break) placed before it.
// Returns the button code, or 0 without showing anything when the id is unknown.
int ShowMessage(int id, MessageOwner owner = nullptr, std::string_view prefix = {},
                unsigned type = MB_ICONERROR);

}  // namespace tessaro
