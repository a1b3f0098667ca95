/*
 * Reads a PDF manual through Poppler and hands out page sizes, contents, links, search hits and
 * rendered pages. Open checks the document and stores the page sizes and the outline once; the
 * later calls fetch their page afresh and let it go on return. They test the page number through
 * PageSize, whose empty result stands for a number out of range. Areas leave here measured from
 * the top of the page, in the page's own units. Much of the care goes into releasing what Poppler
 * and GLib hand over.
 */
#include "frame/ManualDocument.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>

namespace tessaro::frame {

// Owns one reference to the document, so Open can give up at any point after filling it without
// releasing anything by hand.
struct ManualDocument::Impl {
    PopplerDocument* doc = nullptr;
    ~Impl() {
        if (doc) g_object_unref(doc);
    }
};

namespace {

// Holds a page for one scope. `page` may be null when Poppler cannot load it, so users test it
// first. Copying is barred because two holders would release the same reference twice.
struct PageRef {
    PopplerPage* page = nullptr;
    PageRef(PopplerDocument* doc, int index) : page(poppler_document_get_page(doc, index)) {}
    ~PageRef() {
        if (page) g_object_unref(page);
    }
    PageRef(const PageRef&) = delete;
    PageRef& operator=(const PageRef&) = delete;
};

// Poppler gives areas with the origin at the bottom left; the viewer counts from the top.
PdfRect FromBottomUp(const PopplerRectangle& r, double pageHeight) {
    // The larger y is the upper edge before the flip: on a page 800 high, y from 700 to 720
    // becomes 80 to 100. Taking min and max keeps the result ordered even if the corners come
    // swapped.
    return PdfRect{std::min(r.x1, r.x2), pageHeight - std::max(r.y1, r.y2), std::max(r.x1, r.x2),
                   pageHeight - std::min(r.y1, r.y2)};
}

// The 0-based page a destination leads to, or -1.
int DestinationPage(PopplerDocument* doc, PopplerDest* dest) {
    if (dest == nullptr) return -1;
    int page = -1;
    // A named destination carries no page itself and has to be looked up; the lookup returns a new
    // object that is freed here. A name not found leaves -1.
    if (dest->type == POPPLER_DEST_NAMED) {
        if (dest->named_dest == nullptr) return -1;
        PopplerDest* found = poppler_document_find_dest(doc, dest->named_dest);
        if (found) {
            page = found->page_num - 1;
            poppler_dest_free(found);
        }
    } else {
        page = dest->page_num - 1;
    }
    // Poppler counts pages from 1. In a document of 10 pages, page_num 1 gives 0, while 0 gives -1
    // and 11 gives 10, which is outside and also becomes -1.
    return page >= 0 && page < poppler_document_get_n_pages(doc) ? page : -1;
}

}  // namespace

ManualDocument::ManualDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ManualDocument::~ManualDocument() = default;

// Returns null on failure and writes the reason to `error` if one was given. The path must be
// absolute, because g_filename_to_uri refuses a relative one.
std::unique_ptr<ManualDocument> ManualDocument::Open(const std::string& path, std::string* error) {
    auto fail = [error](std::string why) -> std::unique_ptr<ManualDocument> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    GError* gerror = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &gerror);
    if (uri == nullptr) {
        std::string why = gerror ? gerror->message : "invalid path";
        if (gerror) g_error_free(gerror);
        return fail(why);
    }
    PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &gerror);
    g_free(uri);
    if (doc == nullptr) {
        std::string why = gerror ? gerror->message : "not a PDF document";
        if (gerror) g_error_free(gerror);
        return fail(why);
    }
    // From here the document belongs to `impl`, so the failures below release it by returning.
    auto impl = std::make_unique<Impl>();
    impl->doc = doc;
    const int pages = poppler_document_get_n_pages(doc);
    if (pages <= 0) return fail("the document has no page");

    std::unique_ptr<ManualDocument> manual(new ManualDocument(std::move(impl)));
    manual->sizes_.reserve(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i) {
        PageRef p(doc, i);
        PdfSize size;
        if (p.page) poppler_page_get_size(p.page, &size.width, &size.height);
        // Written as a negation so that NaN fails too. One such page rejects the whole document,
        // because later methods take a width of 0 or less as a page number out of range.
        if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height)))
            return fail("a page has no size");
        manual->sizes_.push_back(size);
    }
    manual->ReadContents();
    return manual;
}

void ManualDocument::ReadContents() {
    PopplerDocument* doc = impl_->doc;
    // Walks the outline depth first; the depth is bounded so a looping outline cannot recurse
    // without end.
    auto walk = [this, doc](auto&& self, PopplerIndexIter* iter, int depth) -> void {
        // Levels 0 to 16 are read and deeper ones dropped. The lambda receives itself as `self`
        // because it cannot name itself.
        if (iter == nullptr || depth > 16) return;
        do {
            PopplerAction* action = poppler_index_iter_get_action(iter);
            if (action) {
                ManualContentsEntry entry;
                entry.depth = depth;
                if (action->any.title) entry.title = action->any.title;
                // Entries with another kind of action are kept with their title, and their page
                // stays at its default.
                if (action->type == POPPLER_ACTION_GOTO_DEST)
                    entry.page = DestinationPage(doc, action->goto_dest.dest);
                contents_.push_back(std::move(entry));
                poppler_action_free(action);
            }
            // Also ends a chain of siblings that never stops. The return leaves this level only,
            // so each enclosing level may still add one entry before it stops as well. No child
            // iterator is open at this point, so nothing is left to free.
            if (contents_.size() >= 10000) return;
            PopplerIndexIter* child = poppler_index_iter_get_child(iter);
            if (child) {
                self(self, child, depth + 1);
                poppler_index_iter_free(child);
            }
        } while (poppler_index_iter_next(iter));
    };
    // Null for a document without an outline, which leaves the contents empty and is no error.
    PopplerIndexIter* root = poppler_index_iter_new(doc);
    if (root) {
        walk(walk, root, 0);
        poppler_index_iter_free(root);
    }
}

PdfSize ManualDocument::PageSize(int page) const {
    if (page < 0 || page >= PageCount()) return {};
    return sizes_[static_cast<std::size_t>(page)];
}

std::string ManualDocument::Title() const {
    gchar* title = poppler_document_get_title(impl_->doc);
    std::string result = title ? title : "";
    g_free(title);
    return result;
}

ImageSurface ManualDocument::Render(int page, double scale) const {
    const PdfSize size = PageSize(page);
    // The negated test also turns away a NaN scale.
    if (size.width <= 0 || !(scale > 0) || !std::isfinite(scale)) return {};
    // Rounded up so that a partly covered last pixel is kept: 595 by 842 at scale 1.5 gives 893 by
    // 1263.
    const double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    // Tested while still a double, since converting a value too large for int is undefined.
    if (w > ImageSurface::kMaxSide || h > ImageSurface::kMaxSide) return {};
    ImageSurface surface = ImageSurface::Create(static_cast<int>(w), static_cast<int>(h), PixelFormat::Rgb24);
    if (!surface.IsValid()) return {};
    PageRef p(impl_->doc, page);
    cairo_t* cr = cairo_create(surface.CairoSurface());
    // Poppler does not paint the paper, so white goes down first. A page that fails to load comes
    // back as a blank white sheet.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (p.page) {
        cairo_scale(cr, scale, scale);
        poppler_page_render(p.page, cr);
    }
    cairo_destroy(cr);
    // Pending drawing has to reach the pixels before others read them directly.
    cairo_surface_flush(surface.CairoSurface());
    return surface;
}

std::vector<ManualLink> ManualDocument::Links(int page) const {
    std::vector<ManualLink> links;
    const PdfSize size = PageSize(page);
    if (size.width <= 0) return links;
    PageRef p(impl_->doc, page);
    if (!p.page) return links;
    GList* mapping = poppler_page_get_link_mapping(p.page);
    for (GList* l = mapping; l != nullptr; l = l->next) {
        auto* m = static_cast<PopplerLinkMapping*>(l->data);
        if (m == nullptr || m->action == nullptr) continue;
        ManualLink link;
        link.area = FromBottomUp(m->area, size.height);
        if (m->action->type == POPPLER_ACTION_GOTO_DEST) {
            link.page = DestinationPage(impl_->doc, m->action->goto_dest.dest);
            // A link whose target is not in this document is left out, so a returned link has
            // either a valid page or a URI.
            if (link.page < 0) continue;
        } else if (m->action->type == POPPLER_ACTION_URI && m->action->uri.uri != nullptr) {
            link.uri = m->action->uri.uri;
        } else {
            continue;
        }
        links.push_back(std::move(link));
    }
    // Frees the list with its mappings and actions, which is why the URI was copied into a string
    // and why the loop may skip entries freely.
    poppler_page_free_link_mapping(mapping);
    return links;
}

std::vector<PdfRect> ManualDocument::Find(int page, const std::string& text) const {
    std::vector<PdfRect> found;
    const PdfSize size = PageSize(page);
    if (size.width <= 0 || text.empty()) return found;
    PageRef p(impl_->doc, page);
    if (!p.page) return found;
    // The default options ignore case. The caller owns both the list and its rectangles, so each
    // rectangle is freed in the loop and the list after it.
    GList* matches = poppler_page_find_text_with_options(p.page, text.c_str(), POPPLER_FIND_DEFAULT);
    for (GList* l = matches; l != nullptr; l = l->next) {
        auto* r = static_cast<PopplerRectangle*>(l->data);
        found.push_back(FromBottomUp(*r, size.height));
        poppler_rectangle_free(r);
    }
    g_list_free(matches);
    return found;
}

}  // namespace tessaro::frame
