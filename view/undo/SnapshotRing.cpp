/*
 * Keeps undo and redo steps as files on disk and exchanges them with the live document. Saving
 * goes through WriteStep, which has KeepPicture store each picture not yet known and then writes
 * the picture references and the document stream; Restore writes the present document the same way
 * before ReadStep loads the wanted one. The steps share the table pictures_, whose counts say how
 * many steps name a picture. A newly stored picture has count zero until WriteStep succeeds, so
 * after a failed WriteStep the caller must run ForgetUnnamedPictures.
 */
#include "view/undo/SnapshotRing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

#include "app/DocumentStream.h"
#include "app/RecordCodec.h"
#include "platform/ByteOrder.h"
#include "platform/TempFolder.h"

namespace tessaro {
namespace {

constexpr char kMagic[8] = {'T', 'Q', 'N', 'S', 'N', 'A', 'P', '1'};
constexpr std::size_t kMagicSize = sizeof kMagic;
// Where the stream keeps its object count: after the signature and the header.
constexpr std::size_t kStreamObjectCountAt = kStreamSignatureSize + codec::kDocumentHeaderSize;
constexpr std::size_t kWriteBuffer = 1 << 20;

// Notices (information icon): what could not be done, then why.
constexpr const char* kCannotUndoPrefix = "この変更は元に戻せません\n";
constexpr const char* kUndoFailedPrefix = "元に戻せませんでした\n";
constexpr const char* kRedoFailedPrefix = "やり直せませんでした\n";
constexpr int kMsgSaveFailed = 30018;  // "ファイルの保存に失敗しました"
constexpr int kMsgReadFailed = 30045;  // "ファイルの読込みに失敗しました"

void RemoveQuietly(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a file that cannot go stays in the private folder
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here. A
    // partial file is left for the caller to remove.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

// The whole file; false when it cannot be read.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = size == 0 || std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

// A picture without encoded bytes counts as none: it gets no number and stays in its record while
// the stream is written.
bool HasPicture(const ObjectRecord& r) { return r.Picture != nullptr && !r.Picture->Encoded().empty(); }

// Takes the pictures out of the records while the stream is written, and puts every one back
// whatever happens.
class LiftedPictures {
public:
    // indices is kept by reference, so the caller's list must outlive this object and stay
    // unchanged: the destructor pairs it with kept_ by position.
    LiftedPictures(DocumentData& doc, const std::vector<int>& indices) : doc_(doc), indices_(indices) {
        kept_.reserve(indices.size());
        for (int i : indices) kept_.push_back(std::move(doc.ObjectArray[i].Picture));
    }
    ~LiftedPictures() {
        for (std::size_t k = 0; k < indices_.size(); ++k) doc_.ObjectArray[indices_[k]].Picture = std::move(kept_[k]);
    }
    LiftedPictures(const LiftedPictures&) = delete;
    LiftedPictures& operator=(const LiftedPictures&) = delete;

private:
    DocumentData& doc_;
    const std::vector<int>& indices_;
    std::vector<PicturePtr> kept_;
};

}  // namespace

SnapshotRing::SnapshotRing() = default;

SnapshotRing::~SnapshotRing() { Clear(); }

std::vector<std::string> SnapshotRing::UndoFiles() const {
    std::vector<std::string> v;
    for (const Step& s : undo_) v.push_back(s.file);
    return v;
}

std::vector<std::string> SnapshotRing::RedoFiles() const {
    std::vector<std::string> v;
    for (const Step& s : redo_) v.push_back(s.file);
    return v;
}

std::uint32_t SnapshotRing::KeepPicture(const PicturePtr& picture) {
    const auto known = byAddress_.find(picture.get());
    if (known != byAddress_.end()) {
        const auto entry = pictures_.find(known->second);
        // The same address may be a new picture once the old one went.
        if (entry != pictures_.end() && entry->second.live.lock() == picture) return known->second;
    }
    const std::string file = TempFolder::MakeTempFileName("TQN");
    if (file.empty() || !WriteBytes(file, picture->Encoded())) {
        RemoveQuietly(file);
        return 0;
    }
    // A number is used up only after the file is written. Counting starts at 1, which leaves 0
    // free as the sign of failure.
    const std::uint32_t number = nextPicture_++;
    pictures_[number] = PictureEntry{picture, file, 0};
    byAddress_[picture.get()] = number;
    return number;
}

PicturePtr SnapshotRing::LoadPicture(std::uint32_t number) {
    const auto it = pictures_.find(number);
    if (it == pictures_.end()) return nullptr;
    if (PicturePtr live = it->second.live.lock()) return live;
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(it->second.file, bytes) || bytes.empty()) return nullptr;
    PicturePtr picture = Picture::FromEncoded(std::move(bytes));
    // Recording the reloaded object under its old number lets the next KeepPicture recognise it
    // and not write the same bytes to a second file.
    it->second.live = picture;
    byAddress_[picture.get()] = number;
    return picture;
}

bool SnapshotRing::WriteStep(DocumentData& doc, Step& step) {
    const int n = doc.ObjectsInUse();
    std::vector<int> indices;
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = doc.ObjectArray[i];
        if (!HasPicture(r)) continue;
        const std::uint32_t number = KeepPicture(r.Picture);
        if (number == 0) return false;
        indices.push_back(i);
        numbers.push_back(number);
    }

    const std::string file = TempFolder::MakeTempFileName("TQN");
    if (file.empty()) return false;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        RemoveQuietly(file);
        return false;
    }
    std::setvbuf(f, nullptr, _IOFBF, kWriteBuffer);
    // Eight signature bytes, four for the count and eight per reference: with two pictures the
    // head is 8 + 4 + 16 = 28 bytes, and the stream starts at offset 28.
    std::vector<std::uint8_t> head(kMagicSize + 4 + 8 * indices.size());
    std::memcpy(head.data(), kMagic, kMagicSize);
    StoreBe32(head.data() + kMagicSize, static_cast<std::uint32_t>(indices.size()));
    for (std::size_t k = 0; k < indices.size(); ++k) {
        StoreBe32(head.data() + kMagicSize + 4 + 8 * k, static_cast<std::uint32_t>(indices[k]));
        StoreBe32(head.data() + kMagicSize + 8 + 8 * k, numbers[k]);
    }
    FileStreamSink sink(f);
    bool ok = sink.Write(head.data(), head.size());
    if (ok) {
        // The inner block ends the lift right after the stream is written, so the records have
        // their pictures again before the file is closed and on every return below.
        LiftedPictures lifted(doc, indices);
        ok = WriteDocumentData(doc, sink);
    }
    // The calls stand left of && so that they run after an earlier failure too; otherwise a failed
    // write would leave the file open.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        RemoveQuietly(file);
        return false;
    }

    step.file = file;
    step.pictures.clear();
    // Several objects may share a picture. With numbers 4, 7, 4 the step lists 4 and 7 and raises
    // each count once, matching the single decrement in DropStep.
    for (std::uint32_t number : numbers) {
        if (std::find(step.pictures.begin(), step.pictures.end(), number) != step.pictures.end()) continue;
        step.pictures.push_back(number);
        ++pictures_[number].steps;
    }
    return true;
}

SnapshotRing::ReadResult SnapshotRing::ReadStep(const Step& step, DocumentData& doc) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(step.file, bytes)) return ReadResult::Unreadable;
    const std::span<const std::uint8_t> all(bytes);
    if (all.size() < kMagicSize + 4 || std::memcmp(all.data(), kMagic, kMagicSize) != 0) return ReadResult::Unreadable;
    const std::uint32_t refs = DecodeBigEndian32(all.data() + kMagicSize);
    const std::size_t refsAt = kMagicSize + 4;
    // Dividing the bytes left avoids multiplying by a count not yet checked. With 28 bytes in all,
    // (28 - 12) / 8 = 2, so a count of 2 passes and 3 gives Unreadable.
    if ((all.size() - refsAt) / 8 < refs) return ReadResult::Unreadable;
    const std::span<const std::uint8_t> stream = all.subspan(refsAt + 8 * static_cast<std::size_t>(refs));
    if (stream.size() < kStreamObjectCountAt + 4) return ReadResult::Unreadable;
    const std::uint32_t objects = DecodeBigEndian32(stream.data() + kStreamObjectCountAt);

    // Every picture is found before anything of the document changes.
    std::vector<std::pair<std::uint32_t, PicturePtr>> placed;
    placed.reserve(refs);
    for (std::uint32_t k = 0; k < refs; ++k) {
        const std::uint8_t* p = all.data() + refsAt + 8 * static_cast<std::size_t>(k);
        const std::uint32_t index = DecodeBigEndian32(p);
        // The index must lie below both the stream's object count and kMaxObjects, because the
        // last loop uses it on ObjectArray without a further check.
        if (index >= objects || index >= static_cast<std::uint32_t>(kMaxObjects)) return ReadResult::Unreadable;
        PicturePtr picture = LoadPicture(DecodeBigEndian32(p + 4));
        if (!picture) return ReadResult::Unreadable;
        placed.emplace_back(index, std::move(picture));
    }
    // The reader stages the stream and says itself why it refuses one.
    if (!ReadDocumentData(stream, doc, owner_)) return ReadResult::Refused;
    for (auto& [index, picture] : placed) doc.ObjectArray[index].Picture = std::move(picture);
    return ReadResult::Read;
}

void SnapshotRing::ForgetUnnamedPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.steps > 0) {
            ++it;
            continue;
        }
        RemoveQuietly(it->second.file);
        const std::uint32_t number = it->first;
        // Searched by number because one picture can have two addresses here: that of the object
        // first kept and that of the one LoadPicture made later.
        std::erase_if(byAddress_, [number](const auto& entry) { return entry.second == number; });
        it = pictures_.erase(it);
    }
}

// Only empties the step; the caller takes it out of its list. Dropping an emptied step again
// changes no count.
void SnapshotRing::DropStep(Step& step) {
    RemoveQuietly(step.file);
    step.file.clear();
    for (std::uint32_t number : step.pictures) {
        const auto it = pictures_.find(number);
        if (it != pictures_.end()) --it->second.steps;
    }
    step.pictures.clear();
    ForgetUnnamedPictures();
}

bool SnapshotRing::WriteNewStep(DocumentData& doc, Step& step) {
    if (!WriteStep(doc, step)) {
        ForgetUnnamedPictures();
        // Once per run of failures: every edit would ask again while the disk stays full.
        if (!writeFailureShown_) ShowMessage(kMsgSaveFailed, owner_, kCannotUndoPrefix, MB_ICONINFORMATION);
        writeFailureShown_ = true;
        return false;
    }
    writeFailureShown_ = false;
    return true;
}

void SnapshotRing::PushUndo(Step step) {
    undo_.push_back(std::move(step));
    for (Step& s : redo_) DropStep(s);
    redo_.clear();
    // With nine steps kept, a tenth makes the size 10, the front one is dropped and nine remain.
    // Since redo is empty by now and Restore only trades a step for one on the other side, both
    // sides together stay within kMaxSteps.
    if (static_cast<int>(undo_.size()) > kMaxSteps) {
        DropStep(undo_.front());
        undo_.erase(undo_.begin());
    }
}

bool SnapshotRing::SaveSnapshot(DocumentData& doc) {
    Step step;
    if (!WriteNewStep(doc, step)) return false;
    PushUndo(std::move(step));
    return true;
}

bool SnapshotRing::HoldSnapshot(DocumentData& doc) {
    // The older held step goes first, so when the new one cannot be written nothing is held.
    DropHeldSnapshot();
    Step step;
    if (!WriteNewStep(doc, step)) return false;
    held_ = std::move(step);
    return true;
}

bool SnapshotRing::PlaceHeldSnapshot() {
    if (!held_) return false;
    // The step is moved out, not dropped: its file and picture counts pass to the undo list.
    Step step = std::move(*held_);
    held_.reset();
    PushUndo(std::move(step));
    return true;
}

void SnapshotRing::DropHeldSnapshot() {
    if (!held_) return;
    DropStep(*held_);
    held_.reset();
}

UndoHistory::Exchange SnapshotRing::Restore(bool undo, DocumentData& doc) {
    std::vector<Step>& from = undo ? undo_ : redo_;
    std::vector<Step>& to = undo ? redo_ : undo_;
    DropHeldSnapshot();
    if (from.empty()) return Exchange::Empty;
    const char* failed = undo ? kUndoFailedPrefix : kRedoFailedPrefix;

    // The present state goes to the other side first: when it cannot be kept, nothing changes,
    // so no step is lost and no entry names a file that does not exist.
    Step present;
    if (!WriteStep(doc, present)) {
        ForgetUnnamedPictures();
        ShowMessage(kMsgSaveFailed, owner_, failed, MB_ICONINFORMATION);
        return Exchange::Failed;
    }
    // wanted refers into the list, so it must be used and dropped before pop_back. Its counts keep
    // its picture files on disk until ReadStep has loaded them.
    Step& wanted = from.back();
    const ReadResult read = ReadStep(wanted, doc);
    if (read != ReadResult::Read) {
        // A missing or damaged step can never be read; it goes, the document stays as it was.
        if (read == ReadResult::Unreadable) ShowMessage(kMsgReadFailed, owner_, failed, MB_ICONINFORMATION);
        DropStep(present);
        DropStep(wanted);
        from.pop_back();
        return Exchange::Failed;
    }
    DropStep(wanted);
    from.pop_back();
    // With three undo steps and no redo steps, one undo leaves two and one.
    to.push_back(std::move(present));
    return Exchange::Done;
}

// Also does the destructor's work. nextPicture_ is left as it is, so numbering goes on from where
// it stood.
void SnapshotRing::Clear() {
    DropHeldSnapshot();
    for (Step& s : undo_) DropStep(s);
    for (Step& s : redo_) DropStep(s);
    undo_.clear();
    redo_.clear();
    ForgetUnnamedPictures();
}

}  // namespace tessaro
