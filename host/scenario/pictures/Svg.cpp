#include "scenario/pictures/Svg.hpp"

#include "scenario/Output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scenario::pictures {
namespace {

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string Pair(Point p) { return SvgNumber(p.x) + "," + SvgNumber(p.y); }

}  // namespace

std::string SvgNumber(double value)
{
    // Beyond this a coordinate means nothing in metres, and %f would grow long.
    if (!std::isfinite(value) || std::fabs(value) > 1e12)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string XmlText(const std::string& text, std::size_t limit)
{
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

void SvgPicture::Title(const std::string& title)
{
    if (!title.empty())
        body += "<title>" + XmlText(title) + "</title>";
}

void SvgPicture::Rings(const std::vector<Ring>& rings, const std::string& title)
{
    std::string d;
    for (const Ring& ring : rings) {
        if (ring.size() < 2 || !std::all_of(ring.begin(), ring.end(), Finite))
            continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            d += (i == 0 ? (d.empty() ? "M" : " M") : " L") + Pair(ring[i]);
            Extend(ring[i]);
        }
        d += " Z";
    }
    if (d.empty())
        return;
    body += "<path d=\"" + d + "\"";
    if (title.empty()) {
        body += "/>\n";
        return;
    }
    body += ">";
    Title(title);
    body += "</path>\n";
}

void SvgPicture::Line(Point from, Point to, const std::string& title)
{
    if (!Finite(from) || !Finite(to))
        return;
    Extend(from);
    Extend(to);
    body += "<line x1=\"" + SvgNumber(from.x) + "\" y1=\"" + SvgNumber(from.y) + "\" x2=\"" + SvgNumber(to.x) +
            "\" y2=\"" + SvgNumber(to.y) + "\"";
    if (title.empty()) {
        body += "/>\n";
        return;
    }
    body += ">";
    Title(title);
    body += "</line>\n";
}

void SvgPicture::Circle(Point centre, double radius, const std::string& title)
{
    if (!Finite(centre))
        return;
    Extend(centre, radius);
    body += "<circle cx=\"" + SvgNumber(centre.x) + "\" cy=\"" + SvgNumber(centre.y) + "\" r=\"" +
            SvgNumber(radius) + "\"";
    if (title.empty()) {
        body += "/>\n";
        return;
    }
    body += ">";
    Title(title);
    body += "</circle>\n";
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
        Extend(at, anchor == Anchor::Middle ? width / 2 + size : width + size);
    } else {
        const double left = anchor == Anchor::Start ? at.x : anchor == Anchor::Middle ? at.x - width / 2 : at.x - width;
        ExtendBox(left, at.y - size, left + width, at.y + 0.3 * size);
    }
    // Renderers (librsvg among them) lay glyphs out badly at font sizes below
    // one unit, so text is set in hundredths of a metre.
    body += "<text transform=\"translate(" + SvgNumber(at.x) + " " + SvgNumber(at.y) + ")";
    if (degrees != 0)
        body += " rotate(" + SvgNumber(degrees) + ")";
    body += " scale(0.01)\" font-size=\"" + SvgNumber(size * 100) + "\"";
    if (anchor != Anchor::Start)
        body += anchor == Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    body += ">" + shown + "</text>\n";
}

bool SvgPicture::Bounds(Box& box) const
{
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
