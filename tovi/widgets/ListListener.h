#pragma once

namespace Tovi {

// How a list reports clicks on its lines, its closing and highlight changes (-1: none).
class ListListener {
public:
    virtual void OnLineClicked(int id, int line, int clicks) { (void)id, (void)line, (void)clicks; }
    virtual void OnListClosed(int id) { (void)id; }
    virtual void OnHiliteChanged(int id, int oldLine, int newLine) { (void)id, (void)oldLine, (void)newLine; }

    virtual ~ListListener() = default;
};

}  // namespace Tovi
