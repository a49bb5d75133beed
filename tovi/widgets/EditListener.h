#pragma once

#include <string>

namespace Tovi {

// How an edit field reports Enter and asks whether keys, characters and
// edits are allowed; by default everything is.
class EditListener {
public:
    virtual void OnEditEntered(int id, const std::string& text) { (void)id, (void)text; }
    // False: the key press is ignored.
    virtual bool AllowKey(int id, int key) {
        (void)id, (void)key;
        return true;
    }
    // False: the typed or pasted character is dropped.
    virtual bool AllowChar(int id, char ch) {
        (void)id, (void)ch;
        return true;
    }
    // False: the edit that would give this text is undone.
    virtual bool AllowText(int id, const std::string& text) {
        (void)id, (void)text;
        return true;
    }

    virtual ~EditListener() = default;
};

}  // namespace Tovi
