#pragma once
// The undo history of the program: at most nine steps, each a snapshot file in the program's
// private temporary folder (TempFolder) holding the whole document as the document stream
// writes it (app/DocumentStream.h).
//
// Pictures are the bulk of a large document and never change (they are shared, immutable
// objects), so a snapshot does not repeat them: each picture is written once, to a file of its
// own, the first time a snapshot meets it, and the snapshot names it by number. Undo gives the
// records the very picture objects they had while those still exist, and reads the picture's
// file back, byte for byte, when the document let go of it meanwhile. A picture file goes when
// the last snapshot that names it goes.
//
//   snapshot file:  "TQNSNAP1" | R (4, big-endian) | R x (object index, picture number), each 4
//                   bytes big-endian | the document stream without picture blobs
//   picture file:   the picture's encoded bytes as they are
//
// Snapshots are read back into a staging document and swapped in only when the whole file was
// read and checked; a snapshot that cannot be read leaves the document as it was.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Picture.h"
#include "view/undo/UndoHistory.h"

namespace tessaro {

class SnapshotRing final : public UndoHistory {
public:
    // Steps kept on the undo side (and on both sides together).
    static constexpr int kMaxSteps = 9;

    SnapshotRing();
    ~SnapshotRing() override;
    SnapshotRing(const SnapshotRing&) = delete;
    SnapshotRing& operator=(const SnapshotRing&) = delete;

    bool SaveSnapshot(DocumentData& doc) override;
    bool HoldSnapshot(DocumentData& doc) override;
    bool PlaceHeldSnapshot() override;
    void DropHeldSnapshot() override;
    int UndoCount() const override { return static_cast<int>(undo_.size()); }
    int RedoCount() const override { return static_cast<int>(redo_.size()); }
    Exchange Restore(bool undo, DocumentData& doc) override;
    // Forgets every step and deletes the files.
    void Clear() override;

    // Owner window of the notices.
    void SetMessageOwner(MessageOwner owner) { owner_ = owner; }

    // The snapshot files, oldest first: what the tests look for on disk. No step of the program
    // needs the names; the files go with Clear and with the process's temporary folder.
    std::vector<std::string> UndoFiles() const;
    std::vector<std::string> RedoFiles() const;
    // Picture files alive (written once, kept while a snapshot names them).
    int PictureFileCount() const { return static_cast<int>(pictures_.size()); }

private:
    struct Step {
        std::string file;
        std::vector<std::uint32_t> pictures;  // numbers it names, each once
    };
    struct PictureEntry {
        std::weak_ptr<const Picture> live;  // the picture object while anything holds it
        std::string file;
        int steps = 0;  // snapshots that name it
    };

    // Writes the present document to a new snapshot file; false when it could not.
    bool WriteStep(DocumentData& doc, Step& step);
    // The same for a new step of the history, with the notice when it cannot be written.
    bool WriteNewStep(DocumentData& doc, Step& step);
    // Makes `step` the newest undo step: the redo steps go, and the oldest beyond nine.
    void PushUndo(Step step);
    // Reads a step back into `doc` (staged; `doc` untouched on failure). Refused: the stream
    // reader showed why.
    enum class ReadResult { Read, Unreadable, Refused };
    ReadResult ReadStep(const Step& step, DocumentData& doc);
    // The number of a picture, its file written on first sight; 0 when the file cannot be.
    std::uint32_t KeepPicture(const PicturePtr& picture);
    PicturePtr LoadPicture(std::uint32_t number);
    void DropStep(Step& step);  // deletes the file and lets go of its pictures
    void ForgetUnnamedPictures();  // picture files no step names any more

    std::vector<Step> undo_;  // oldest first
    std::vector<Step> redo_;
    std::optional<Step> held_;
    std::map<std::uint32_t, PictureEntry> pictures_;
    std::map<const Picture*, std::uint32_t> byAddress_;
    std::uint32_t nextPicture_ = 1;
    MessageOwner owner_ = nullptr;
    bool writeFailureShown_ = false;
};

}  // namespace tessaro
