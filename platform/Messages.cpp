// ShowMessage and the sink it shows through.
#include <atomic>
#include <string>

#include "platform/Messages.h"

namespace tessaro {
namespace {

// Used until the program installs its dialog sink, and in tools without a window: shows
// nothing and gives the answer that lets the caller back out safely.
class SilentMessageSink final : public MessageSink {
public:
    int Show(MessageOwner, const std::string&, const std::string&, unsigned type) override {
        // Only the low nibble selects the buttons; the icon bits do not matter.
        return (type & 0x0Fu) == MB_OK ? IDOK : IDCANCEL;
    }
};

SilentMessageSink g_silent_sink;
std::atomic<MessageSink*> g_sink{nullptr};
std::atomic<MessageTextLookup> g_lookup{nullptr};

}  // namespace

MessageSink* SetMessageSink(MessageSink* sink) { return g_sink.exchange(sink); }

MessageTextLookup SetMessageTextLookup(MessageTextLookup lookup) { return g_lookup.exchange(lookup); }

int ShowMessage(int id, MessageOwner owner, std::string_view prefix, unsigned type) {
    const MessageTextLookup lookup = g_lookup.load();
    const char* body = lookup != nullptr ? lookup(id) : nullptr;
    if (body == nullptr) body = MessageText(id);
    if (body == nullptr) return 0;  // an unknown id shows nothing, so no caller takes it for Yes

    std::string text;
    text.reserve(prefix.size() + std::char_traits<char>::length(body));
    text.append(prefix);
    text.append(body);

    MessageSink* sink = g_sink.load();
    if (sink == nullptr) sink = &g_silent_sink;
    return sink->Show(owner, std::string(kAppName), text, type);
}

}  // namespace tessaro
