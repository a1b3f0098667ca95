/*
 * Turns stored slideshow settings into dialog control values and back, checking them on the way.
 * The constructor fills the controls, the two handlers correct what is typed, and Accept builds
 * the settings to store or names the control that blocks OK. Message text is UTF-8 with "\n" in
 * the controls but CP932 with '@' in the settings; the custom text crosses over through
 * MessageFromEditText and EditTextFromMessage.
 */
#include "show/ShowSetForm.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/Messages.h"
#include "platform/ShiftJis.h"

namespace tessaro::show {
namespace {

constexpr int kMinMenuSeconds = 2;
constexpr int kMaxMenuSeconds = 10;

std::string MessageUtf8(int id) {
    const char* t = MessageText(id);
    return t ? std::string(t) : std::string();
}

// "\r\n" and a lone "\r" become "\n".
std::string NormalizeBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A stray continuation byte or an invalid lead byte counts as 1, so the loop in
// KeepCp932Characters moves on with every step.
std::size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// The text without the characters CP932 cannot hold; `removed` tells whether there were any.
std::string KeepCp932Characters(std::string_view utf8, bool& removed) {
    removed = false;
    // Text that converts as a whole needs no walk; otherwise each character is tried alone and
    // dropped if it fails.
    if (sjis::FromUtf8(utf8)) return std::string(utf8);
    std::string kept;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view ch = utf8.substr(i, len);
        if (sjis::FromUtf8(ch)) kept.append(ch);
        else removed = true;
        i += len;
    }
    return kept;
}

}  // namespace

TimeOfDay TimeOfDayFromSeconds(int s) {
    s = std::max(s, 0);
    return TimeOfDay{s / 3600, (s % 3600) / 60, s % 60};
}

int StoredSeconds(const TimeOfDay& t) {
    // Summed in 64 bits so large fields cannot overflow before the clamp; 18:12:15 is exactly
    // 65535, and any later time is stored as that.
    const long long s = static_cast<long long>(t.hours) * 3600 + static_cast<long long>(t.minutes) * 60 + t.seconds;
    return static_cast<int>(std::clamp<long long>(s, 0, kMaxShowSeconds));
}

std::optional<std::string> MessageFromEditText(std::string_view utf8) {
    std::string text = NormalizeBreaks(utf8);
    std::replace(text.begin(), text.end(), '\n', '@');
    return sjis::FromUtf8(text);
}

std::string EditTextFromMessage(std::string_view cp932) {
    // Split on '@' characters, never on the trail byte of a double-byte character.
    std::string out;
    for (const std::string& line : EndMessageLines(cp932)) {
        out += sjis::ToUtf8(line);
        out.push_back('\n');
    }
    // Each line was given a break, so the last one goes: "A@B" becomes "A\nB", and an empty
    // message stays empty.
    if (!out.empty()) out.pop_back();
    return out;
}

ShowSetForm::ShowSetForm(const ShowSettings& s) : opened_(s) {
    menuOn = s.menuDisplay != 0;
    menuAlways = s.menuDisplay == 1;
    menuSeconds = menuOn && !menuAlways ? std::clamp(s.menuDisplay, kMinMenuSeconds, kMaxMenuSeconds) : kMinMenuSeconds;

    const std::string message = sjis::ToUtf8(s.endMessage);
    messageOn = !s.endMessage.empty();
    messageChoice = MessageChoice::Thanks;
    if (messageOn) {
        // The ready-made messages are recognised by their text alone, since the settings keep no
        // choice; text matching neither one is loaded as custom.
        if (message == MessageUtf8(30453)) {
            messageChoice = MessageChoice::Thanks;
        } else if (message == MessageUtf8(30454)) {
            messageChoice = MessageChoice::English;
        } else {
            messageChoice = MessageChoice::Custom;
            customText = EditTextFromMessage(s.endMessage);
        }
    }
    // Comes after the choice is set: an empty customText leaves the choice alone, and the counter
    // then starts at "[0 / 96]".
    UpdateMessageCounter(customText);

    bellOn = s.bellMode != 0;
    // A bell that is off preselects 3, which is what appears if the user turns it on.
    bellChoice = s.bellMode == 1 || s.bellMode == 2 ? s.bellMode : 3;
    bellTime = TimeOfDayFromSeconds(s.bellTime);
    noticeOn = s.endNoticeMode != 0;
    noticeChoice = s.endNoticeMode == 1 || s.endNoticeMode == 2 ? s.endNoticeMode : 3;
    noticeTime = TimeOfDayFromSeconds(s.endNoticeTime);

    repeatContinuously = s.repeat == 0;
    showTimer = s.showTimer == 1;
    noMagnify = s.noMagnify != 0;
    autoSwitch = s.autoSwitch != 0;
}

std::string ShowSetForm::SecondsEditLeft(std::string_view text) {
    // Leading blanks and trailing junk are ignored as a number edit does; no number reads 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    long long value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars leaves value untouched on overflow, so the sign picks the limit: a huge number
    // gives 10, a huge negative one 2.
    if (ec == std::errc::result_out_of_range) value = (first != last && *first == '-') ? kMinMenuSeconds : kMaxMenuSeconds;
    else if (ec != std::errc()) value = 0;
    menuSeconds = static_cast<int>(std::clamp<long long>(value, kMinMenuSeconds, kMaxMenuSeconds));
    return std::to_string(menuSeconds);
}

ShowSetForm::CounterResult ShowSetForm::UpdateMessageCounter(std::string_view editText) {
    CounterResult result;
    std::string text = NormalizeBreaks(editText);
    // Filtering comes before encoding because MessageFromEditText yields nothing at all if a
    // single character cannot be converted.
    text = KeepCp932Characters(text, result.refused);
    std::string stored = MessageFromEditText(text).value_or(std::string());
    if (stored.size() > kEndMessageMaxBytes) {
        stored = std::string(sjis::CutBytes(stored, kEndMessageMaxBytes));
        // The shown text is rebuilt from the cut bytes so that edit and stored message agree: 50
        // two-byte characters make 100 bytes and are cut to 48.
        text = EditTextFromMessage(stored);
        result.textChanged = true;
    }
    if (result.refused) result.textChanged = true;
    customText = text;
    counterText = "[" + std::to_string(stored.size()) + " / " + std::to_string(kEndMessageMaxBytes) + "]";
    if (!stored.empty()) messageChoice = MessageChoice::Custom;
    return result;
}

ShowSetForm::AcceptResult ShowSetForm::Accept() const {
    AcceptResult r;
    ShowSettings& s = r.settings;
    // If OK is refused below, the fields not yet reached still hold the opening values, so the
    // settings are complete only when ok is true.
    s = opened_;
    s.menuDisplay = !menuOn ? 0 : menuAlways ? 1 : std::clamp(menuSeconds, kMinMenuSeconds, kMaxMenuSeconds);

    if (!messageOn) {
        s.endMessage.clear();
    } else {
        std::string text;
        switch (messageChoice) {
            case MessageChoice::Thanks: text = sjis::FromUtf8Lossy(MessageUtf8(30453)); break;
            case MessageChoice::English: text = sjis::FromUtf8Lossy(MessageUtf8(30454)); break;
            case MessageChoice::Custom: text = MessageFromEditText(customText).value_or(std::string()); break;
        }
        s.endMessage = std::string(sjis::CutBytes(text, kEndMessageMaxBytes));
    }

    s.bellMode = bellOn ? std::clamp(bellChoice, 1, 3) : 0;
    s.bellTime = StoredSeconds(bellTime);
    // A time of 0 is refused only while the bell is on; with it off, 0 is stored.
    if (s.bellMode != 0 && s.bellTime == 0) {
        r.message = 30413;
        r.focus = kCtlBellTime;
        return r;
    }
    s.endNoticeMode = noticeOn ? std::clamp(noticeChoice, 1, 3) : 0;
    s.endNoticeTime = StoredSeconds(noticeTime);
    if (s.endNoticeMode != 0 && s.endNoticeTime == 0) {
        r.message = 30413;
        r.focus = kCtlNoticeTime;
        return r;
    }
    s.repeat = repeatContinuously ? 0 : 1;
    s.showTimer = showTimer ? 1 : 0;
    s.noMagnify = noMagnify ? 1 : 0;
    s.autoSwitch = autoSwitch ? 1 : 0;
    r.ok = true;
    return r;
}

}  // namespace tessaro::show
