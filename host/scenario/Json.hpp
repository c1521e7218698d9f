// A JSON document read into a tree that remembers the line of every value, so
// that a scenario's errors can say where they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scenario {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    int line = 0;  // 1-based line where the value ends (for arrays and objects: where they open)
    bool boolean = false;
    double number = 0;
    bool integral = false;  // the number was written without fraction or exponent
    std::string text;       // String: valid UTF-8
    // Array items, or object member values in file order (member keys in `keys`).
    std::vector<JsonValue> items;
    std::vector<std::string> keys;

    bool IsObject() const { return type == Type::Object; }
    bool IsArray() const { return type == Type::Array; }
    // The member's value, or null.
    const JsonValue* Find(const std::string& key) const;
};

const char* TypeName(JsonValue::Type type);

// Parses the text. On failure returns false with the 1-based line and the
// reason. Numbers must be finite; keys of one object must differ; nesting is
// bounded so that neither reading nor freeing the tree can run out of stack.
bool ParseJson(const std::string& text, JsonValue* root, int* errorLine, std::string* error);

// The line of the byte at `offset` of the text (1-based).
int LineOfOffset(const std::string& text, std::size_t offset);

}  // namespace scenario
