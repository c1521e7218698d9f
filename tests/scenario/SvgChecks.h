// Checks of the pictures' SVG text without a renderer: well-formed XML, every
// drawn coordinate inside the viewBox, and the paths with their titles.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace svg_checks {

// Empty when the text is well-formed XML as the pictures write it (an XML
// declaration, elements with double-quoted attributes, the five predefined
// entities); otherwise what is wrong and where.
std::string XmlProblem(const std::string& text);

// The coordinates drawn (path points, circle centres, line ends, text
// anchors) that lie outside the viewBox, as "x,y"; empty when all are in.
std::vector<std::string> OutsideViewBox(const std::string& text);

// Each path's rings of page points ("x,y" as written), by its title.
using Rings = std::vector<std::vector<std::string>>;
std::map<std::string, Rings> PathsByTitle(const std::string& text);

// The same rings whatever vertex each starts at and whichever way it runs.
bool SameRings(const Rings& a, const Rings& b);

}  // namespace svg_checks
