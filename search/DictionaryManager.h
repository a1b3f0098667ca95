#pragma once
// The dictionary manager without its windows: the manager itself (dictionaries added,
// renamed and deleted, pairs added, modified and deleted), the pair entry and the name entry.
// Each command changes the files at once; the manager tells the search pane through Changed()
// that its list of names is out of date.
//
// The manager runs the two entry dialogs through prompts the window passes in, so every rule
// (the loops around a taken name, the checks of an entry, the messages) stays here.
// Names are UTF-8 file names; pairs are CP932, as the files hold them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "search/ReplaceDictionary.h"

namespace tessaro {

// ---- name entry ------------------------------------------------------------------------------

struct NameEntry {
    std::string Title;  // window title; "名前の入力" when empty
    // The name must be shorter than this many bytes (UTF-8, as the file system counts).
    std::size_t MaxLength = kDictionaryNameLimit + 1;
    std::string Name;   // shown at opening, the accepted name at the end
    std::string Label;  // hint under the field

    std::string WindowTitle() const { return Title.empty() ? "名前の入力" : Title; }
    // The entered text as a name: empty (30311), too long (30315), a character no file name
    // may hold or a name the folder would hide (30316, with the character) are refused with
    // their message. True, with Name set, when it is accepted.
    bool Accept(const std::string& text, MessageOwner owner);
};

// ---- pair entry --------------------------------------------------------------------------------

class PairEntry {
public:
    // `original`: the pair being modified, none for a new pair.
    PairEntry(std::string folder, std::string dictionaryName, std::optional<PhrasePair> original);

    // Opening: the dictionaries of the folder, the one named (or the first) selected. False
    // after message 30301 when the folder does not exist; the dialog then ends.
    bool Open(MessageOwner owner);

    const std::vector<std::string>& Names() const { return names_; }
    int Selection() const { return selection_; }
    void SetSelection(int index);
    const std::string& DictionaryName() const { return dictionaryName_; }
    bool IsNew() const { return !original_.has_value(); }
    // The texts the two fields start with (UTF-8).
    std::string InitialBefore() const;
    std::string InitialAfter() const;

    enum class Result { Accepted, Stay, FocusList, FocusBefore, FocusAfter };
    // Checks, confirms (30313) and writes the pair; Accepted when it was written.
    Result Accept(const std::string& beforeUtf8, const std::string& afterUtf8, MessageOwner owner);

private:
    std::string folder_;
    std::string dictionaryName_;
    std::optional<PhrasePair> original_;
    std::vector<std::string> names_;
    int selection_ = -1;
};

// Writes `pair` into the dictionary by the ordering rule, replacing `replaced` when given.
// Messages: 30309 the file is missing, 30045 it cannot be read, 30314 the before phrase is
// taken, 30018 it cannot be written. True when written.
bool WritePairToDictionary(const std::string& folder, const std::string& name, const PhrasePair& pair,
                           const PhrasePair* replaced, MessageOwner owner);
// Removes every copy of `pair`; the same messages. True when written.
bool DeletePairFromDictionary(const std::string& folder, const std::string& name, const PhrasePair& pair,
                              MessageOwner owner);

// ---- manager -----------------------------------------------------------------------------------

class DictionaryManager {
public:
    // Runs the name dialog on the entry; true when it ended with OK (entry.Name accepted).
    using NamePrompt = std::function<bool(NameEntry&)>;
    // Runs the pair dialog on the entry; true when it ended with OK (the pair was written).
    using PairPrompt = std::function<bool(PairEntry&)>;

    explicit DictionaryManager(std::string folder, MessageOwner owner = nullptr);

    // Opening: the folder is made when missing (30300 and false when it cannot be), the
    // names listed and the first one beginning with `currentName` (without regard to case)
    // shown with its pairs.
    bool Open(const std::string& currentName);

    const std::string& Folder() const { return folder_; }
    const std::vector<std::string>& Names() const { return names_; }
    int Selection() const { return selection_; }
    const std::string& CurrentName() const { return currentName_; }
    const std::vector<PhrasePair>& Pairs() const { return pairs_; }
    // The selected row of the pair list; -1 none.
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row);
    // The pair buttons work only while there is a dictionary.
    bool PairButtonsEnabled() const { return !names_.empty(); }
    // A dictionary was added, deleted or renamed.
    bool Changed() const { return changed_; }

    void OnSelectDictionary(int index);
    void OnAddDictionary(const NamePrompt& prompt);
    void OnRenameDictionary(const NamePrompt& prompt);
    void OnDeleteDictionary();
    void OnAddPair(const PairPrompt& prompt);
    void OnModifyPair(const PairPrompt& prompt);
    void OnDeletePair();
    // Shows the folder in the file manager (30048 when that fails).
    void OnShowFolder(bool (*show)(const std::string&) = nullptr);

private:
    bool FillPhraseList();
    bool AskAgainForName();

    std::string folder_;
    MessageOwner owner_;
    std::vector<std::string> names_;
    int selection_ = -1;
    std::string currentName_;
    std::vector<PhrasePair> pairs_;
    int selectedRow_ = -1;
    bool changed_ = false;
};

}  // namespace tessaro
