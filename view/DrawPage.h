#pragma once
// The page renderer: draws one page of the document - background, grid, objects and tables,
// and on the canvas the selection decorations - into a Painter.
//
// It takes the page, the zoom, the page frame colour and the render target of each call as
// explicit parameters, so the thumbnails, exports, printing and the slideshow draw any page
// at any scale without touching the document header. The render target picks the slots of
// ObjectWork the layout writes: the canvas (target 0, also the grid, handles, markers and
// rotation circles) or the other outputs (target 1, the page alone), so a thumbnail never
// disturbs the geometry the canvas's hit tests read.
//
// Every coordinate drawn is a device pixel of the zoomed page with the page origin at (0, 0);
// a scroll offset is the painter's transform, never applied here.
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "diagram/CArcSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/CTableSub.h"
#include "diagram/ObjectWork.h"
#include "diagram/TableWork.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"

namespace tessaro {

// One paint of a page.
struct PageRenderParams {
    int page = 0;
    double zoom = 1.0;
    std::int32_t frameColor = -1;  // the page frame; -1 draws it in the page colour (no border)
    int target = kTargetCanvas;    // 0 the canvas, 1 every other output
    // The area that will be seen, in zoomed page pixels; empty for the whole page. Only work
    // whose result lies outside is skipped (grid lines); the pixels inside are the same.
    Rect visible;

    // Canvas state (ignored for target 1).
    bool gridInFront = false;         // the grid drawn over the objects
    bool showRotationCircle = true;   // rotation circles around selected nodes
    bool showLinks = true;            // hyperlink icons
    bool textMode = false;            // the view edits text rectangles
    int editedObject = -1;            // object open in the in-place editor (10,000 + t: a cell of table t)
    Rect inPlaceEditRect;             // the in-place editor's rectangle, zoomed page pixels
    int focusedObject = -1;
    int focusedPart = -1;             // the focused arc's selected end or handle
    bool hideHandles = false;         // text part selected
    std::array<AttachCandidate, 2> attach{};
    std::string searchPhrase;         // CP932; lines holding it are highlighted
    bool searchMatchCase = false;
};

// Parameters of a paint for one of the other outputs (thumbnails, exports, printing, slides).
PageRenderParams OutputRenderParams(int page, double zoom, std::int32_t frameColor);

// Arcs and object texts are drawn by their engines through these interfaces; without one
// installed the renderer leaves that step out.
class ArcPainter {
public:
    virtual ~ArcPainter() = default;
    // Routes every arc of the document for the target (called after all node outlines).
    virtual void ComputeArcRoutes(DocumentData& doc, std::span<ObjectWork> work,
                                  const PageRenderParams& params) = 0;
    virtual void DrawArc(DocumentData& doc, std::span<ObjectWork> work, int index, Painter& painter,
                         const PageRenderParams& params) = 0;
};

class TextPainter {
public:
    virtual ~TextPainter() = default;
    // Lays out the object's text when needed and draws it. 0 when it could not be drawn.
    virtual int DrawObjectText(DocumentData& doc, std::span<ObjectWork> work, int index,
                               Painter& painter, const PageRenderParams& params) = 0;
    // Lays out the object's whole text for the target at the zoom, measuring with the
    // painter's fonts: a paint lays out only the lines it shows, and what reads every line
    // (fitting a node to its text) asks for them. 0 when it could not be laid out.
    virtual int LayOutWholeText(DocumentData& /*doc*/, std::span<ObjectWork> /*work*/, int /*index*/,
                                Painter& /*measuring*/, const PageRenderParams& /*params*/) {
        return 0;
    }
    // Forgets every cached layout (after a zoom change, say).
    virtual void ResetLayouts() {}
    // Makes room for the layouts of `count` objects, so that texts of different objects can
    // then be laid out on several threads at once.
    virtual void ReserveLayouts(int /*count*/) {}
};

// The grid of GridMode: spacing in device pixels (0 for no grid lines), and the pens.
int GridSpacing(int gridMode);
struct GridColors {
    ColorRef dotted = 0x808080;  // ordinary lines and the centre cross
    ColorRef strong = 0x808080;  // every fifth (dashed) and tenth (solid) line
};
GridColors GridColorsOf(std::int32_t pageColor);

// The rotation circle's label: 360 minus the angle in whole degrees, where 0 counts as 360.
std::string RotationLabel(double angleRadians);

// The steps of DrawPage, for printing and the slideshow as well.
void DrawPageBackgroundPlain(Painter& painter, const DocumentHeader& header, double zoom,
                             std::int32_t frameColor);
void DrawPageBackgroundGradation(Painter& painter, const DocumentHeader& header, double zoom);
void DrawGrid(Painter& painter, const DocumentHeader& header, double zoom, const Rect& visible);

// The line from an object (its outline, or an arc's midpoint) to its separated text rectangle.
void DrawTextConnector(Painter& painter, const ObjectRecord& record, const ObjectWork& work,
                       int target, double zoom);
// The ring of dots of a rotation circle of the radius around the point, dot by dot.
void DrawRotationRing(Painter& painter, Point centre, int radius, bool focused);
// The ring of dots around a selected node (forNode) or text rectangle, with its angle label.
void DrawRotationCircle(Painter& painter, const ObjectRecord& record, bool focused, bool forNode,
                        double zoom);

// A point of an object: for a node its centre (pointIndex -1) or outline point pointIndex; for
// an arc its start (0), its end (1 for kinds 10..23, the last joint otherwise) or a joint of its
// polyline. Zoomed, or in page units (outline points divided by the zoom, truncated). Nothing
// for an index the object does not have.
std::optional<Point> GetObjectPoint(const ObjectRecord& record, const ObjectWork& work, int target,
                                    int pointIndex, bool inPageUnits, double zoom);
// A node's centre, or the midpoint of an arc's start and end point; zoomed unless inPageUnits.
Point GetObjectAnchorPoint(const ObjectRecord& record, bool inPageUnits, double zoom);

class PageRenderer {
public:
    explicit PageRenderer(DocumentData& doc);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    DocumentData& Document() { return doc_; }
    // Entry i belongs to object record i (kObjectArraySize entries, made as they are used).
    ObjectWorkArray& Work() { return work_; }
    CNodeSub& Nodes() { return nodes_; }
    // The table engine (cell range, edited cell) and the tables' work entries (entry t belongs
    // to table record t; kTableArraySize entries).
    CTableSub& Tables() { return tables_; }
    TableWorkArray& TableWorks() { return tableWork_; }
    // The tables as the engine edits them at the given zoom and page.
    TableDocument TableDoc(double zoom, int page, TableEditHost* host = nullptr);
    // The arc engine draws arcs unless another painter is set (null: no arcs).
    void SetArcPainter(ArcPainter* arcs) { arcs_ = arcs; }
    // The object text engine draws texts unless another painter is set (null: no texts).
    void SetTextPainter(TextPainter* text) { text_ = text; }
    TextPainter* Text() const { return text_; }

    // Background, grid behind (canvas), objects and tables in their order, grid in front
    // (canvas).
    void DrawPage(Painter& painter, const PageRenderParams& params);

    // A page drawn in horizontal bands of rows, for outputs that encode an image as it is made
    // and never hold all its pixels at once: the rows [top, bottom) of a band get exactly the
    // pixels DrawPage gives them. BeginBands lays the document out for `params` and draws
    // every object of the page once where nothing shows, noting where it inks and the random
    // colours the random-colour line styles take in this paint. DrawBand then draws into a
    // painter on a page-sized target: the background of the band's rows and, unclipped as on
    // the whole page, every object whose ink reaches those rows. Other rows are left undefined.
    // The document must not change between BeginBands and the last band.
    void BeginBands(const PageRenderParams& params);
    void DrawBand(Painter& painter, const PageRenderParams& params, int top, int bottom);
    // False when the page's drawing reads back what the target already shows (white multiple
    // lines show what lies under them), which a band cannot know: such a page must be drawn
    // whole, after AbandonBands has put the random colours back where BeginBands found them.
    bool BandsDrawExactly() const { return bandsExact_; }
    void AbandonBands();
    // The height in rows of the tallest ink of an object of the banded page (0 for none).
    int TallestBandInk() const;

    // Bands drawn on several threads at once. Each thread draws with a BandDrawer of its own
    // (its own node and arc engines, their scratch surfaces and picture cache, and its own
    // painter), while the document, the layout and the text layouts made by BeginBands are
    // only read. BandsDrawInParallel tells whether the banded page allows it (no table on it,
    // the renderer's own arc and text engines); StartParallelBands comes before the first
    // drawer draws and EndParallelBands after the last band, on the thread that began, which
    // then finds the geometry and the random colours as one paint of the page leaves them.
    class BandDrawer {
    public:
        virtual ~BandDrawer() = default;
        // The rows [top, bottom) into a painter on a page-sized target, as DrawBand.
        virtual void DrawBand(Painter& painter, int top, int bottom) = 0;
        // Notes the ink of the page's objects among records [first, last), for the measuring
        // pass shared among threads.
        virtual void MeasureObjects(int first, int last) = 0;
        // Loads the thread's fonts (the first text a thread measures waits for them), touching
        // nothing of the renderer: it may run while StartMeasuring lays the document out.
        virtual void LoadFonts() = 0;
    };
    bool BandsDrawInParallel(const PageRenderParams& params) const;
    // BeginBands' pass shared among threads: StartMeasuring lays the document out, the
    // drawers of MakeBandDrawer measure every record of ObjectsToMeasure once (in runs, in any
    // order, on any thread), then FinishMeasuring, on the thread that started, gives every
    // object the random colours one paint in order gives it (measuring again the few that take
    // any) and leaves the renderer as BeginBands does. MeasuresInParallel tells whether the
    // page allows it (as BandsDrawInParallel, before anything is drawn).
    bool MeasuresInParallel(const PageRenderParams& params) const;
    void StartMeasuring(const PageRenderParams& params);
    int ObjectsToMeasure() const { return static_cast<int>(bandInk_.size()); }
    void FinishMeasuring(const PageRenderParams& params, std::span<const std::unique_ptr<BandDrawer>> drawers);
    void StartParallelBands(const PageRenderParams& params);
    std::unique_ptr<BandDrawer> MakeBandDrawer(const PageRenderParams& params);
    void EndParallelBands(const PageRenderParams& params);
    // Lays out every object of the document for the target and draws those of the page.
    void DrawObjects(Painter& painter, const PageRenderParams& params);
    // Tables of the page through the table engine (on the canvas with their selection, and
    // the in-place editor's frame around a cell being edited).
    void DrawTables(Painter& painter, const PageRenderParams& params);
    // Node outlines then arc routes of the whole document for the target.
    void LayoutAll(const PageRenderParams& params);
    // The layout of a paint without the painting: LayoutAll, then what drawing the page adds to
    // the geometry of the target - node box points in screen order with their side points, the
    // corners of the objects' text rectangles and, on the canvas, the tables' boundaries and
    // handles. The canvas's hit tests read exactly this.
    void LayoutHitGeometry(const PageRenderParams& params);

    // Frees every arc end attached to an object on another page (after objects moved pages).
    // Returns the number of ends freed.
    int DetachCrossPageArcEnds();

    // Forgets the remembered node layouts (they are checked against the records anyway).
    void InvalidateLayoutCache();

    // How many pages were drawn so far (the canvas uses it to prove that moving drag feedback
    // repaints nothing).
    long DrawPageCount() const { return drawPageCount_; }

private:
    // What a node's outline is computed from, and what the computation wrote: a node whose
    // inputs did not change since its last layout gets the same result copied back instead of
    // being built again (a paint lays out every node of every page).
    struct NodeLayoutKey {
        std::int32_t kind = 0;
        std::int32_t id = 0;
        std::int32_t flipH = 0;
        std::int32_t flipV = 0;
        Point centre;
        Point half;
        double angle = 0.0;
        double zoom = 0.0;
        std::array<std::int32_t, kKindParamCount> params{};
        friend bool operator==(const NodeLayoutKey&, const NodeLayoutKey&) = default;
    };
    struct CachedNodeLayout {
        bool valid = false;
        NodeLayoutKey key;
        int result = 0;
        std::array<Point, 4> box{};
        std::vector<Point> outline;
    };
    void LayoutNode(NodeDocument& nd, int index, const NodeRenderParams& np);
    // The rows of the band being drawn; `measure` for BeginBands' pass, which notes the ink and
    // the random colours of every object. A band of a BandDrawer brings its own engines and
    // leaves the box corners as they are (they are put in screen order once, at the end).
    class ParallelDrawer;
    struct Band {
        int top = 0;
        int bottom = 0;
        bool measure = false;
        CNodeSub* nodes = nullptr;
        CArcSub* arcs = nullptr;
        // Records [first, last) only (measuring on several threads), each drawn from a known
        // random generator to see whether it takes random colours (`probeRandom`).
        int first = 0;
        int last = INT_MAX;
        bool probeRandom = false;
        bool preparePictures = true;
    };
    void DrawPageSteps(Painter& painter, const PageRenderParams& params, const Band* band);
    // Draws the objects of the page as laid out last (all of them, or those that ink the band).
    void DrawLaidOutObjects(Painter& painter, const PageRenderParams& params, const Band* band);
    // Puts the box corners of the page's drawn nodes into screen order (after drawing) or back
    // into the order their layout made (before drawing).
    void SetDrawnBoxOrder(const PageRenderParams& params, bool screenOrder);
    // The tables of the page one by one, for an output: those whose ink reaches the band's rows
    // (BeginBands' pass: all, noting their ink).
    void DrawBandTables(Painter& painter, const PageRenderParams& params, const Band& band);

    NodeDocument NodeDoc();
    NodeRenderParams NodeParams(const PageRenderParams& params) const;

    DocumentData& doc_;
    ObjectWorkArray work_;
    CNodeSub nodes_;
    CTableSub tables_;
    TableWorkArray tableWork_;
    std::unique_ptr<ArcPainter> ownArcs_;
    ArcPainter* arcs_ = nullptr;
    std::unique_ptr<TextPainter> ownText_;
    TextPainter* text_ = nullptr;
    std::atomic<long> drawPageCount_{0};
    std::array<std::vector<CachedNodeLayout>, kRenderTargetCount> layoutCache_;
    // Per object of the banded page: where it inks, the random-colour line generator before
    // it, and whether it was drawn before (its box corners were renumbered then).
    std::vector<PaintInk> bandInk_;
    std::vector<PaintInk> bandTableInk_;
    std::vector<MsvcRandom> bandRandom_;
    std::vector<char> bandDrawn_;
    std::vector<char> bandTakesRandom_;  // measured on several threads: took random colours
    MsvcRandom bandRandomStart_, bandRandomEnd_;
    bool bandsExact_ = true;
};

}  // namespace tessaro
