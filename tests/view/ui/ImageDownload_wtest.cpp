// An image address dragged onto the canvas, as from a browser, under a real X server: the drag
// is made with the pointer from a window of the test, the picture is downloaded from a local
// server behind a progress box while the main window keeps painting; the box's cancel button
// clicked with the pointer leaves the document as it was, a server too slow to wait for ends in
// a message, a good one puts the picture on the page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "app/DocumentStream.h"
#include "platform/ImageCodec.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "view/clipboard/Drops.h"
#include "view/ui/CZ90417View.h"
#include "view/ui/CanvasDropTarget.h"
#include "view/ui/DownloadProgressBox.h"

namespace tessaro {
namespace {

using test::LocalHttpServer;
using test::Pump;
using test::PumpUntil;

// A window that offers a web address when the pointer drags from it, as a browser offers the
// address of an image: text/x-moz-url (UTF-16: the address and a title) and plain text.
class LinkSource : public wxFrame {
public:
    LinkSource() : wxFrame(nullptr, wxID_ANY, "link", wxPoint(1300, 60), wxSize(200, 120)) {
        panel_ = new wxPanel(this);
        panel_->SetBackgroundColour(*wxBLUE);
        panel_->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            e.Skip();
            if (!e.LeftIsDown() || dragging_ || url_.empty()) return;
            dragging_ = true;
            auto* data = new wxDataObjectComposite;
            auto* moz = new wxCustomDataObject(wxDataFormat("text/x-moz-url"));
            std::string utf16;  // the address is ASCII
            for (const char c : url_ + "\npicture") utf16 += {c, '\0'};
            moz->SetData(utf16.size(), utf16.data());
            data->Add(moz, true);
            data->Add(new wxTextDataObject(wxString::FromUTF8(url_)));
            wxDropSource source(*data, panel_);
            result_ = source.DoDragDrop(wxDrag_CopyOnly);
            delete data;
            dragging_ = false;
        });
    }
    void Offer(const std::string& url) { url_ = url; }
    wxPoint Middle() const { return panel_->GetScreenRect().GetPosition() + panel_->GetSize() / 2; }
    wxDragResult Result() const { return result_; }

private:
    wxPanel* panel_;
    std::string url_;
    bool dragging_ = false;
    wxDragResult result_ = wxDragNone;
};

// Pointer steps, each played by a timer of its own: a step that starts the drag waits inside
// the drag's own loop until the drag ends, and the later steps' timers fire there.
class PointerScript {
public:
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Plays step i after (i + 1) x `intervalMs`.
    void Start(int intervalMs) {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            auto timer = std::make_unique<Step>(steps_[i], done_);
            timer->StartOnce(static_cast<int>(i + 1) * intervalMs);
            timers_.push_back(std::move(timer));
        }
    }
    bool Done() const { return done_ == static_cast<int>(steps_.size()); }

private:
    struct Step : wxTimer {
        Step(std::function<void()> f, int& done) : f_(std::move(f)), done_(done) {}
        void Notify() override {
            f_();
            ++done_;
        }
        std::function<void()> f_;
        int& done_;
    };
    std::vector<std::function<void()>> steps_;
    std::vector<std::unique_ptr<Step>> timers_;
    int done_ = 0;
};

std::vector<std::uint8_t> RedPng(int w, int h) {
    Raster r;
    EXPECT_TRUE(MakeRaster(r, w, h, 0xFFFF0000u));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeImage(r, ImageFormat::Png, out), CodecStatus::Ok);
    return out;
}

class ImageDownloadWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("download");
        ASSERT_NO_FATAL_FAILURE(Start(nullptr));
        source_ = new LinkSource;
        source_->Show();
        Pump(300);
    }
    void TearDown() override {
        if (source_ != nullptr) source_->Destroy();
        MainWindowFixture::TearDown();
    }

    // Drags `url` from the link window and lets go over the canvas's client point `at`; returns
    // once the drag is over (the download box, opened after it, runs in `dialogs`).
    void DragLinkOnto(const std::string& url, wxPoint at) {
        source_->Offer(url);
        const wxPoint from = source_->Middle();
        const wxPoint to = frame_->Canvas()->ClientToScreen(at);
        PointerScript script;
        script.Then([this, from] { ui_.MouseMove(from); });
        script.Then([this] { ui_.MouseDown(); });
        for (int i = 1; i <= 8; ++i)
            script.Then([this, from, to, i] { ui_.MouseMove(from + (to - from) * i / 8); });
        script.Then([this, to] { ui_.MouseMove(to + wxPoint(1, 1)); });
        script.Then([this, to] { ui_.MouseMove(to); });
        script.Then([this] { ui_.MouseUp(); });
        script.Start(60);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 200));
        Pump(200);
    }

    // The colour of the canvas at a client point, as drawn.
    wxColour CanvasPixel(wxPoint at) {
        const wxImage shot = test::GrabClientArea(frame_->Canvas());
        return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
    }

    std::vector<std::uint8_t> Stream() {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(WriteDocumentData(theApp.Document(), out));
        return out;
    }

    // The page colour changed, and the canvas asked to paint it (as any change does).
    void Repaint(std::int32_t pageColor) {
        theApp.Document().DocumentHeader.PageColor = pageColor;
        dynamic_cast<CZ90417View*>(frame_->Canvas())->Controller().InvalidateFrame();
        frame_->Canvas()->Refresh();
    }

    CanvasDropTarget* DropTarget() { return dynamic_cast<CanvasDropTarget*>(frame_->Canvas()->GetDropTarget()); }

    LinkSource* source_ = nullptr;
};

TEST_F(ImageDownloadWindowTest, AStalledDownloadIsCancelledFromItsBoxAndTheWindowKeepsPainting) {
    LocalHttpServer server({{"/photo.png", LocalHttpServer::Stall()}});
    const wxPoint at(300, 200);
    const std::vector<std::uint8_t> before = Stream();
    const wxColour page = CanvasPixel(at);

    bool boxShown = false;
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* d) {
        auto* box = dynamic_cast<DownloadProgressBox*>(d);
        ASSERT_NE(box, nullptr);
        boxShown = true;
        ASSERT_TRUE(PumpUntil([&] { return server.Requests() > 0; }));
        Pump(300);
        EXPECT_TRUE(box->IsShown());
        // The main window still paints while the server holds the download up: a change of the
        // page colour shows on the canvas.
        Repaint(0x00FF00);  // green (0x00BBGGRR)
        EXPECT_TRUE(PumpUntil([&] { return CanvasPixel(at) == wxColour(0, 255, 0); }, 50));
        Repaint(0xFFFFFF);
        Pump(200);
        // The box's cancel button, clicked.
        auto* cancel = dynamic_cast<wxButton*>(box->FindWindow(wxID_CANCEL));
        ASSERT_NE(cancel, nullptr);
        ClickOn(cancel);
        EXPECT_TRUE(PumpUntil([&] { return !box->IsModal(); }, 50));
    });
    DragLinkOnto(server.Url("/photo.png"), at);
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Opened() == 1 && !wxGetTopLevelParent(frame_)->IsBeingDeleted() &&
                                       test::TopLevel<DownloadProgressBox>() == nullptr; }));
    Pump(300);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(source_->Result(), wxDragCopy);
    // Nothing changed, nothing said.
    EXPECT_TRUE(sink_.empty());
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(CanvasPixel(at), page);
}

TEST_F(ImageDownloadWindowTest, ASlowServerEndsInAMessageAndAGoodOneInsertsThePicture) {
    const std::vector<std::uint8_t> png = RedPng(60, 40);
    const std::string whole = LocalHttpServer::Ok(png);
    LocalHttpServer server({
        {"/slow.png", LocalHttpServer::Trickle(whole, 5, 400)},
        {"/good.png", LocalHttpServer::Whole(whole)},
    });
    DropLimits limits;
    limits.download.lowSpeedBytesPerSecond = 1024;
    limits.download.lowSpeedSeconds = 1;
    ASSERT_NE(DropTarget(), nullptr);
    DropTarget()->SetLimits(limits);
    const wxPoint at(400, 250);
    const std::vector<std::uint8_t> before = Stream();

    // The box closes by itself when the download ends, whichever way.
    test::ScriptedDialogs dialogs;
    const auto waitForEnd = [](wxDialog* d) { EXPECT_TRUE(PumpUntil([d] { return !d->IsModal(); }, 400)); };
    dialogs.Then(waitForEnd);
    dialogs.Then(waitForEnd);

    DragLinkOnto(server.Url("/slow.png"), at);
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Opened() == 1 && test::TopLevel<DownloadProgressBox>() == nullptr; }, 600));
    Pump(200);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(sink_.ShowedId(kMsgDownloadFailed));
    EXPECT_EQ(Stream(), before);

    sink_.Clear();
    DragLinkOnto(server.Url("/good.png"), at);
    // (From a server this near the download may be over before its box would show.)
    ASSERT_TRUE(PumpUntil([&] { return theApp.Document().DocumentHeader.ObjectCount == 1 &&
                                       test::TopLevel<DownloadProgressBox>() == nullptr; }, 400));
    Pump(300);
    EXPECT_TRUE(sink_.empty());
    const DocumentData& doc = theApp.Document();
    ASSERT_EQ(doc.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(doc.ObjectArray[0].Link, server.Url("/good.png"));
    // The red picture is drawn where it was dropped.
    const wxColour drawn = CanvasPixel(at);
    EXPECT_TRUE(drawn.Red() > 240 && drawn.Green() < 16 && drawn.Blue() < 16) << drawn.GetAsString().utf8_string();
}

}  // namespace
}  // namespace tessaro
