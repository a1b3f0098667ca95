#pragma once
// A MessageSink for tests: records every box shown and answers from a scripted queue.
//
//   tessaro::test::RecordingMessageSink sink;
//   tessaro::test::ScopedMessageSink guard(sink);  // installs, restores the previous on exit
//   sink.Answer(tessaro::IDNO);                     // the next box answers IDNO
//   ... code under test ...
//   ASSERT_EQ(sink.shown.size(), 1u);
//   EXPECT_EQ(sink.shown[0].text, "...");
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace tessaro::test {

class RecordingMessageSink : public MessageSink {
public:
    struct Shown {
        MessageOwner owner = nullptr;
        std::string caption;
        std::string text;
        unsigned type = 0;
    };

    std::vector<Shown> shown;        // every box, in order
    std::deque<int> answers;         // scripted answers, consumed front first
    int default_answer = IDOK;       // used when the queue is empty

    int Show(MessageOwner owner, const std::string& caption, const std::string& text,
             unsigned type) override {
        shown.push_back(Shown{owner, caption, text, type});
        if (answers.empty()) return default_answer;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Queues answers for the next boxes.
    void Answer(int answer) { answers.push_back(answer); }
    void Answer(std::initializer_list<int> list) {
        answers.insert(answers.end(), list.begin(), list.end());
    }

    std::size_t count() const { return shown.size(); }
    bool empty() const { return shown.empty(); }
    const Shown& last() const { return shown.back(); }
    // Texts only, convenient for EXPECT_THAT(sink.texts(), ElementsAre(...)).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        out.reserve(shown.size());
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
    // True when some shown text equals MessageText(id) exactly, or ends with it (prefixed).
    bool ShowedId(int id) const {
        const char* t = MessageText(id);
        if (t == nullptr) return false;
        const std::string want(t);
        for (const auto& s : shown) {
            if (s.text.size() >= want.size() &&
                s.text.compare(s.text.size() - want.size(), want.size(), want) == 0)
                return true;
        }
        return false;
    }
    void Clear() {
        shown.clear();
        answers.clear();
    }
};

// Installs a sink for the lifetime of the guard and restores the previous one afterwards.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink) : previous_(SetMessageSink(&sink)) {}
    ~ScopedMessageSink() { SetMessageSink(previous_); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// A recorder that installs itself: the usual one-liner in a test body or fixture.
class ScopedRecordingSink : public RecordingMessageSink {
public:
    ScopedRecordingSink() : previous_(SetMessageSink(this)) {}
    ~ScopedRecordingSink() override { SetMessageSink(previous_); }
    ScopedRecordingSink(const ScopedRecordingSink&) = delete;
    ScopedRecordingSink& operator=(const ScopedRecordingSink&) = delete;

private:
    MessageSink* previous_;
};

}  // namespace tessaro::test
