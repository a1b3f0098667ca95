#pragma once
// Replacement dictionaries: named text files of phrase pairs in the user's dictionary folder.
//
// A dictionary file is CP932 text, one pair per line, lines ended by CR LF: the before phrase
// is the bytes up to the line's first TAB, the after phrase every byte after it (further TABs
// included). A line without a TAB is not a pair. Only the first 500 lines are read ("max:500"
// in the dictionary manager); a rewrite keeps the lines after them byte for byte, so a long
// file loses nothing when a pair is added or deleted.
//
// The folder is $XDG_DATA_HOME/MorviSoft/Tessaro/dic (mode 0700); every regular file directly
// in it is a dictionary whose name is the file name. Names never reach a path unchecked: a
// name holding '/', control characters, or being "." or ".." is refused before any file is
// touched, and hidden files (a leading '.') are not dictionaries.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchEngine.h"

namespace tessaro {

inline constexpr int kDictionaryLineLimit = 500;
// A dictionary larger than this is refused rather than read into memory.
inline constexpr std::size_t kDictionaryFileLimit = 16u << 20;
// Longest file name the file system takes, in bytes of its UTF-8 form.
inline constexpr std::size_t kDictionaryNameLimit = 255;

// ---- the content -------------------------------------------------------------------------------

struct DictionaryContent {
    // The pairs among the first 500 lines, in file order.
    std::vector<PhrasePair> pairs;
    // Everything after the 500th line, kept verbatim by rewrites.
    std::string tail;
};

// Reads dictionary bytes. Every input is accepted: lines end at LF (a CR before it belongs to
// the line end), a line's content ends at its first NUL byte.
DictionaryContent ParseDictionary(std::string_view bytes);

// The bytes of a dictionary: each pair as before TAB after CR LF, then the tail.
std::string SerializeDictionary(const DictionaryContent& content);

// Where a new pair goes so that a longer phrase is replaced before the shorter phrases it
// holds: the index of the first pair whose before phrase occurs in `before`, or the end.
std::size_t PairInsertPosition(const std::vector<PhrasePair>& pairs, std::string_view before);

// The first byte that keeps a pair from being one line of a dictionary: a NUL, CR or LF in
// either phrase, or a TAB in the before phrase (the first TAB ends it). -1 when it can be
// stored.
int UnstorablePairByte(const PhrasePair& pair);

enum class PairWriteOutcome { Written, Duplicate, Full };

// Whether one more pair fits among the 500 lines that are read, `replaced` (every copy of it)
// going: a pair that a rewrite pushes past them would never be shown or applied.
bool DictionaryHasRoom(const DictionaryContent& content, const PhrasePair* replaced = nullptr);

// Adds `pair` by the ordering rule. `replaced` (a modification) is the pair being changed: it
// is removed (every copy), and it is not a duplicate of the new pair. Full when the dictionary
// holds 500 pairs already (DictionaryHasRoom); Duplicate when another pair already has the
// same before phrase. The content is then unchanged.
PairWriteOutcome InsertPair(DictionaryContent& content, const PhrasePair& pair,
                            const PhrasePair* replaced = nullptr);

// Removes every pair equal to `pair`; the number removed.
std::size_t RemovePair(DictionaryContent& content, const PhrasePair& pair);

// ---- the files ---------------------------------------------------------------------------------

enum class DictionaryFileStatus {
    Ok,
    Missing,       // no such dictionary (or the name is not a plain file name)
    Exists,        // create or rename: the name is taken
    AccessDenied,  // the system refused access
    TooLarge,      // larger than kDictionaryFileLimit
    Failed,        // any other failure
};

// $XDG_DATA_HOME/MorviSoft/Tessaro/dic ($HOME/.local/share/... when unset); not created.
std::string DefaultDictionaryFolder();

// True when the folder exists as a folder.
bool DictionaryFolderExists(const std::string& folder);
// Creates the folder and its missing parents with mode 0700; true when it exists afterwards.
bool CreateDictionaryFolder(const std::string& folder);

// True when `name` can name a file in the folder: not empty, at most kDictionaryNameLimit
// bytes, no '/' or control characters, not hidden ("." and ".." included).
bool IsPlainDictionaryName(std::string_view name);

// The dictionary names of the folder (regular files, hidden ones skipped), sorted without
// regard to ASCII case; nullopt when the folder does not exist.
std::optional<std::vector<std::string>> ListDictionaryNames(const std::string& folder);

// Reads a dictionary. A symlink is not followed.
DictionaryFileStatus ReadDictionaryFile(const std::string& folder, const std::string& name,
                                        DictionaryContent& out);
// Rewrites a dictionary through a temporary file in the folder that is renamed over it, so
// a failure leaves the old file whole.
DictionaryFileStatus WriteDictionaryFile(const std::string& folder, const std::string& name,
                                         const DictionaryContent& content);
// Creates an empty dictionary; Exists when the name is taken (never overwrites).
DictionaryFileStatus CreateDictionaryFile(const std::string& folder, const std::string& name);
// Renames a dictionary; Exists when the new name is taken (never overwrites).
DictionaryFileStatus RenameDictionaryFile(const std::string& folder, const std::string& oldName,
                                          const std::string& newName);
// Deletes a dictionary; Ok too when it was already gone.
DictionaryFileStatus DeleteDictionaryFile(const std::string& folder, const std::string& name);

// Equal without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);
// `text` begins with `prefix`, without regard to ASCII case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace tessaro
