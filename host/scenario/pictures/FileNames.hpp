// File names of the pictures: named after what they show, safe on any file
// system, and never the same twice in one directory.
#pragma once

#include <set>
#include <string>

namespace scenario::pictures {

class FileNames {
public:
    // "<wanted>.svg", with every character that is not an ASCII letter, digit,
    // '-', '_' or '.' (a UTF-8 sequence counts as one) written as '_', cut to
    // 100 characters. A name already given, ignoring case (some file systems
    // do), gets "-2", "-3", ... before ".svg": the picture written first keeps
    // the plain name.
    std::string Take(const std::string& wanted);

private:
    std::set<std::string> taken;  // in lower case
};

}  // namespace scenario::pictures
