/*
 * Structural checks on SVG text that need no renderer. XmlProblem scans once from the XML
 * declaration, keeping a stack of open element names, and returns the first problem found.
 * OutsideViewBox reads the first viewBox, collects coordinate pairs from paths, circles, lines and
 * translate transforms with regular expressions, and lists those out of bounds. PathsByTitle
 * splits titled paths into rings of point strings, which SameRings compares regardless of start
 * vertex, direction and ring order.
 */
#include "SvgChecks.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace svg_checks {
namespace {

// Accepted in element and attribute names; any other character ends the name.
bool NameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '.';
}

// Text between markup: no '<', and '&' only as one of the five entities.
bool TextIsClean(const std::string& text)
{
    // An '&' must begin one of the five entities: "a &amp; b" passes, while "a & b" and "&#38;"
    // fail.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<')
            return false;
        if (text[i] != '&')
            continue;
        static const char* const entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
        if (std::none_of(std::begin(entities), std::end(entities),
                         [&](const char* e) { return text.compare(i, std::string(e).size(), e) == 0; }))
            return false;
    }
    return true;
}

std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    // Plain decimals only: "M1.5,-2" gives 1.5 and -2, but "1e3" gives 1 and 3, and ".5" gives 5.
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::strtod(it->str().c_str(), nullptr));
    return numbers;
}

}  // namespace

std::string XmlProblem(const std::string& text)
{
    // The declaration must be the first five bytes; nothing may come before it.
    if (text.compare(0, 5, "<?xml") != 0)
        return "no XML declaration";
    std::size_t at = text.find("?>");
    if (at == std::string::npos)
        return "unterminated declaration";
    at += 2;
    std::vector<std::string> open;
    bool rootSeen = false;
    // at is the end of the last markup handled, and the text from it to the next '<' is checked
    // each turn.
    while (at < text.size()) {
        const std::size_t lt = text.find('<', at);
        const std::string between = text.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
        if (!TextIsClean(between))
            return "bad text before offset " + std::to_string(lt);
        // Before and after the root element, only spaces and newlines are allowed; a tab or
        // carriage return counts as text.
        if (open.empty() && between.find_first_not_of(" \n") != std::string::npos)
            return "text outside the root element";
        if (lt == std::string::npos)
            break;
        const bool closing = lt + 1 < text.size() && text[lt + 1] == '/';
        // Comments, DOCTYPE and CDATA are refused here: "<!" has no name characters, so the name
        // is empty.
        std::size_t i = lt + (closing ? 2 : 1);
        const std::size_t nameStart = i;
        while (i < text.size() && NameChar(text[i]))
            ++i;
        const std::string name = text.substr(nameStart, i - nameStart);
        if (name.empty())
            return "a tag without a name at offset " + std::to_string(lt);
        if (closing) {
            // A closing tag must name the innermost open element and end right at '>', with no
            // blank before it.
            if (open.empty() || open.back() != name || i >= text.size() || text[i] != '>')
                return "</" + name + "> does not close the open element at offset " + std::to_string(lt);
            open.pop_back();
            at = i + 1;
            continue;
        }
        if (open.empty() && rootSeen)
            return "a second root element at offset " + std::to_string(lt);
        rootSeen = true;
        // Attributes: name="value" separated by blanks, then > or />.
        for (;;) {
            // Only single spaces count as blanks between attributes; a newline inside a tag makes
            // a bad attribute.
            while (i < text.size() && text[i] == ' ')
                ++i;
            if (i >= text.size())
                return "unterminated tag " + name;
            if (text[i] == '>' || text.compare(i, 2, "/>") == 0)
                break;
            const std::size_t attributeStart = i;
            while (i < text.size() && NameChar(text[i]))
                ++i;
            // The '=' must be followed directly by a double quote, so name = "v" or name='v' is
            // refused.
            if (i == attributeStart || text.compare(i, 2, "=\"") != 0)
                return "a bad attribute in " + name + " at offset " + std::to_string(attributeStart);
            const std::size_t valueEnd = text.find('"', i + 2);
            if (valueEnd == std::string::npos || !TextIsClean(text.substr(i + 2, valueEnd - i - 2)))
                return "a bad attribute value in " + name + " at offset " + std::to_string(attributeStart);
            i = valueEnd + 1;
            if (i < text.size() && text[i] != ' ' && text[i] != '>' && text[i] != '/')
                return "attributes without a blank between them in " + name;
        }
        // '>' opens an element that must be closed later, while "/>" closes it at once, so two
        // characters are skipped.
        if (text[i] == '>') {
            open.push_back(name);
            at = i + 1;
        } else {
            at = i + 2;
        }
    }
    if (!open.empty())
        return "<" + open.back() + "> is never closed";
    return rootSeen ? std::string() : "no root element";
}

std::vector<std::string> OutsideViewBox(const std::string& text)
{
    std::smatch m;
    // Only the first viewBox in the text is used; it needs four numbers with positive width and
    // height.
    if (!std::regex_search(text, m, std::regex(R"~(viewBox="([^"]*)")~")))
        return {"no viewBox"};
    const std::vector<double> box = Numbers(m[1]);
    if (box.size() != 4 || !(box[2] > 0) || !(box[3] > 0))
        return {"a bad viewBox " + m[1].str()};
    std::vector<std::pair<double, double>> points;
    // Numbers are paired in the order written, and path command letters are ignored: "M1,2 L3,4"
    // gives (1,2) and (3,4), and an odd number drops the last one.
    auto pairs = [&](const std::string& list) {
        const std::vector<double> n = Numbers(list);
        for (std::size_t i = 0; i + 1 < n.size(); i += 2)
            points.emplace_back(n[i], n[i + 1]);
    };
    // Each match fills one group set: the path's d, a circle's centre, a line's two ends (two
    // points), or a translate offset.
    static const std::regex drawn(
        R"~(<path d="([^"]*)"|cx="([^"]*)" cy="([^"]*)"|x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)"|translate\(([^)]*)\))~");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), drawn); it != std::sregex_iterator(); ++it) {
        const std::smatch& d = *it;
        if (d[1].matched)
            pairs(d[1]);
        else if (d[2].matched)
            pairs(d[2].str() + " " + d[3].str());
        else if (d[4].matched)
            pairs(d[4].str() + " " + d[5].str() + " " + d[6].str() + " " + d[7].str());
        else
            pairs(d[8]);
    }
    std::vector<std::string> outside;
    for (const auto& [x, y] : points)
        if (x < box[0] || x > box[0] + box[2] || y < box[1] || y > box[1] + box[3]) {
            std::ostringstream s;
            s << x << "," << y;
            outside.push_back(s.str());
        }
    return outside;
}

std::map<std::string, Rings> PathsByTitle(const std::string& text)
{
    std::map<std::string, Rings> paths;
    // A path counts only when a title element follows its closing quote directly; a later path
    // with the same title replaces the earlier one.
    static const std::regex path(R"~(<path d="([^"]*)"><title>([^<]*)</title>)~");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it) {
        Rings rings;
        std::istringstream d((*it)[1].str());
        std::string word;
        // Each point must be glued to its letter, as in "M0,0": M starts a new ring and M or L
        // adds the text after the letter. So "M0,0 L4,0 L4,3 Z" gives the ring 0,0 / 4,0 / 4,3.
        while (d >> word) {
            if (word[0] == 'M')
                rings.emplace_back();
            if (word[0] == 'M' || word[0] == 'L')
                rings.back().push_back(word.substr(1));
        }
        paths[(*it)[2].str()] = rings;
    }
    return paths;
}

bool SameRings(const Rings& a, const Rings& b)
{
    // Tries every rotation of the ring, then every rotation of its reverse, and keeps the
    // smallest. For example, b,c,a and a,c,b both become a,b,c. Points compare as strings, so
    // "1,0" and "1.0,0" differ.
    auto canonical = [](std::vector<std::string> ring) {
        std::vector<std::string> best;
        for (int turn = 0; turn < 2; ++turn) {
            for (std::size_t k = 0; k < ring.size(); ++k) {
                std::rotate(ring.begin(), ring.begin() + 1, ring.end());
                if (best.empty() || ring < best)
                    best = ring;
            }
            std::reverse(ring.begin(), ring.end());
        }
        return best;
    };
    auto all = [&](const Rings& rings) {
        Rings c;
        for (const auto& ring : rings)
            c.push_back(canonical(ring));
        // After sorting, the order of the rings no longer matters, but a repeated ring still
        // counts twice.
        std::sort(c.begin(), c.end());
        return c;
    };
    return all(a) == all(b);
}

}  // namespace svg_checks
