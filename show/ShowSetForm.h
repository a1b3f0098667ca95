#pragma once
// The slideshow settings dialog without its window: the state of every control, the rules that
// enable them, the byte counter of the end message, and what OK stores. The dialog window binds
// its controls to these members and calls the handlers; it holds no rule of its own.
#include <optional>
#include <string>
#include <string_view>

#include "show/ShowSettings.h"

namespace tessaro::show {

// Control ids the form speaks of (focus after a refused OK).
inline constexpr int kCtlBellTime = 1027;
inline constexpr int kCtlNoticeTime = 1028;

// The end-message options.
enum class MessageChoice {
    Thanks = 1006,   // string 30453
    English = 1007,  // string 30454
    Custom = 1008,   // the text typed into the message edit
};

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
// Seconds as the time pickers show them.
TimeOfDay TimeOfDayFromSeconds(int seconds);
// The picker's time as stored: whole seconds, kMaxShowSeconds when larger.
int StoredSeconds(const TimeOfDay& t);

class ShowSetForm {
public:
    // Fills every control from the settings (the dialog's opening).
    explicit ShowSetForm(const ShowSettings& settings);

    // ---- control state (UTF-8 texts; line breaks are "\n") ---------------------------------
    bool menuOn = false;        // "1 開始時にメニューを表示する"
    bool menuAlways = true;     // "常に表示する" (else shown for menuSeconds)
    int menuSeconds = 2;        // 2..10
    bool messageOn = false;     // "2 終了時にメッセージを表示する"
    MessageChoice messageChoice = MessageChoice::Thanks;
    std::string customText;     // the message edit
    std::string counterText;    // "[n / 96]"
    bool noMagnify = false;
    bool bellOn = false;
    int bellChoice = 3;         // 1 sound, 2 screen, 3 both
    TimeOfDay bellTime;
    bool noticeOn = false;
    int noticeChoice = 3;
    TimeOfDay noticeTime;
    bool showTimer = false;
    bool repeatContinuously = false;
    bool autoSwitch = false;

    // Enabling: each group follows its check box.
    bool MenuOptionsEnabled() const { return menuOn; }
    bool MessageOptionsEnabled() const { return messageOn; }
    bool BellOptionsEnabled() const { return bellOn; }
    bool NoticeOptionsEnabled() const { return noticeOn; }

    // The seconds edit lost the focus: its number, held to 2..10. Returns the text it shows.
    std::string SecondsEditLeft(std::string_view text);

    // The message edit changed or got the focus. The text is held to 96 bytes of CP932 (cut
    // on a character boundary, each line break counting as one byte) and to characters CP932
    // has; a text that is not empty selects the custom message.
    struct CounterResult {
        bool textChanged = false;  // the edit must show customText
        bool refused = false;      // characters CP932 lacks were removed (message 30900)
    };
    CounterResult UpdateMessageCounter(std::string_view editText);

    // OK: the settings to store, or a refusal (message 30413, focus on the picker).
    struct AcceptResult {
        bool ok = false;
        int message = 0;
        int focus = 0;
        ShowSettings settings;
    };
    AcceptResult Accept() const;

private:
    ShowSettings opened_;
};

// The custom message as stored (CP932, line breaks as '@'); nullopt when the text holds a
// character CP932 lacks.
std::optional<std::string> MessageFromEditText(std::string_view utf8);
// The stored message as the edit shows it.
std::string EditTextFromMessage(std::string_view cp932);

}  // namespace tessaro::show
