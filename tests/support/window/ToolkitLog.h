#pragma once
// Window tests: the toolkit's log messages of chosen levels, kept while they are written out as
// usual, so that a test can say the toolkit complained about nothing.
#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::test {

struct LoggedMessage {
    std::string domain;  // GLIB_DOMAIN, say "Gtk"
    std::string text;
};

// The messages kept since the last clear().
inline std::vector<LoggedMessage>& LoggedMessages() {
    static std::vector<LoggedMessage> kept;
    return kept;
}

// Keeps the messages of `levels` from now on. The log's writer can be set only once in a
// process: the first call installs it, later calls only change the levels.
inline void KeepLogMessages(GLogLevelFlags levels) {
    static GLogLevelFlags kept = levels;
    kept = levels;
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
                if ((level & kept) != 0) {
                    LoggedMessage m;
                    for (gsize i = 0; i < count; ++i) {
                        if (fields[i].length >= 0) continue;
                        const std::string_view key(fields[i].key), value(static_cast<const char*>(fields[i].value));
                        if (key == "MESSAGE") m.text = value;
                        if (key == "GLIB_DOMAIN") m.domain = value;
                    }
                    LoggedMessages().push_back(std::move(m));
                }
                return g_log_writer_default(level, fields, count, data);
            },
            nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

// The texts of the kept messages, for EXPECT_EQ(LoggedTexts(), std::vector<std::string>{}).
inline std::vector<std::string> LoggedTexts() {
    std::vector<std::string> texts;
    for (const LoggedMessage& m : LoggedMessages()) texts.push_back(m.text);
    return texts;
}

}  // namespace tessaro::test
