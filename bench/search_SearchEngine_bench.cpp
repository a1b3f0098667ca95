// Search and replace over a full document: 10,000 objects with 200-byte texts of kana, kanji,
// letters and blanks. One search lists the hits of a phrase; a dictionary replace applies 500
// pairs, one pass each, to the texts as the earlier pairs left them, by itself and as one edit
// of the editor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "platform/MsvcRandom.h"
#include "platform/ShiftJis.h"
#include "app/CZ90417App.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "search/EditorSearchHost.h"
#include "search/SearchEngine.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

constexpr int kObjects = 10000;
constexpr int kTextBytes = 200;

// The characters texts and phrases are made of (CP932): 30 kana and kanji, letters and blanks.
std::vector<std::string> Alphabet() {
    std::vector<std::string> a;
    for (const char* c : {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ",
                          "東", "京", "都", "大", "阪", "府", "県", "市", "町", "村", "山", "川", "田", "中", "島"})
        a.push_back(*sjis::FromUtf8(c));
    for (char c = 'a'; c <= 'j'; ++c) a.push_back(std::string(1, c));
    a.push_back(" ");
    a.push_back("\r\n");
    return a;
}

std::string RandomText(MsvcRandom& random, const std::vector<std::string>& alphabet, std::size_t bytes) {
    std::string t;
    while (t.size() + 2 <= bytes) t += alphabet[static_cast<std::size_t>(random.Next()) % alphabet.size()];
    return t;
}

std::vector<std::string> Texts() {
    const auto alphabet = Alphabet();
    MsvcRandom random(2024);
    std::vector<std::string> texts;
    for (int i = 0; i < kObjects; ++i) texts.push_back(RandomText(random, alphabet, kTextBytes));
    return texts;
}

std::unique_ptr<DocumentData> DocumentWith(const std::vector<std::string>& texts) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    doc->DocumentHeader.PageCount = 100;
    doc->DocumentHeader.ObjectCount = kObjects;
    for (int i = 0; i < kObjects; ++i) {
        ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
        r.ObjectType = kObjectTypeNode;
        r.Page = i / 100;
        r.ObjectId = i + 1;
        r.Text = texts[static_cast<std::size_t>(i)];
    }
    return doc;
}

// 500 pairs of two- and three-character phrases without blanks.
std::vector<PhrasePair> Dictionary() {
    auto alphabet = Alphabet();
    alphabet.resize(alphabet.size() - 2);
    MsvcRandom random(77);
    std::vector<PhrasePair> pairs;
    for (int i = 0; i < 500; ++i) {
        PhrasePair p;
        const int n = 2 + i % 2;
        for (int k = 0; k < n; ++k) p.before += alphabet[static_cast<std::size_t>(random.Next()) % alphabet.size()];
        p.after = alphabet[static_cast<std::size_t>(random.Next()) % alphabet.size()] + "x";
        pairs.push_back(std::move(p));
    }
    return pairs;
}

void BM_Search(benchmark::State& state) {
    auto doc = DocumentWith(Texts());
    const std::string phrase = *sjis::FromUtf8("京都");
    int hits = 0;
    for (auto _ : state) {
        const SearchResult r = SearchDocument(*doc, phrase, MatchOptions{kScopeAllPages, false});
        hits = r.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_DictionaryReplace(benchmark::State& state) {
    const auto texts = Texts();
    const auto pairs = Dictionary();
    auto doc = DocumentWith(texts);
    std::int64_t replacements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i) doc->ObjectArray[static_cast<std::size_t>(i)].Text = texts[static_cast<std::size_t>(i)];
        state.ResumeTiming();
        const ReplaceResult r = ApplyDictionary(*doc, pairs, false, MatchOptions{kScopeAllPages, false});
        replacements = r.replacements;
        benchmark::DoNotOptimize(replacements);
    }
    state.counters["replacements"] = static_cast<double>(replacements);
}
BENCHMARK(BM_DictionaryReplace)->Unit(benchmark::kMillisecond);

// The same replace as the pane runs it in the editor: the undo snapshot of the whole document
// before it, and after it the texts laid out anew, the arcs recomputed and the panes told.
void BM_DictionaryReplaceInEditor(benchmark::State& state) {
    SetAppProfile(Profile::InMemory());
    const auto texts = Texts();
    const auto pairs = Dictionary();
    CZ90417App app;
    app.Document() = std::move(*DocumentWith(texts));
    EditorCore core(app);
    EditorSearchHost host(core);
    std::int64_t replacements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i)
            app.Document().ObjectArray[static_cast<std::size_t>(i)].Text = texts[static_cast<std::size_t>(i)];
        state.ResumeTiming();
        host.ReplaceTexts([&] {
            replacements = ApplyDictionary(app.Document(), pairs, false, MatchOptions{kScopeAllPages, false}).replacements;
            return replacements > 0;
        });
        benchmark::DoNotOptimize(replacements);
    }
    state.counters["replacements"] = static_cast<double>(replacements);
    TempFolder::RemoveProcessFolder();
}
BENCHMARK(BM_DictionaryReplaceInEditor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
