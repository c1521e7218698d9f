/*
 * Writes an SVG document as text while keeping a running box of everything drawn. Each drawing
 * method checks that its points are finite, grows the box through Extend and appends one element
 * to body. Finish wraps body in the XML header and an svg element whose viewBox is that box plus a
 * margin. Numbers go through AppendNumber, so they are fixed-point with at most four decimals, and
 * names go through XmlText.
 */
#include "scenario/pictures/Svg.hpp"

#include "scenario/Output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scenario::pictures {
namespace {

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Pictures of large projects write millions of numbers: straight into the
// text, without a string each.
void AppendNumber(std::string& out, double value)
{
    // Beyond this a coordinate means nothing in metres, and %f would grow long.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) {
        out += '0';
        return;
    }
    char buf[32];
    // Example: 1.25 prints as 1.2500 and ends as 1.25. 100.0 prints as 100.0000, and the loop
    // strips zeros only up to the dot, then the dot itself, leaving 100. -0.00001 prints as
    // -0.0000, is cut to -0 and becomes 0 below.
    int n = std::snprintf(buf, sizeof buf, "%.4f", value);
    while (n > 0 && buf[n - 1] == '0')
        --n;
    if (n > 0 && buf[n - 1] == '.')
        --n;
    if (n == 2 && buf[0] == '-' && buf[1] == '0')
        n = 1, buf[0] = '0';
    out.append(buf, std::size_t(n));
}

void AppendPair(std::string& out, Point p)
{
    AppendNumber(out, p.x);
    out += ',';
    AppendNumber(out, p.y);
}

void AppendAttribute(std::string& out, const char* name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

}  // namespace

std::string SvgNumber(double value)
{
    std::string s;
    AppendNumber(s, value);
    return s;
}

std::string XmlText(const std::string& text, std::size_t limit)
{
    // Most names need nothing done.
    if (text.size() <= limit && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= ' ' && c <= '~' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
        }))
        return text;
    // Shorten, from the scenario output, does the cutting and the writing of control characters
    // and invalid bytes; only the XML escaping is done here.
    const std::string shown = Shorten(text, limit);
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        // U+FFFE and U+FFFF are UTF-8 but not XML characters.
        if (shown.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < shown.size() &&
            (shown[i + 2] == '\xBE' || shown[i + 2] == '\xBF')) {
            out += shown[i + 2] == '\xBE' ? "\\uFFFE" : "\\uFFFF";
            i += 2;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

SvgPicture::SvgPicture(const std::string& title) : heading(XmlText(title, 200)) {}

void SvgPicture::BeginGroup(const std::string& attributes) { body += "<g " + attributes + ">\n"; }

void SvgPicture::EndGroup() { body += "</g>\n"; }

void SvgPicture::Extend(Point p, double reach)
{
    // The first point sets the box to itself, so the initial zeros never count. Reach then grows
    // the box on all four sides: a circle at (2,3) of radius 0.5 gives x 1.5..2.5 and y 2.5..3.5.
    if (!hasBox) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        hasBox = true;
    }
    minX = std::min(minX, p.x - reach);
    maxX = std::max(maxX, p.x + reach);
    minY = std::min(minY, p.y - reach);
    maxY = std::max(maxY, p.y + reach);
}

void SvgPicture::ExtendBox(double x0, double y0, double x1, double y1)
{
    Extend({x0, y0});
    Extend({x1, y1});
}

void SvgPicture::EndElement(const char* name, const std::string& title)
{
    if (title.empty()) {
        body += "/>\n";
        return;
    }
    body += "><title>";
    body += XmlText(title);
    body += "</title></";
    body += name;
    body += ">\n";
}

void SvgPicture::Rings(const std::vector<Ring>& rings, const std::string& title)
{
    // Rings are checked once to decide whether anything is written at all, and again one by one,
    // so an empty path element is never written.
    auto drawable = [](const Ring& ring) { return ring.size() >= 2 && std::all_of(ring.begin(), ring.end(), Finite); };
    if (std::none_of(rings.begin(), rings.end(), drawable))
        return;
    body += "<path d=\"";
    bool first = true;
    for (const Ring& ring : rings) {
        if (!drawable(ring))
            continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            body += i == 0 ? (first ? "M" : " M") : " L";
            AppendPair(body, ring[i]);
            Extend(ring[i]);
        }
        body += " Z";
        first = false;
    }
    body += '"';
    EndElement("path", title);
}

void SvgPicture::Line(Point from, Point to, const std::string& title)
{
    if (!Finite(from) || !Finite(to))
        return;
    Extend(from);
    Extend(to);
    body += "<line";
    AppendAttribute(body, "x1", from.x);
    AppendAttribute(body, "y1", from.y);
    AppendAttribute(body, "x2", to.x);
    AppendAttribute(body, "y2", to.y);
    EndElement("line", title);
}

void SvgPicture::Circle(Point centre, double radius, const std::string& title)
{
    if (!Finite(centre))
        return;
    Extend(centre, radius);
    body += "<circle";
    AppendAttribute(body, "cx", centre.x);
    AppendAttribute(body, "cy", centre.y);
    AppendAttribute(body, "r", radius);
    EndElement("circle", title);
}

void SvgPicture::Text(Point at, const std::string& text, double size, Anchor anchor, double degrees)
{
    if (!Finite(at) || text.empty())
        return;
    const std::string shown = XmlText(text, 200);
    std::size_t characters = 0;
    for (char c : shown)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    const double width = 0.6 * size * double(characters);
    if (degrees != 0) {
        // The direction of turned text is not tracked, so the box grows by the text's reach in
        // every direction around at. Middle needs only half the width.
        Extend(at, anchor == Anchor::Middle ? width / 2 + size : width + size);
    } else {
        const double left = anchor == Anchor::Start ? at.x : anchor == Anchor::Middle ? at.x - width / 2 : at.x - width;
        // Unturned text spans its estimated width from the anchor, a full size above the baseline
        // and 0.3 size below it. Example: size 0.2 and 5 characters give width 0.6.
        ExtendBox(left, at.y - size, left + width, at.y + 0.3 * size);
    }
    // Renderers (librsvg among them) lay glyphs out badly at font sizes below
    // one unit, so text is set in hundredths of a metre.
    body += "<text transform=\"translate(";
    AppendNumber(body, at.x);
    body += ' ';
    AppendNumber(body, at.y);
    body += ')';
    if (degrees != 0) {
        body += " rotate(";
        AppendNumber(body, degrees);
        body += ')';
    }
    body += " scale(0.01)\"";
    // Multiplied by 100 to undo scale(0.01): size 0.25 is written as font-size 25 and drawn 0.25
    // high.
    AppendAttribute(body, "font-size", size * 100);
    if (anchor != Anchor::Start)
        body += anchor == Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    body += '>';
    body += shown;
    body += "</text>\n";
}

bool SvgPicture::Bounds(Box& box) const
{
    // The box is filled even when nothing was drawn. It then holds zeros, and only the returned
    // false tells the caller so.
    box = {minX, minY, maxX, maxY};
    return hasBox;
}

std::string SvgPicture::Finish(double margin) const
{
    const double x = (hasBox ? minX : 0) - margin;
    const double y = (hasBox ? minY : 0) - margin;
    // A picture of nothing still gets a box a renderer can draw.
    const double width = std::max((hasBox ? maxX - minX : 0) + 2 * margin, 0.01);
    const double height = std::max((hasBox ? maxY - minY : 0) + 2 * margin, 0.01);
    // 1:50: a metre is 20 mm of the page.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           SvgNumber(width * 20) + "mm\" height=\"" + SvgNumber(height * 20) + "mm\" viewBox=\"" + SvgNumber(x) +
           " " + SvgNumber(y) + " " + SvgNumber(width) + " " + SvgNumber(height) + "\">\n<title>" + heading +
           "</title>\n" + body + "</svg>\n";
}

}  // namespace scenario::pictures
