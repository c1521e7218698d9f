// An SVG 1.1 picture written as text. Coordinates are the picture's own, in
// metres, with y growing downwards as SVG has it: callers turn their y (plan)
// or z (elevation) up by negating it. The viewBox is the box of everything
// drawn, with a margin; the page size is that box at a scale of 1:50.
//
// Numbers are written with at most four decimals (0.1 mm), so that the same
// project gives the same text on every machine.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scenario::pictures {

struct Point {
    double x = 0;
    double y = 0;
};
using Ring = std::vector<Point>;

// At most four decimals, no trailing zeros, no "-0"; 0 for what is not finite.
std::string SvgNumber(double value);
// Text safe inside an XML element or attribute: control characters and bytes
// that are not UTF-8 are written as the scenario output writes them, and
// anything past `limit` characters is cut off.
std::string XmlText(const std::string& text, std::size_t limit = 80);

class SvgPicture {
public:
    // `title` becomes the picture's title element.
    explicit SvgPicture(const std::string& title);

    // A group whose presentation attributes (given as written, e.g.
    // `fill="none" stroke="#222"`) its members take.
    void BeginGroup(const std::string& attributes);
    void EndGroup();

    // Closed rings as one path, filled even-odd, so rings inside another are
    // holes. Rings of fewer than two points, or with a point that is not
    // finite, are left out; nothing is written when none is left.
    void Rings(const std::vector<Ring>& rings, const std::string& title = {});
    void Line(Point from, Point to, const std::string& title = {});
    void Circle(Point centre, double radius, const std::string& title = {});
    // Text (cut at 200 characters) of that font size with its baseline at
    // `at`, its start, middle or end there, turned by `degrees` clockwise on the page. The box grows by
    // the text's estimated extent (0.6 of the size per character).
    enum class Anchor { Start, Middle, End };
    void Text(Point at, const std::string& text, double size, Anchor anchor, double degrees = 0);

    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // The box of everything drawn so far; false when nothing is.
    bool Bounds(Box& box) const;
    // The whole document; the box grown by `margin` on every side.
    std::string Finish(double margin) const;

private:
    void Extend(Point p, double reach = 0);
    void ExtendBox(double x0, double y0, double x1, double y1);
    // Closes an element's start tag, with its title as a child when it has one.
    void EndElement(const char* name, const std::string& title);

    std::string heading;
    std::string body;
    bool hasBox = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

}  // namespace scenario::pictures
