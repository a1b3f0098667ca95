/*
 * Carries out the commands of a replace-dictionary dialog and the checks of its two entry dialogs,
 * with every outcome told through numbered messages. The manager keeps the name list, the selected
 * name and its pairs in memory, and runs the entry dialogs through prompts passed in by the
 * caller. A pair change reads the dictionary file afresh, edits the content and writes it back
 * whole; the manager then loads its rows from the file again. Open has to come first, since it
 * makes the folder and fills the state the other commands test.
 */
#include "search/DictionaryManager.h"

#include <algorithm>
#include <cstdio>

#include "app/Utility.h"
#include "platform/ShiftJis.h"
#include "search/SearchController.h"

namespace tessaro {

namespace {

constexpr unsigned kError = MB_OK | MB_ICONERROR;
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION;
constexpr unsigned kAsk = MB_YESNO | MB_ICONQUESTION;
// A dictionary holds at most 500 pairs (the lines that are read).
constexpr int kMsgDictionaryFull = 30970;

// The joined path only serves as message text; the file functions take folder and name apart.
std::string PathOf(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The character that keeps `name` from being a dictionary's file name, as the message shows
// it; empty when there is none.
std::string NameProblem(const std::string& name) {
    // The forbidden characters are ASCII, which UTF-8 never uses inside a longer character:
    // looking at the ASCII characters alone finds them (the check itself reads code page 932).
    std::string ascii;
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 0x80) ascii.push_back(ch);
    if (std::string bad = FindForbiddenFileNameChar(ascii); !bad.empty()) return bad;
    for (const char ch : name) {
        // Where plain char is signed, a byte of a multibyte character would be negative and pass
        // for a control character; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char code[16];
            // A control character cannot be shown as itself, so its code stands in: a TAB gives
            // "(0x09)".
            std::snprintf(code, sizeof code, "(0x%02X)", c);
            return code;
        }
    }
    // A leading dot hides the file ("." and ".." are no files at all).
    if (name.front() == '.') return ".";
    return {};
}

// A listing that fails counts as an empty one here. PairEntry::Open calls ListDictionaryNames
// itself because it has to tell the two apart.
std::vector<std::string> ListOrEmpty(const std::string& folder) {
    auto names = ListDictionaryNames(folder);
    return names ? std::move(*names) : std::vector<std::string>{};
}

// The first match in list order wins; -1 means that no name begins with the prefix.
int FirstStartingWith(const std::vector<std::string>& names, const std::string& prefix) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (StartsWithNoCase(names[i], prefix)) return static_cast<int>(i);
    return -1;
}

bool HoldsNoCase(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualNoCase(n, name); });
}

// Reads a dictionary for a rewrite; false after the message.
bool ReadForRewrite(const std::string& folder, const std::string& name, DictionaryContent& content,
                    MessageOwner owner) {
    const std::string path = PathOf(folder, name);
    // Only a missing file has a message of its own; every other failure is reported as unreadable.
    switch (ReadDictionaryFile(folder, name, content)) {
        case DictionaryFileStatus::Ok: return true;
        case DictionaryFileStatus::Missing: ShowMessage(30309, owner, path + "\n", kError); return false;
        default: ShowMessage(30045, owner, path + "\n", kError); return false;
    }
}

bool Rewrite(const std::string& folder, const std::string& name, const DictionaryContent& content,
             MessageOwner owner) {
    if (WriteDictionaryFile(folder, name, content) == DictionaryFileStatus::Ok) return true;
    ShowMessage(30018, owner, PathOf(folder, name) + "\n", kError);
    return false;
}

}  // namespace

// ---- name entry ------------------------------------------------------------------------------

bool NameEntry::Accept(const std::string& text, MessageOwner owner) {
    // Each refusal leaves Name as it was, so the dialog can stay open and try another text. The
    // empty check has to stay first because NameProblem reads the first character.
    if (text.empty()) {
        ShowMessage(30311, owner, {}, kError);
        return false;
    }
    // The bound is exclusive: with the default of kDictionaryNameLimit + 1, a name of exactly
    // kDictionaryNameLimit bytes still passes. size() counts bytes, so a kana of three UTF-8 bytes
    // uses up three.
    if (text.size() >= MaxLength) {
        ShowMessage(30315, owner, {}, kError);
        return false;
    }
    if (const std::string bad = NameProblem(text); !bad.empty()) {
        ShowMessage(30316, owner, bad + "\n", kError);
        return false;
    }
    Name = text;
    return true;
}

// ---- pair entry --------------------------------------------------------------------------------

PairEntry::PairEntry(std::string folder, std::string dictionaryName, std::optional<PhrasePair> original)
    : folder_(std::move(folder)), dictionaryName_(std::move(dictionaryName)), original_(std::move(original)) {}

bool PairEntry::Open(MessageOwner owner) {
    // No value means the folder could not be listed; an empty list is accepted, leaves the
    // selection at -1 and makes Accept answer with 30310.
    auto names = ListDictionaryNames(folder_);
    if (!names) {
        ShowMessage(30301, owner, folder_ + "\n", kError);
        return false;
    }
    names_ = std::move(*names);
    selection_ = FirstStartingWith(names_, dictionaryName_);
    // Falls back to the first name, so a dialog opened without a matching dictionary still has a
    // target.
    if (selection_ < 0 && !names_.empty()) selection_ = 0;
    return true;
}

void PairEntry::SetSelection(int index) {
    selection_ = (index >= 0 && index < static_cast<int>(names_.size())) ? index : -1;
}

std::string PairEntry::InitialBefore() const { return original_ ? sjis::ToUtf8(original_->before) : std::string(); }
std::string PairEntry::InitialAfter() const { return original_ ? sjis::ToUtf8(original_->after) : std::string(); }

// The checks run from cheap to costly: list, empty fields, characters, equal phrases, room in the
// file, then the question. The result tells the dialog which control gets the focus, and nothing
// is written before the user says yes.
PairEntry::Result PairEntry::Accept(const std::string& beforeUtf8, const std::string& afterUtf8, MessageOwner owner) {
    if (selection_ < 0 || names_[static_cast<std::size_t>(selection_)].empty()) {
        ShowMessage(30310, owner, {}, kError);
        return Result::FocusList;
    }
    // Taken over as soon as the list check passes, so DictionaryName() follows the selection even
    // when a later check refuses the phrases.
    dictionaryName_ = names_[static_cast<std::size_t>(selection_)];
    if (beforeUtf8.empty()) {
        ShowMessage(30311, owner, {}, kError);
        return Result::FocusBefore;
    }
    if (afterUtf8.empty()) {
        ShowMessage(30311, owner, {}, kError);
        return Result::FocusAfter;
    }
    // The phrases go into document texts: only what CP932 holds.
    if (const std::string bad = sjis::FirstCharacterOutsideCp932(beforeUtf8); !bad.empty()) {
        ShowMessage(30319, owner, bad + "\n", kError);
        return Result::FocusBefore;
    }
    if (const std::string bad = sjis::FirstCharacterOutsideCp932(afterUtf8); !bad.empty()) {
        ShowMessage(30319, owner, bad + "\n", kError);
        return Result::FocusAfter;
    }
    // Both conversions are dereferenced unchecked; they rely on the two CP932 checks above having
    // refused what cannot be converted.
    const PhrasePair pair{*sjis::FromUtf8(beforeUtf8), *sjis::FromUtf8(afterUtf8)};
    // A TAB ends the before phrase and a line break the line: the pair would come back as
    // another one.
    if (const int bad = UnstorablePairByte(pair); bad >= 0) {
        char code[16];
        std::snprintf(code, sizeof code, "(0x%02X)", bad);
        ShowMessage(30319, owner, std::string(code) + "\n", kError);
        // Tests the before phrase beside an empty after phrase: if that finds nothing, the bad
        // byte must be in the after phrase, and the focus goes there.
        const bool inBefore = UnstorablePairByte(PhrasePair{pair.before, {}}) >= 0;
        return inBefore ? Result::FocusBefore : Result::FocusAfter;
    }
    if (pair.before == pair.after) {
        ShowMessage(30312, owner, {}, kError);
        return Result::FocusBefore;
    }
    // Points into this entry's own copy; null means a new pair. A replacement is passed to the
    // room check too, as it need not make the dictionary longer.
    const PhrasePair* replaced = original_ ? &*original_ : nullptr;
    // A full dictionary is said before the question: the pair could never be stored there.
    DictionaryContent content;
    // A failed read is passed over in silence here, because WritePairToDictionary reads the file
    // again after the question and reports it then.
    if (ReadDictionaryFile(folder_, dictionaryName_, content) == DictionaryFileStatus::Ok &&
        !DictionaryHasRoom(content, replaced)) {
        ShowMessage(kMsgDictionaryFull, owner, "『" + dictionaryName_ + "』\n", kError);
        return Result::FocusList;
    }
    // The question shows the phrases as typed in UTF-8, while `pair` holds the CP932 bytes that go
    // into the file.
    const std::string ask = "置換前の語句：" + beforeUtf8 + "\n" + "置換後の語句：" + afterUtf8 + "\n\n" +
                            "を置換辞書『" + dictionaryName_ + "』へ";
    if (ShowMessage(30313, owner, ask, kAsk) != IDYES) return Result::Stay;
    return WritePairToDictionary(folder_, dictionaryName_, pair, replaced, owner) ? Result::Accepted : Result::Stay;
}

bool WritePairToDictionary(const std::string& folder, const std::string& name, const PhrasePair& pair,
                           const PhrasePair* replaced, MessageOwner owner) {
    // Checked again because this function can be called without going through PairEntry::Accept.
    if (UnstorablePairByte(pair) >= 0) {
        ShowMessage(30319, owner, {}, kError);
        return false;
    }
    DictionaryContent content;
    if (!ReadForRewrite(folder, name, content, owner)) return false;
    // InsertPair works on the content in memory. A duplicate or a full dictionary returns before
    // Rewrite, so the file stays untouched.
    switch (InsertPair(content, pair, replaced)) {
        case PairWriteOutcome::Written: break;
        case PairWriteOutcome::Duplicate:
            ShowMessage(30314, owner, "『" + sjis::ToUtf8(pair.before) + "』は、", kError);
            return false;
        case PairWriteOutcome::Full: ShowMessage(kMsgDictionaryFull, owner, "『" + name + "』\n", kError); return false;
    }
    return Rewrite(folder, name, content, owner);
}

bool DeletePairFromDictionary(const std::string& folder, const std::string& name, const PhrasePair& pair,
                              MessageOwner owner) {
    DictionaryContent content;
    if (!ReadForRewrite(folder, name, content, owner)) return false;
    // The pair is looked up by its value in freshly read content, not by a row number. The file is
    // written afterwards whether or not a copy was found.
    RemovePair(content, pair);
    return Rewrite(folder, name, content, owner);
}

// ---- manager -----------------------------------------------------------------------------------

DictionaryManager::DictionaryManager(std::string folder, MessageOwner owner)
    : folder_(std::move(folder)), owner_(owner) {}

bool DictionaryManager::Open(const std::string& currentName) {
    if (!DictionaryFolderExists(folder_) && !CreateDictionaryFolder(folder_)) {
        ShowMessage(30300, owner_, "置換辞書管理用", kError);
        return false;
    }
    names_ = ListOrEmpty(folder_);
    // Unlike PairEntry::Open there is no fall back to the first name: without a match nothing is
    // selected, currentName_ is empty and FillPhraseList returns without a message.
    selection_ = names_.empty() ? -1 : FirstStartingWith(names_, currentName);
    currentName_ = selection_ >= 0 ? names_[static_cast<std::size_t>(selection_)] : std::string();
    pairs_.clear();
    selectedRow_ = -1;
    // The first row is selected only after a successful load that brought rows, which keeps
    // selectedRow_ a valid index or -1.
    if (FillPhraseList() && !pairs_.empty()) selectedRow_ = 0;
    changed_ = false;
    return true;
}

// A row outside the list becomes -1, the value that OnModifyPair and OnDeletePair answer with
// message 30308.
void DictionaryManager::SetSelectedRow(int row) {
    selectedRow_ = (row >= 0 && row < static_cast<int>(pairs_.size())) ? row : -1;
}

// Loads pairs_ from the file of currentName_. With no name it returns at once and leaves the rows
// alone, so a caller that drops the name has to clear them itself.
bool DictionaryManager::FillPhraseList() {
    if (currentName_.empty()) return false;
    DictionaryContent content;
    const DictionaryFileStatus status = ReadDictionaryFile(folder_, currentName_, content);
    if (status != DictionaryFileStatus::Ok) {
        // The rows of the dictionary shown before do not belong to this one.
        pairs_.clear();
        selectedRow_ = -1;
        const std::string path = PathOf(folder_, currentName_);
        ShowMessage(status == DictionaryFileStatus::Missing ? 30301 : 30045, owner_, path + "\n", kError);
        return false;
    }
    pairs_ = std::move(content.pairs);
    // The row number survives a reload while it still fits. With five rows and one removed, row 4
    // becomes -1, but row 2 stays and now means whatever pair stands there.
    if (selectedRow_ >= static_cast<int>(pairs_.size())) selectedRow_ = -1;
    return true;
}

void DictionaryManager::OnSelectDictionary(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    selection_ = index;
    currentName_ = names_[static_cast<std::size_t>(index)];
    // Reset before loading; otherwise the row number of the previous dictionary would carry over
    // whenever the new one is long enough.
    selectedRow_ = -1;
    FillPhraseList();
}

bool DictionaryManager::AskAgainForName() {
    return ShowMessage(30302, owner_, {}, kAsk) == IDYES;
}

void DictionaryManager::OnAddDictionary(const NamePrompt& prompt) {
    std::string last;
    for (;;) {
        // Each round gets a fresh entry that starts with the name last accepted, so a taken name
        // can be edited instead of typed again.
        NameEntry entry;
        entry.Title = "置換辞書名の入力";
        entry.Name = last;
        if (!prompt(entry)) return;
        last = entry.Name;
        if (HoldsNoCase(names_, entry.Name)) {
            if (AskAgainForName()) continue;
            return;
        }
        const DictionaryFileStatus status = CreateDictionaryFile(folder_, entry.Name);
        // Taken by something the list does not show (a folder, a link): the same question.
        if (status == DictionaryFileStatus::Exists) {
            if (AskAgainForName()) continue;
            return;
        }
        if (status != DictionaryFileStatus::Ok) {
            ShowMessage(30303, owner_, {}, kError);
            return;
        }
        // The list is read again so that the new name stands where the listing puts it; its index
        // is then found by exact comparison, as names are shown in the file's own spelling.
        names_ = ListOrEmpty(folder_);
        selection_ = -1;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == entry.Name) selection_ = static_cast<int>(i);
        if (selection_ < 0) {
            ShowMessage(30304, owner_, {}, kError);
            return;
        }
        currentName_ = entry.Name;
        // The rows shown belong to the previous dictionary; the one just created is shown without
        // any, and its file is not read.
        pairs_.clear();
        selectedRow_ = -1;
        changed_ = true;
        return;
    }
}

void DictionaryManager::OnRenameDictionary(const NamePrompt& prompt) {
    if (currentName_.empty()) return;
    std::string last = currentName_;
    for (;;) {
        NameEntry entry;
        entry.Title = "置換辞書名の入力";
        entry.Name = last;
        if (!prompt(entry)) return;
        last = entry.Name;
        // Confirming the unchanged name ends the command without a message, and before the list
        // check, which would find that very name taken.
        if (entry.Name == currentName_) return;
        if (HoldsNoCase(names_, entry.Name)) {
            if (AskAgainForName()) continue;
            return;
        }
        const DictionaryFileStatus status = RenameDictionaryFile(folder_, currentName_, entry.Name);
        if (status == DictionaryFileStatus::Exists) {
            if (AskAgainForName()) continue;
            return;
        }
        if (status != DictionaryFileStatus::Ok) {
            ShowMessage(30305, owner_, entry.Name + "\n", kInfo);
            return;
        }
        // Only the name changes; pairs_ and the selected row stay, since a rename leaves the
        // content alone.
        currentName_ = entry.Name;
        // The entry keeps its place in the list until the list is read again.
        names_[static_cast<std::size_t>(selection_)] = entry.Name;
        changed_ = true;
        return;
    }
}

void DictionaryManager::OnDeleteDictionary() {
    // Both are needed: the name picks the file to delete and selection_ the list entry to erase.
    if (currentName_.empty() || selection_ < 0) return;
    if (ShowMessage(30306, owner_, "『" + currentName_ + "』を", kAsk) != IDYES) return;
    if (DeleteDictionaryFile(folder_, currentName_) != DictionaryFileStatus::Ok) {
        ShowMessage(30307, owner_, PathOf(folder_, currentName_) + "\n", kInfo);
        return;
    }
    // Erased only after the file is gone, so a failed deletion leaves the list and the rows as
    // they were.
    names_.erase(names_.begin() + selection_);
    changed_ = true;
    selectedRow_ = -1;
    if (!names_.empty()) {
        // The entry that moved up is selected, or the new last one. With three names, deleting
        // index 2 gives min(2, 1) = 1, and deleting index 0 keeps 0, now the former second name.
        selection_ = std::min(selection_, static_cast<int>(names_.size()) - 1);
        currentName_ = names_[static_cast<std::size_t>(selection_)];
        FillPhraseList();
    } else {
        selection_ = -1;
        currentName_.clear();
        pairs_.clear();
    }
}

void DictionaryManager::OnAddPair(const PairPrompt& prompt) {
    if (!PairButtonsEnabled()) return;
    PairEntry entry(folder_, currentName_, std::nullopt);
    // The entry writes the file itself, so true only calls for a reload. That reload reads the
    // manager's current dictionary, even when the user chose another one in the dialog.
    if (prompt(entry)) FillPhraseList();
}

void DictionaryManager::OnModifyPair(const PairPrompt& prompt) {
    if (!PairButtonsEnabled()) return;
    if (selectedRow_ < 0) {
        ShowMessage(30308, owner_, {}, kError);
        return;
    }
    // The entry gets its own copy of the pair, so it does not depend on pairs_ while the dialog
    // runs.
    PairEntry entry(folder_, currentName_, pairs_[static_cast<std::size_t>(selectedRow_)]);
    if (prompt(entry)) FillPhraseList();
}

void DictionaryManager::OnDeletePair() {
    if (!PairButtonsEnabled()) return;
    if (selectedRow_ < 0) {
        ShowMessage(30308, owner_, {}, kError);
        return;
    }
    // Kept as a value because the deletion matches by content: all equal copies in the file go,
    // not just the selected row.
    const PhrasePair pair = pairs_[static_cast<std::size_t>(selectedRow_)];
    const std::string ask = "置換前の語句：" + sjis::ToUtf8(pair.before) + "\n" + "置換後の語句：" +
                            sjis::ToUtf8(pair.after) + "\n\nを";
    if (ShowMessage(30306, owner_, ask, kAsk) != IDYES) return;
    if (DeletePairFromDictionary(folder_, currentName_, pair, owner_)) FillPhraseList();
}

// The slash at the end makes folder_ itself the folder that holds the path; without it the parent
// would be shown. A null `show` leaves the choice to the helper's default.
void DictionaryManager::OnShowFolder(bool (*show)(const std::string&)) {
    // The helper shows the folder holding the path it is given.
    if (show != nullptr) OpenFolderInExplorer(folder_ + "/", show);
    else OpenFolderInExplorer(folder_ + "/");
}

}  // namespace tessaro
