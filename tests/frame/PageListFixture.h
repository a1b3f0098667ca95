#pragma once
// The page list over an editing core, headless: a fake window that remembers what the list
// asked of it, the list entered as the core's page list, a pane 100 pixels high and 800 wide,
// and the page clipboard file in a private data folder of the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/PageListController.h"
#include "platform/UserDataFolder.h"
#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro::test {

struct FakeListHost : frame::PageListHost {
    int invalidated = 0;
    frame::PageListCursor cursor = frame::PageListCursor::Arrow;
    bool grabbed = false;
    std::string tooltip;
    int collapsed = 0;
    int settleTimer = 0;
    int waitCursor = 0;
    int focused = 0;
    std::optional<std::int32_t> colorAnswer;
    std::int32_t colorAsked = 0;
    // Where the list lies in the canvas's client coordinates (the list below the canvas).
    Point listOrigin{0, 600};
    Size listSize{800, 100};

    void Invalidate() override { ++invalidated; }
    void SetListCursor(frame::PageListCursor c) override { cursor = c; }
    void GrabMouse() override { grabbed = true; }
    void ReleaseMouseGrab() override { grabbed = false; }
    void SetTooltip(const std::string& t) override { tooltip = t; }
    void CollapseRow() override { ++collapsed; }
    void RestartSettleTimer(int ms) override { settleTimer = ms; }
    void ShowWaitCursor(int ms) override { waitCursor = ms; }
    void FocusList() override { ++focused; }
    std::optional<Point> ListPointFromCanvas(Point p) override {
        const Point l{p.x - listOrigin.x, p.y - listOrigin.y};
        if (l.x < 0 || l.y < 0 || l.x >= listSize.cx || l.y >= listSize.cy) return std::nullopt;
        return l;
    }
    std::optional<std::int32_t> ChooseColor(std::int32_t initial) override {
        colorAsked = initial;
        return colorAnswer;
    }
};

class PageListFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
        App().PageClipboardPath = UserDataFolder::Path() + "/Copy.tmp";
        list_ = std::make_unique<frame::PageListController>(Core(), &host_);
        listSlot_ = std::make_unique<WindowSlot<PageListWindow>>(App().ThePageList, list_.get());
        list_->SetSize(800, 100, 100);
        sink_.Clear();
    }
    void TearDown() override {
        listSlot_.reset();
        list_.reset();
        UserDataFolder::SetRootForTesting("");
        EditorFixture::TearDown();
    }

    frame::PageListController& List() { return *list_; }

    // Pages 0 .. n - 1 exist (nothing on them).
    void SetPages(int n) {
        Header().PageCount = n;
        list_->RecalcThumbnailLayout();
    }
    // A node on a page whose id is `id`; returns its index.
    int Node(int page, std::int32_t id, Point centre = {200, 200}) {
        const int i = AddNode(Doc(), page, 2, centre, {40, 30}, 0x00C000);
        Doc().ObjectArray[static_cast<std::size_t>(i)].ObjectId = id;
        return i;
    }
    // A table on a page; returns its index.
    int Table(int page) {
        const int t = Header().TableCount++;
        TableRecord& r = Doc().TableArray[static_cast<std::size_t>(t)];
        r = TableRecord{};
        r.Page = page;
        r.Rect = {100, 100, 300, 200};
        r.Columns = r.Rows = 2;
        r.ColumnWidths[0] = r.ColumnWidths[1] = 500;
        r.RowHeights[0] = r.RowHeights[1] = 500;
        for (TableCell& c : r.Cells) c = MakeDefaultTableCell();
        return t;
    }
    // Pages of the objects in array order.
    std::vector<int> ObjectPages() {
        std::vector<int> pages;
        for (int i = 0; i < Count(); ++i) pages.push_back(Object(i).Page);
        return pages;
    }
    // Centre of thumbnail i in the list's client coordinates.
    Point ThumbnailCentre(int i) {
        const Rect r = List().ToClient(List().Layout().ThumbnailRect(i));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    FakeListHost host_;
    std::unique_ptr<frame::PageListController> list_;
    std::unique_ptr<WindowSlot<PageListWindow>> listSlot_;
};

}  // namespace tessaro::test
