// The software graphics device: the drawing library the RIP scenes were written
// for, drawing into two 640 x 350 pages of 4-bit colour indices with a
// 16-entry palette of EGA colours.
//
// Coordinates given to the drawing operations are relative to the viewport;
// every pixel passes through one writer that adds the viewport origin, clips
// (to the viewport when clipping is on, always to the screen) and applies the
// write mode. The device knows nothing of the platform: the front ends read
// the visible page and the palette.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/device/fill_patterns.h"
#include "graphics/device/flood_region.h"
#include "graphics/device/line_styles.h"
#include "graphics/device/text_boxes.h"
#include "graphics/pages.h"
#include "platform/platform.h"

namespace tavo::graphics {

inline constexpr int kMaxX = kWidth - 1;
inline constexpr int kMaxY = kHeight - 1;

// Answers of initgraph and graphresult: 0 done, negative failure.
inline constexpr int kGraphOk = 0;
inline constexpr int kGraphNotDetected = -2;

enum class WriteMode : uint8_t {
    copy = 0,
    exclusive_or = 1,
};

// The five ways putimage combines an image with the screen.
enum class PutOp : uint8_t {
    copy = 0,
    exclusive_or = 1,
    or_ = 2,
    and_ = 3,
    not_ = 4,
};

struct ViewSettings {
    int left = 0;
    int top = 0;
    int right = kMaxX;
    int bottom = kMaxY;
    bool clip = true;
};

struct LineSettings {
    int style = kSolidLine;
    uint16_t pattern = 0xFFFF; // the user pattern given with style 4
    int thickness = 1;
};

struct FillSettings {
    int pattern = kSolidFill;
    int colour = 15;
};

struct Point {
    int x = 0;
    int y = 0;
};

// Where the last arc started and ended, viewport-relative.
struct ArcCoords {
    int x = 0;
    int y = 0;
    int x_start = 0;
    int y_start = 0;
    int x_end = 0;
    int y_end = 0;
};

// A pixel written in a write mode: replaced, or exclusive-or'ed with the
// colour.
inline void write_in_mode(uint8_t& pixel, uint8_t colour, WriteMode mode)
{
    pixel = mode == WriteMode::copy ? colour : static_cast<uint8_t>(pixel ^ colour);
}

class Device {
public:
    Device();

    // Mode. initgraph always succeeds for the software device; closegraph and
    // restorecrtmode only leave graphics (the pages keep their contents).
    int initgraph();
    int graphresult() const { return m_result; }
    void closegraph();
    void restorecrtmode();
    bool in_graphics() const { return m_in_graphics; }
    void graphdefaults();
    int getmaxx() const { return kMaxX; }
    int getmaxy() const { return kMaxY; }

    // Pages. The text window draws character cells into them directly.
    std::array<Page, 2>& pages() { return m_pages; }
    const std::array<Page, 2>& pages() const { return m_pages; }
    void setactivepage(int page);
    void setvisualpage(int page);
    int active_page() const { return m_active_page; }
    int visual_page() const { return m_visual_page; }
    Page& active() { return m_pages[m_active_page]; }
    const Page& visible() const { return m_pages[m_visual_page]; }

    // Palette and colours.
    void setpalette(int entry, int colour);
    // An entry with its top bit set keeps that palette entry's value.
    void setallpalette(const std::array<uint8_t, 16>& entries);
    const platform::Palette& getpalette() const { return m_palette; }
    void setbkcolor(int colour);
    int getbkcolor() const { return m_bk_colour; }
    void setcolor(int colour);
    int getcolor() const { return m_colour; }

    // Viewport: refused (the old one stays) for a negative origin, a corner
    // off the screen or an inverted rectangle. Answers whether it was taken.
    bool setviewport(int left, int top, int right, int bottom, bool clip);
    ViewSettings getviewsettings() const { return m_view; }
    void clearviewport();
    void cleardevice();

    // Current position.
    void moveto(int x, int y);
    void moverel(int dx, int dy);
    int getx() const { return m_pos.x; }
    int gety() const { return m_pos.y; }

    // Lines, in the current colour, line style and write mode.
    void setlinestyle(int style, uint16_t pattern, int thickness);
    LineSettings getlinesettings() const { return m_line; }
    void setwritemode(int mode);
    WriteMode getwritemode() const { return m_write_mode; }
    void line(int x0, int y0, int x1, int y1);
    void lineto(int x, int y);
    void linerel(int dx, int dy);
    void rectangle(int left, int top, int right, int bottom);
    void drawpoly(std::span<const Point> points);

    // Curves; angles in degrees counter-clockwise from 3 o'clock. Circles,
    // arcs and pie slices are corrected for the pixels' aspect.
    void circle(int x, int y, int radius);
    void arc(int x, int y, int start_deg, int end_deg, int radius);
    void ellipse(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius);
    void pieslice(int x, int y, int start_deg, int end_deg, int radius);
    void sector(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius);
    void fillellipse(int x, int y, int x_radius, int y_radius);
    ArcCoords getarccoords() const { return m_arc; }
    // The y radius of a circle of the given radius on this screen.
    static int aspect_y_radius(int radius);

    // Areas, in the fill colour and pattern.
    void setfillstyle(int pattern, int colour);
    void setfillpattern(const FillPattern& pattern, int colour);
    FillSettings getfillsettings() const { return m_fill; }
    FillPattern getfillpattern() const { return m_user_pattern; }
    void bar(int left, int top, int right, int bottom);
    void fillpoly(std::span<const Point> points);
    // Fills the region around (x, y) up to the border colour. A fill seeded
    // inside the box of a stroked text of the border colour does not leave
    // that box (see keep_fill_in_text).
    void floodfill(int x, int y, int border);

    // The text drawer notes where each stroked text put its ink (viewport-
    // relative, both corners included), in the current colour on the active
    // page. Clearing the screen or the viewport, a bar or image over a whole
    // box, and the defaults forget boxes.
    void note_text_box(int left, int top, int right, int bottom);
    const TextBoxes& text_boxes() const { return m_text_boxes; }
    // A page's pixels were replaced from outside the device (a saved screen
    // put back): the texts noted on it are gone.
    void page_replaced(int page);

    // Single pixels (copy mode).
    int getpixel(int x, int y) const;
    void putpixel(int x, int y, int colour);

    // Pixel plot for the text drawer: viewport-relative, clipped like every
    // other operation, in the given write mode.
    void plot(int x, int y, int colour, WriteMode mode);

    // Images: two 16-bit words width-1 and height-1, then per row the planes
    // 3, 2, 1, 0, each (width-1)/8+1 bytes, leftmost pixel in the top bit.
    static size_t imagesize(int left, int top, int right, int bottom);
    // Reads the rectangle from the active page. Pixels outside the screen
    // read as 0.
    std::vector<uint8_t> getimage(int left, int top, int right, int bottom) const;
    // Draws an image at (left, top) on the active page. An image reaching
    // past the right edge of the clip area is not drawn; one past the bottom
    // is cut. Answers false for a record too short for its size.
    bool putimage(int left, int top, std::span<const uint8_t> image, PutOp op);
    // What putimage(left, top, getimage(...), op) does with a one-row image
    // that getimage would take from the given page at screen position
    // (sx, sy), width pixels long, without building the image: copies
    // between the pages (the clipboard) go row by row this way.
    void put_row_from_page(int page, int sx, int sy, int width, int left, int top, PutOp op);

private:
    // One row of colours onto the active page at screen row sy from sx0 on,
    // combined by op.
    void put_colours(const uint8_t* colours, int width, int sx0, int sy, PutOp op);

    // The clip rectangle in screen coordinates.
    struct ClipRect {
        int left = 0;
        int top = 0;
        int right = kMaxX;
        int bottom = kMaxY;
    };

    ClipRect clip_rect() const;
    // A viewport-relative rectangle in screen coordinates, cut to the clip
    // rectangle (inverted when nothing of it is inside).
    Bounds clipped_box(int left, int top, int right, int bottom) const;
    // The one pixel writer: screen coordinates, already known to be inside the
    // clip rectangle.
    void write_pixel(int sx, int sy, uint8_t colour, WriteMode mode)
    {
        write_in_mode(m_pages[m_active_page].pixels[sy * kWidth + sx], colour, mode);
    }
    // Viewport-relative plot with clipping.
    void plot_clipped(int x, int y, uint8_t colour, WriteMode mode);
    // A horizontal run of the fill pattern, viewport-relative, clipped.
    void fill_span(int y, int x0, int x1);

    // What a line is drawn with: the current settings for the line
    // operations, a solid pen in copy mode for the curves.
    struct Pen {
        uint8_t colour = 15;
        uint16_t pattern = 0xFFFF;
        int thickness = kNormalWidth;
        WriteMode mode = WriteMode::copy;
    };
    Pen line_pen() const;
    Pen curve_pen() const;

    // Line rasterising (lines.cpp).
    void draw_line(int x0, int y0, int x1, int y1, const Pen& pen);
    void draw_thin_line(int x0, int y0, int x1, int y1, const Pen& pen);

    // Curve helpers (ellipses.cpp).
    // Thick arcs are chains of thick lines through the points of whole
    // degrees; a slice's thick outline (outline_pen) chains its outline
    // points instead. Round figures
    // (circles, arcs, pie slices) have an outline of their own.
    enum class CurveShape { ellipse, round };
    void draw_elliptic_arc(int x, int y, int start_deg, int end_deg, int rx, int ry, bool outline_pen = false,
        CurveShape shape = CurveShape::ellipse);
    void fill_elliptic_sector(
        int x, int y, int start_deg, int end_deg, int rx, int ry, CurveShape shape = CurveShape::ellipse);
    void draw_slice(int x, int y, int start_deg, int end_deg, int rx, int ry, CurveShape shape);

    // Polygon scan filling (polygons.cpp). Each edge covers the rows from
    // its top to just above its bottom; half_open fills only between those
    // crossings, as fillpoly does, otherwise flat edges and the lowest
    // corners are filled too, as the curved figures need.
    void fill_polygon(std::span<const Point> points, bool half_open = false);

    std::array<Page, 2> m_pages {};
    int m_active_page = 0;
    int m_visual_page = 0;
    platform::Palette m_palette = kDefaultPalette;
    int m_bk_colour = 0;
    int m_colour = 15;
    ViewSettings m_view {};
    Point m_pos {};
    LineSettings m_line {};
    WriteMode m_write_mode = WriteMode::copy;
    FillSettings m_fill {};
    FillPattern m_user_pattern { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    ArcCoords m_arc {};
    FloodMarks m_flood_marks {};
    TextBoxes m_text_boxes {};
    int m_result = kGraphOk;
    bool m_in_graphics = false;
};

} // namespace tavo::graphics
