/*
 * Gives each test its own application object and editing core, and takes both down again
 * afterwards. SetUp redirects the temporary folder and the profile before the application is
 * built, then attaches the fakes, and only after that sizes the canvas and reports the document as
 * loaded. The fakes keep what they are told in public fields, which tests read and reset directly.
 */
#pragma once
// An editing core over a new document, headless: a private temporary folder for the undo
// snapshots, settings in memory, a recorder for the messages, and a fake canvas window and
// status bar that remember what they were asked to do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CZ90417App.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "view/EditorCore.h"

namespace tessaro::test {

// Both ways of invalidating share one counter, so a test can tell that a repaint was requested but
// not how large it was.
struct FakeCanvasWindow : CanvasWindow {
    int invalidated = 0;
    int cursor = -1;
    bool grabbed = false;
    void InvalidateAll() override { ++invalidated; }
    void InvalidateClientRect(const Rect&) override { ++invalidated; }
    void UpdateNow() override {}
    void ScrollStateChanged(Size, Point) override {}
    void SetCanvasCursor(int c) override { cursor = c; }
    void GrabMouse() override { grabbed = true; }
    void ReleaseMouseGrab() override { grabbed = false; }
    std::string tooltip;
    void SetCanvasTooltip(const std::string& text) override { tooltip = text; }
    MessageOwner MessageOwnerWindow() override { return this; }
};

struct FakeStatusBar : StatusBarPanes {
    std::vector<std::string> panes = std::vector<std::string>(7);
    int updates = 0;
    // The pane number is used directly as an index into the seven strings, so it must lie between
    // 0 and 6.
    void SetPaneText(int pane, const std::string& text) override {
        panes[static_cast<std::size_t>(pane)] = text;
        ++updates;
    }
    std::string information;
    void SetInformation(const std::string& text) override { information = text; }
};

struct RecordingListener : DocumentListener {
    std::vector<DocumentChange> changes;
    void OnDocumentChanged(const DocumentChange& c) override { changes.push_back(c); }
};

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart: process 812 running a test named Foo
        // gets "tessaro-editor-test-812-Foo".
        dir_ = std::filesystem::temp_directory_path() /
               ("tessaro-editor-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::InMemory());
        app_ = std::make_unique<CZ90417App>();
        app_->Doc().OnNewDocument();
        core_ = std::make_unique<EditorCore>(*app_);
        slot_ = std::make_unique<WindowSlot<CanvasWindow>>(app_->TheView, &window_);
        app_->StatusPanes = &status_;
        core_->Canvas().SetClientSize(800, 600);
        core_->OnDocumentLoaded(false);
        // Subscribed after the document is loaded, so notices caused by the setup are not in the
        // list when a test starts.
        app_->Changes.Subscribe(&listener_);
        sink_.Clear();
    }
    void TearDown() override {
        // Undoes SetUp backwards: the listener leaves while the application still exists, and the
        // slot and the core go before the application they were built from.
        app_->Changes.Unsubscribe(&listener_);
        slot_.reset();
        core_.reset();
        app_.reset();
        TempFolder::RemoveProcessFolder();
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    CZ90417App& App() { return *app_; }
    EditorCore& Core() { return *core_; }
    DocumentData& Doc() { return app_->Document(); }
    DocumentHeader& Header() { return app_->Document().DocumentHeader; }
    int Count() const { return app_->Document().DocumentHeader.ObjectCount; }
    const ObjectRecord& Object(int i) { return app_->Document().ObjectArray[static_cast<std::size_t>(i)]; }

    std::filesystem::path dir_;
    ScopedRecordingSink sink_;
    // The fakes stand before the owning pointers because members are destroyed in reverse order,
    // so the fakes outlive the objects that hold their addresses.
    FakeCanvasWindow window_;
    FakeStatusBar status_;
    RecordingListener listener_;
    std::unique_ptr<CZ90417App> app_;
    std::unique_ptr<EditorCore> core_;
    std::unique_ptr<WindowSlot<CanvasWindow>> slot_;
};

}  // namespace tessaro::test
